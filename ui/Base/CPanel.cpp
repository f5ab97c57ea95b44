#include "ui/Base/CPanel.h"

#include "ui/Util/VeskUIUtil.h"

engine::Canvas* CPanel::canvas() {
    if (!_canvas) _canvas = VeskUIUtil::AddCanvas(GetGameObject(), 0, 0);
    return _canvas.Get();
}

int32_t CPanel::SortingOrder() { return canvas()->SortingOrder(); }

void CPanel::SetSortingOrder(int32_t value) {
    engine::Canvas* own = canvas();
    own->SetOverrideSorting(true);
    own->SetSortingOrder(value);
}
