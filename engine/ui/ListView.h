#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class GameObject;
class RectTransform;
class ScrollRect;

// The component on an item a list view made from one of its templates.
class ListViewItem : public Component {
public:
    // The template it was made from; the pool it returns to.
    std::string itemPrefabName;
    // Cleared on a new item; the code that fills items sets it once it has set one up.
    bool isInitHandlerCalled = false;
    // The 0-based index it shows; -1 while pooled.
    int32_t itemIndex = -1;
};

// What every view is initialised with.
struct ListViewInitParam {
    // Space between neighbouring items of a column.
    float itemPadding = 0;
};

// A staggered grid's columns.
struct GridViewLayoutParam {
    int32_t columnCount = 1;
};

// The scroll-list package's views over the engine's scroll view: a view on the object of a
// ScrollRect shows, under its content, items for the indices that overlap the viewport (strictly),
// asking its getter for an item whenever an index comes into view and pooling the items of indices
// that leave it, per template. Items stack downward from the content's top (the content anchored
// and pivoted at the top, scrolled by its anchored y), each as tall as its rect, `itemPadding`
// apart; a grid puts each item in the column that is shortest so far (the leftmost of equals), its
// columns the viewport's width shared out. An index never shown counts as tall as the first
// template. Moving the content (a drag, the wheel, code through the scroll view) shows what comes
// into view; the content's height follows the items.
class ListViewBase : public UIBehaviour {
public:
    // The 0-based index; null leaves the index without an item.
    using ItemGetter = std::function<ListViewItem*(ListViewBase& view, int32_t index)>;

    // The templates, found by name; they stay where they are (usually inactive under the content).
    std::vector<Ref<GameObject>> itemPrefabs;

    bool Initialized() const { return static_cast<bool>(_getter); }
    int32_t ItemTotalCount() const { return _count; }
    // A new item from the named template, active under the content; a pooled one when there is one
    // (its init flag kept). Null, with a console error, for an unknown template.
    ListViewItem* NewListViewItem(std::string_view prefabName);

    // With `resetPos` the content returns to the top first. Items still in view are kept.
    void SetListItemCount(int32_t count, bool resetPos = true);
    // Asks the getter again for every index in view.
    void RefreshAllShownItem();
    // Scrolls so that the item's top sits `offset` below the viewport's top, as far as the content
    // can scroll; an index outside the list is clamped into it.
    void MovePanelToItemIndex(int32_t index, float offset);

    int32_t ShownItemCount() const { return static_cast<int32_t>(_shown.size()); }
    // The item showing that index, or null.
    ListViewItem* GetShownItemByItemIndex(int32_t index) const;

    void OnDestroy() override;

protected:
    // Throws std::logic_error without a scroll view with a content on the object.
    void InitView(int32_t count, ItemGetter getter, const ListViewInitParam& param, int32_t columns);

private:
    struct Placed {
        int32_t column = 0;
        float y = 0;
        float height = 0;
    };
    ScrollRect* Scroll() const;
    float DefaultHeight() const;
    // Where every index goes with the heights known now; the content's height.
    float Lay(std::vector<Placed>& placed) const;
    void Refresh(bool askAgain);
    void Recycle(ListViewItem* item);

    ItemGetter _getter;
    ListViewInitParam _param;
    int32_t _columns = 1;
    int32_t _count = 0;
    std::vector<float> _heights;  // per index; negative until its item has been made
    std::map<int32_t, Ref<ListViewItem>> _shown;
    std::map<std::string, std::vector<Ref<ListViewItem>>, std::less<>> _pool;
    Ref<ScrollRect> _scroll;
    int32_t _listener = -1;
    bool _refreshing = false;
};

// The package's recycling list view: one column.
class RecyclingListView : public ListViewBase {
public:
    // Null parameters are the defaults.
    void InitListView(int32_t count, ItemGetter getter, const ListViewInitParam* param = nullptr);
};

// The package's staggered grid view.
class StaggeredGridView : public ListViewBase {
public:
    // A column count below 1 counts as 1.
    void InitListView(int32_t count, ItemGetter getter, const GridViewLayoutParam& layout,
                      const ListViewInitParam* param = nullptr);
};

}  // namespace engine
