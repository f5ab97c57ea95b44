/*
 * Registers the list and grid view types with the reflection registry under names that start with
 * "engine.", so that generic code can find their fields, properties and methods by string. The
 * abstract base view carries the shared members and is registered ahead of the two views that name
 * it as their base.
 */
#include "engine/reflect/Registry.h"
#include "engine/ui/ListView.h"
#include "engine/ui/UITypes.h"

namespace engine {

void RegisterListViewTypes(reflect::Registry& r) {
    r.Class<ListViewItem, Component>("engine.ListViewItem")
        .Field("itemPrefabName", &ListViewItem::itemPrefabName)
        .Field("isInitHandlerCalled", &ListViewItem::isInitHandlerCalled)
        .Field("itemIndex", &ListViewItem::itemIndex);
    r.Class<ListViewInitParam>("engine.ListViewInitParam")
        .Constructor<>()
        .Field("itemPadding", &ListViewInitParam::itemPadding);
    r.Class<GridViewLayoutParam>("engine.GridViewLayoutParam")
        .Constructor<>()
        .Field("columnCount", &GridViewLayoutParam::columnCount);
    // NewListViewItem goes in through a lambda, which fixes the registered call to a single string
    // argument.
    r.Class<ListViewBase, UIBehaviour>("engine.ListViewBase")
        .Abstract()
        .Field("itemPrefabs", &ListViewBase::itemPrefabs)
        .Property("ItemTotalCount", &ListViewBase::ItemTotalCount)
        .Property("ShownItemCount", &ListViewBase::ShownItemCount)
        .Method("NewListViewItem", [](ListViewBase& v, const std::string& name) { return v.NewListViewItem(name); })
        .Method("SetListItemCount", &ListViewBase::SetListItemCount)
        .Method("RefreshAllShownItem", &ListViewBase::RefreshAllShownItem)
        .Method("MovePanelToItemIndex", &ListViewBase::MovePanelToItemIndex)
        .Method("GetShownItemByItemIndex", &ListViewBase::GetShownItemByItemIndex);
    // Neither view registers members here; they only name ListViewBase as their base.
    r.Class<RecyclingListView, ListViewBase>("engine.RecyclingListView");
    r.Class<StaggeredGridView, ListViewBase>("engine.StaggeredGridView");
}

}  // namespace engine
