/*
 * Lays the drawn cells of a neighbouring CList end to end by their real sizes, where the list
 * itself spaces them by one cell size. Start hooks the list's draw callback; from then on a draw
 * restacks the cells, resizes the content, scrolls to cells marked IsChange and last gives fresh
 * data to the cells in view. Update repeats the restacking, without the data, while needUpdate is
 * set. The list is reached through targetList, which Redraw tests before it does any work.
 */
#include "ui/Core/CListDymatic.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/Core/CList.h"
#include "ui/Util/RectSize.h"

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

// A point of the cell's own rect in the viewport's space.
Vector2 InViewport(const RectTransform& cell, const Vector2& local, const RectTransform& viewport) {
    const Vector3 world = cell.TransformPoint({local.x, local.y, 0});
    const Vector3 point = viewport.InverseTransformPoint(world);
    return {point.x, point.y};
}

bool AnyCornerInside(const RectTransform& cell, const RectTransform& viewport) {
    const engine::Rect view = viewport.GetRect();
    for (const Vector3& world : cell.GetWorldCorners()) {
        const Vector3 point = viewport.InverseTransformPoint(world);
        if (view.Contains({point.x, point.y})) return true;
    }
    return false;
}

}  // namespace

void CListDymatic::Start() {
    CList* list = GetGameObject()->GetComponent<CList>();
    targetList = list;
    if (!list) return;
    list->reuseItem = false;
    // The callback holds a Ref instead of the bare pointer, so a draw that comes after this
    // component is gone finds null and does nothing.
    const engine::Ref<CListDymatic> self(this);
    list->AddDraw([self] {
        if (CListDymatic* dymatic = self.Get()) dymatic->OnListDraw();
    });
    pad = list->pad;
}

void CListDymatic::Update() {
    if (needUpdate) Redraw();
}

void CListDymatic::OnDestroy() { targetList = nullptr; }

void CListDymatic::OnListDraw() {
    // Restacked first, so the corner test below sees the cells where they end up.
    Redraw();
    CList* list = targetList.Get();
    const RectTransform* viewport = list ? list->ViewRect() : nullptr;
    if (!viewport) return;
    // Walks a copy, because SetData may run code that draws the list again and changes the drawn
    // cells.
    for (const CList::RenderPtr& render : std::vector<CList::RenderPtr>(list->DrawingRenders())) {
        const CBaseRender* cell = render->Render();
        const RectTransform* rect = render->SelfTransform();
        if (cell && rect && AnyCornerInside(*rect, *viewport)) render->SetData(list->GetItemData(cell->Index));
    }
}

void CListDymatic::Redraw() {
    CList* list = targetList.Get();
    RectTransform* content = list ? list->Content() : nullptr;
    if (!content) return;
    const float scale = list->itemScale;
    const Vector2 offset = list->ItemOffset();
    const Vector2 size = ::VeskUI::RectSize(*content);
    // With leftTop.y 10, pad.y 5, scale 1, no offset and cells 100 and 60 high, the cells land at
    // -10 and -115 and y ends at -180; the content gets 180 - 5 = 175, without the gap after the
    // last cell.
    if (isVertical) {
        float y = -list->leftTop.y;
        for (const CList::RenderPtr& render : list->DrawingRenders()) {
            RectTransform* rect = render->SelfTransform();
            if (!rect) continue;
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
            y -= scale * ::VeskUI::RectSize(*rect).y + pad.y + offset.y;
        }
        ::VeskUI::SetRectSize(*content, {size.x, -y - pad.y});
    } else {
        float x = list->leftTop.x;
        for (const CList::RenderPtr& render : list->DrawingRenders()) {
            RectTransform* rect = render->SelfTransform();
            if (!rect) continue;
            rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
            x += scale * ::VeskUI::RectSize(*rect).x + pad.x + offset.x;
        }
        ::VeskUI::SetRectSize(*content, {x + pad.x, size.y});
    }
    BringIntoView();
}

void CListDymatic::BringIntoView() {
    CList* list = targetList.Get();
    const RectTransform* viewport = list->ViewRect();
    if (!viewport) return;
    // Copied because the scrolls below change the list's position, which makes it draw and may
    // replace its drawn cells.
    const std::vector<CList::RenderPtr> renders = list->DrawingRenders();
    for (size_t i = 0; i < renders.size(); ++i) {
        const CBaseRender* cell = renders[i]->Render();
        const RectTransform* rect = renders[i]->SelfTransform();
        if (!cell || !rect || !cell->IsChange) continue;
        if (i + 1 == renders.size()) {
            if (isVertical) {
                list->ScrollToBottom(false, nullptr);
            } else {
                list->ScrollToRight(false, nullptr);
            }
            continue;
        }
        const engine::Rect own = rect->GetRect();
        const engine::Rect view = viewport->GetRect();
        const Vector2 point =
            InViewport(*rect, isVertical ? Vector2(own.center().x, own.yMin()) : Vector2(own.xMin(), 0), *viewport);
        if (view.Contains(point)) continue;
        // With the viewport's pivot at its centre, a view 400 high and a cell bottom at y -260
        // give -260 + 200 = -60, the distance to the view's lower edge.
        const Vector2 delta =
            isVertical ? Vector2(0, point.y + view.height * 0.5f) : Vector2(point.x + view.width * 0.5f, 0);
        // Unrestricted for this one scroll, so the cell may go where the clamp would not let it.
        list->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
        list->Scroll(delta, false, nullptr);
        list->SetMovementType(engine::ScrollRect::MovementType::Elastic);
    }
}
