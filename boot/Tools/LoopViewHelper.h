#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/ListView.h"

namespace engine {
class GameObject;
}

// Drives the scroll-list view on its own object for the scripts, whose indices start at 1: the
// view's item 0 is the scripts' 1.
class LoopViewHelper : public engine::Component {
public:
    // 1-based index to the name of the item template to use.
    using LoopViewItemNameDelegate = std::function<std::string(int32_t index)>;
    using RenderDelegate = std::function<void(int32_t index, engine::GameObject* item)>;

    // The staggered grid view on the object, with 0 items.
    void Init(const engine::GridViewLayoutParam& param, RenderDelegate render);
    // The recycling list view on the object, with 0 items.
    void InitListView(RenderDelegate render);
    // The count (with `moveTop` the content returns to the top), then every shown item again. Before
    // either Init it raises the null-reference error, as does MoveTo.
    void SetCount(int32_t count, bool moveTop);
    void MoveTo(int32_t index, float offset);
    void SetItemNameDelegate(LoopViewItemNameDelegate del) { _delegate = std::move(del); }
    // Only the grid view's; a list view set up with InitListView is left as it is.
    void RefreshAllShownItem();
    // The delegate's name, else "cell".
    std::string GetItemName(int32_t index) const;

    engine::StaggeredGridView* GridView() const { return _loopView.Get(); }
    engine::RecyclingListView* ListView() const { return _loopView2.Get(); }

private:
    engine::ListViewItem* GetItemByIndex(engine::ListViewBase& view, int32_t index);
    engine::ListViewBase& View() const;

    engine::Ref<engine::StaggeredGridView> _loopView;
    engine::Ref<engine::RecyclingListView> _loopView2;
    RenderDelegate _render;
    LoopViewItemNameDelegate _delegate;
};
