/*
 * Fits a rect to the UI root without leaving its own parent. Awake records the parent, sibling
 * index, size and scale; Start then calls AutoSize, which sets the size and ends in AutoPos to
 * centre the rect. Update calls AutoPos again when the world position has drifted from the one
 * last recorded. CAutoSize replaces only the sizing step, with a scale computed from the recorded
 * one.
 */
#include "ui/Base/CAutoScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "ui/Base/UIRoot.h"
#include "ui/Util/RectSize.h"

namespace Assets::Plugins::VeskUI::Base {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

Vector3 CAutoScreen::Scale() const { return GetTransform()->LocalScale(); }

void CAutoScreen::SetScale(const Vector3& value) { GetTransform()->SetLocalScale(value); }

void CAutoScreen::Awake() {
    engine::Transform* own = GetTransform();
    // AutoPos puts the rect back under this parent at this index, so a later change of either
    // gives way to what is recorded here.
    _parent = own->Parent();
    _siblingIndex = own->GetSiblingIndex();
    const Vector2 size = Size();
    _orgWidth = size.x;
    _orgHeight = size.y;
    _orgScale = own->LocalScale();
    _lastPos = own->Position();
}

void CAutoScreen::AutoSize() {
    if (RectTransform* self = SelfTransform()) {
        // With both anchors on one point the size no longer depends on the parent's, and the
        // centred pivot makes the anchored position that of the rect's middle, which AutoPos
        // relies on.
        self->SetAnchorMin({0.5f, 0.5f});
        self->SetAnchorMax({0.5f, 0.5f});
        self->SetOffsetMin({0, 0});
        self->SetOffsetMax({0, 0});
        self->SetPivot({0.5f, 0.5f});
        SetWidth(UIRoot::Width());
        SetHeight(UIRoot::Height());
    }
    AutoPos();
}

void CAutoScreen::AutoPos() {
    RectTransform* self = SelfTransform();
    engine::GameObject* uiRoot = UIRoot::root.Get();
    // Without a root there is no centre to sit on; without a rect no anchored position to set.
    if (self && uiRoot && uiRoot->GetTransform() != self) {
        // A short stay under the root measures how far the rect is from its centre. Both moves
        // keep the world position, so p1 and p2 describe the same place: with p1 (30, 0) and p2
        // (130, 50) the rect is set to (100, 50), which takes the offset out.
        self->SetParent(uiRoot->GetTransform(), true);
        const Vector2 p1 = self->AnchoredPosition();
        self->SetParent(_parent.Get(), true);
        self->SetSiblingIndex(_siblingIndex);
        const Vector2 p2 = self->AnchoredPosition();
        self->SetAnchoredPosition(p2 - p1);
    }
    // Recorded after the move, so that Update does not take this method's own shift for a new one.
    _lastPos = GetTransform()->Position();
}

void CAutoScreen::Update() {
    // Compares squared lengths: 1e-10 is a distance of 0.00001, enough to ignore rounding noise.
    if ((GetTransform()->Position() - _lastPos).SqrMagnitude() >= 1e-10f) AutoPos();
}

void CAutoSize::AutoSize() {
    const Vector2 own = Size();
    const float rootWidth = UIRoot::Width();
    const float rootHeight = UIRoot::Height();
    // A side without extent cannot be scaled up to anything; it counts as covering.
    const float widthFactor = own.x > 0 && own.x < rootWidth ? rootWidth / own.x : 1.0f;
    const float heightFactor = own.y > 0 && own.y < rootHeight ? rootHeight / own.y : 1.0f;
    // From the scale it woke with, so that repeated calls land on the same scale.
    SetScale(OrgScale() * std::max(widthFactor, heightFactor));
    AutoPos();
}

void CAutoScreen::Register(engine::reflect::Registry& registry) {
    registry.Class<CAutoScreen, engine::Component>("Assets.Plugins.VeskUI.Base.CAutoScreen")
        .Method("AutoSize", [](CAutoScreen& c) { c.AutoSize(); })
        .Method("AutoPos", &CAutoScreen::AutoPos)
        .Property("Width", &CAutoScreen::Width, &CAutoScreen::SetWidth)
        .Property("Height", &CAutoScreen::Height, &CAutoScreen::SetHeight)
        .Property("Size", &CAutoScreen::Size, &CAutoScreen::SetSize)
        .Property("Scale", &CAutoScreen::Scale, &CAutoScreen::SetScale)
        .Property("OrgWidth", &CAutoScreen::OrgWidth)
        .Property("OrgHeight", &CAutoScreen::OrgHeight)
        .Property("OrgScale", [](const CAutoScreen& c) { return c.OrgScale(); })
        .Property("SelfTransform", [](CAutoScreen& c) { return engine::Ref<RectTransform>(c.SelfTransform()); });
    // Needs no methods of its own: the registered AutoSize calls the virtual, so a CAutoSize runs
    // its override.
    registry.Class<CAutoSize, CAutoScreen>("Assets.Plugins.VeskUI.Base.CAutoSize");
}

}  // namespace Assets::Plugins::VeskUI::Base
