#include "ui/Core/CLabel.h"

#include "engine/core/Application.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "ui/Base/VeskUIAgent.h"

void CLabel::ValidSize() {
    if (engine::RectTransform* rect = GetRectTransform()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

bool CLabel::IsRaycastLocationValid(const engine::Vector2&, const engine::Camera*) const { return AlphaAllowsRay(); }

void CLabel::Awake() {
    ToolkitGraphic::Awake();
    _verticesCallback = RegisterDirtyVerticesCallback([this] {
        if (_onSizeChange) UIDelegates::Invoke(_onSizeChange, Size());
    });
    if (engine::Application::IsPlaying() && VeskUIAgent::isFanTi && !isChangeSpaceLine) {
        SetLineSpacing(LineSpacing() * FAN_TI_LINE_SPACING);
        isChangeSpaceLine = true;
    }
}

void CLabel::OnDestroy() {
    _onSizeChange = nullptr;
    UnregisterDirtyCallback(_verticesCallback);
    ToolkitGraphic::OnDestroy();
}
