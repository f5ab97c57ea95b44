#include "boot/Tools/VisibleCellHelper.h"

#include <array>

#include "boot/Tools/ToolsChecks.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

void VisibleCellHelper::Start() {
    _scroll = Need(Need(ScrollArea.Get())->GetGameObject()->GetComponent<engine::ScrollRect>());
    _listener = _scroll->OnValueChanged().AddListener([this](const engine::Vector2& p) { OnScroll(p); });
    _viewportRect = GetRect(*Need(Viewport.Get()));
    OnScroll({});
}

void VisibleCellHelper::OnDestroy() {
    if (_scroll && _listener >= 0) _scroll->OnValueChanged().RemoveListener(_listener);
    _listener = -1;
}

engine::Rect VisibleCellHelper::GetRect(const engine::RectTransform& rect) {
    const std::array<engine::Vector3, 4> corners = rect.GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[1].y - corners[0].y};
}

void VisibleCellHelper::OnScroll(const engine::Vector2&) {
    const engine::RectTransform* content = Need(Content.Get());
    for (int32_t i = 0, n = content->ChildCount(); i < n; ++i) {
        auto* cell = dynamic_cast<engine::RectTransform*>(content->GetChild(i));
        if (!cell) continue;
        cell->GetGameObject()->SetActive(RectOverlaps(GetRect(*cell), _viewportRect));
    }
}
