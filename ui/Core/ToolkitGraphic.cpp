/*
 * Implements the shared sizing, alpha and gray behaviour as a template over the engine graphic it
 * extends. Size calls go through the rect transform and do nothing, or give zero, without one.
 * SetGray chooses the material and marks it dirty, and GetModifiedMaterial then writes the switch
 * when the material is built. OnCanvasGroupChanged stores the group alpha that AlphaAllowsRay
 * combines with the colour's own.
 */
#include "ui/Core/ToolkitGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/Util/RectSize.h"
#include "ui/Util/VeskUIUtil.h"

namespace VeskUI {

template <class Base>
float ToolkitGraphic<Base>::Width() const {
    const engine::RectTransform* rect = this->GetRectTransform();
    return rect ? rect->GetRect().width : 0;
}

template <class Base>
void ToolkitGraphic<Base>::SetWidth(float value) {
    // SetRectSize takes both dimensions, so the current height is read and passed back: width 50
    // on a 100 by 20 rect gives 50 by 20.
    if (engine::RectTransform* rect = this->GetRectTransform()) SetRectSize(*rect, {value, Height()});
}

template <class Base>
float ToolkitGraphic<Base>::Height() const {
    const engine::RectTransform* rect = this->GetRectTransform();
    return rect ? rect->GetRect().height : 0;
}

template <class Base>
void ToolkitGraphic<Base>::SetHeight(float value) {
    if (engine::RectTransform* rect = this->GetRectTransform()) SetRectSize(*rect, {Width(), value});
}

template <class Base>
engine::Vector2 ToolkitGraphic<Base>::Size() const {
    const engine::RectTransform* rect = this->GetRectTransform();
    return rect ? RectSize(*rect) : engine::Vector2();
}

template <class Base>
void ToolkitGraphic<Base>::SetSize(const engine::Vector2& value) {
    if (engine::RectTransform* rect = this->GetRectTransform()) SetRectSize(*rect, value);
}

template <class Base>
void ToolkitGraphic<Base>::SetAlpha(float value) {
    engine::Color color = this->GetColor();
    // An unchanged alpha returns before SetColor is reached; the comparison is exact, without a
    // tolerance.
    if (color.a == value) return;
    color.a = value;
    this->SetColor(color);
}

template <class Base>
void ToolkitGraphic<Base>::SetGray(bool value) {
    _gray = value;
    if (value) {
        // The pointer can still be held after the engine object is destroyed, so both are checked
        // before reuse.
        if (!_grayMaterial || _grayMaterial->IsDestroyed()) {
            _grayMaterial = engine::Material::Create(GRAY_SHADER);
            // Never saved, never taken by the unused-asset sweep: it lives as long as this graphic.
            _grayMaterial->hideFlags = engine::HideFlags::DontSave;
        }
        this->SetMaterial(_grayMaterial.get());
    } else {
        this->SetMaterial(nullptr);
    }
    // The switch is written as the material is built, also when the material itself stayed.
    this->SetMaterialDirty();
}

template <class Base>
engine::Material* ToolkitGraphic<Base>::GetModifiedMaterial(engine::Material* baseMaterial) {
    // The switch is written on the given material itself, not on a copy. Writing 0 matters too: it
    // clears a 1 left from gray mode.
    if (baseMaterial && baseMaterial->HasProperty(GRAY_SWITCH))
        baseMaterial->SetFloat(GRAY_SWITCH, _gray ? 1.0f : 0.0f);
    return baseMaterial;
}

template <class Base>
void ToolkitGraphic<Base>::OnCanvasGroupChanged() {
    Base::OnCanvasGroupChanged();
    if (raycastConsiderAlpha) _groupAlpha = VeskUIUtil::GetGroupAlpha(this->GetGameObject());
}

template <class Base>
void ToolkitGraphic<Base>::OnDestroy() {
    Base::OnDestroy();
    // Dropping the pointer is not relied on to destroy the engine object, so that is done
    // explicitly first.
    if (_grayMaterial && !_grayMaterial->IsDestroyed()) engine::Object::DestroyImmediate(_grayMaterial.get());
    _grayMaterial.reset();
}

template <class Base>
bool ToolkitGraphic<Base>::AlphaAllowsRay() const {
    // With the flag set, colour alpha 0.5 under group alpha 0 refuses the ray; with it clear, both
    // values are ignored.
    return !raycastConsiderAlpha || (this->GetColor().a > 0 && _groupAlpha > 0);
}

// The member bodies are in this source file, so each base in use needs its instantiation here;
// another base would fail to link.
template class ToolkitGraphic<engine::Image>;
template class ToolkitGraphic<engine::RawImage>;
template class ToolkitGraphic<engine::Text>;

}  // namespace VeskUI
