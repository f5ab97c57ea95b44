#include "ui/Core/CBoxCollider.h"

#include "ui/Util/VeskUIUtil.h"

void CBoxCollider::SetShowWhiteSource(bool value) {
    if (_showWhiteSource == value) return;
    _showWhiteSource = value;
    SetVerticesDirty();
}

bool CBoxCollider::Raycast(const engine::Vector2& screenPoint, const engine::Camera* eventCamera) const {
    return _groupAlpha > 0 && MaskableGraphic::Raycast(screenPoint, eventCamera);
}

void CBoxCollider::OnEnable() {
    MaskableGraphic::OnEnable();
    // Groups may have changed while it was off; it hears only changes made while it is on.
    _groupAlpha = VeskUIUtil::GetGroupAlpha(GetGameObject());
}

void CBoxCollider::OnCanvasGroupChanged() {
    MaskableGraphic::OnCanvasGroupChanged();
    _groupAlpha = VeskUIUtil::GetGroupAlpha(GetGameObject());
}

void CBoxCollider::OnPopulateMesh(engine::VertexHelper& vh) {
    if (_showWhiteSource) {
        MaskableGraphic::OnPopulateMesh(vh);
    } else {
        vh.Clear();
    }
}
