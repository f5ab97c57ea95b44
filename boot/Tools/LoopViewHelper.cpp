/*
 * Connects a scroll-list view to script callbacks and translates between its 0-based items and the
 * scripts' 1-based ones. One of the two init methods must run first: it stores the render
 * callback, finds the view and registers GetItemByIndex with it. SetCount then gives the view its
 * length, and for each item the view requests, GetItemByIndex picks a template name, obtains the
 * item and has the script fill it.
 */
#include "boot/Tools/LoopViewHelper.h"

#include "boot/Tools/ToolsChecks.h"
#include "engine/core/GameObject.h"

void LoopViewHelper::Init(const engine::GridViewLayoutParam& param, RenderDelegate render) {
    _render = std::move(render);
    _loopView = GetGameObject()->GetComponent<engine::StaggeredGridView>();
    Need(_loopView.Get())
        ->InitListView(
            0, [this](engine::ListViewBase& view, int32_t index) { return GetItemByIndex(view, index); }, param);
}

void LoopViewHelper::InitListView(RenderDelegate render) {
    _render = std::move(render);
    _loopView2 = GetGameObject()->GetComponent<engine::RecyclingListView>();
    Need(_loopView2.Get())->InitListView(0, [this](engine::ListViewBase& view, int32_t index) {
        return GetItemByIndex(view, index);
    });
}

engine::ListViewBase& LoopViewHelper::View() const {
    // The grid view wins when both have been set up.
    if (_loopView) return *_loopView;
    return *Need(_loopView2.Get());
}

void LoopViewHelper::SetCount(int32_t count, bool moveTop) {
    engine::ListViewBase& view = View();
    view.SetListItemCount(count, moveTop);
    // Fills the items already on screen again, so changed data shows even when the count is the
    // same.
    view.RefreshAllShownItem();
}

// The scripts' item 5 is the view's item 4.
void LoopViewHelper::MoveTo(int32_t index, float offset) { View().MovePanelToItemIndex(index - 1, offset); }

void LoopViewHelper::RefreshAllShownItem() {
    if (_loopView) _loopView->RefreshAllShownItem();
}

std::string LoopViewHelper::GetItemName(int32_t index) const { return _delegate ? _delegate(index) : "cell"; }

engine::ListViewItem* LoopViewHelper::GetItemByIndex(engine::ListViewBase& view, int32_t index) {
    // A negative index has no script counterpart, so the view gets no item and neither callback
    // runs.
    if (index < 0) return nullptr;
    engine::ListViewItem* item = Need(view.NewListViewItem(GetItemName(index + 1)));
    if (!item->isInitHandlerCalled) item->isInitHandlerCalled = true;
    if (_render) _render(index + 1, item->GetGameObject());
    return item;
}
