/*
 * Gives a widget's graphics one shared material whose shader takes its look from this component's
 * values. Init makes the material, writes the stored values to it and only then lets Update run;
 * Update sends the current world rectangle each frame and calls Draw when the choice to include
 * children has changed. The setters store their value whether or not the material exists, so one
 * set early is sent later by WriteAll.
 */
#include "ui/Core/CRangeDot.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/CArtLabel.h"
#include "ui/Core/CSprite.h"
#include "ui/Core/CTexture.h"

namespace {

template <class T>
bool Is(const engine::Graphic& graphic) {
    return dynamic_cast<const T*>(&graphic) != nullptr;
}

}  // namespace

void CRangeDot::SetFloat(const char* name, float value) {
    if (randotMat) randotMat->SetFloat(name, value);
}

void CRangeDot::SetDensity(float value) {
    _density = value;
    SetFloat("_DensityValue", value);
}

void CRangeDot::SetNum(float value) {
    _num = value;
    SetFloat("_NumValue", value);
}

void CRangeDot::SetRatio(float value) {
    _ratio = value;
    SetFloat("_ColorRangeValue", value);
}

void CRangeDot::SetZoom(float value) {
    _zoom = value;
    SetFloat("_UIScale", value);
}

void CRangeDot::SetLeft(float value) {
    _left = value;
    SetFloat("_LeftHight", value);
}

void CRangeDot::SetRight(float value) {
    _right = value;
    SetFloat("_RightHight", value);
}

void CRangeDot::SetIsTop(bool value) {
    _isTop = value;
    // The shader value is the reverse of the flag: true writes 0, false writes 1.
    SetFloat("_BoolChange", value ? 0.0f : 1.0f);
}

void CRangeDot::SetColorOne(const engine::Color& value) {
    _color1 = value;
    if (randotMat) randotMat->SetColor("_ColorOne", value);
}

void CRangeDot::SetColorTwo(const engine::Color& value) {
    _color2 = value;
    if (randotMat) randotMat->SetColor("_ColorTwo", value);
}

void CRangeDot::SetIncludeChildren(bool value) {
    includeChildren = value;
    // Compared with the choice last drawn, so switching it and switching back before the next
    // Update needs no redraw.
    isChange = value != _drawnIncludeChildren;
}

void CRangeDot::WriteAll() {
    SetDensity(_density);
    SetNum(_num);
    SetRatio(_ratio);
    SetZoom(_zoom);
    SetLeft(_left);
    SetRight(_right);
    SetIsTop(_isTop);
    SetColorOne(_color1);
    SetColorTwo(_color2);
}

void CRangeDot::Init() {
    drawRect = GetRectTransform();
    const std::shared_ptr<engine::Shader> shader = VeskUIAgent::LoadShader(SHADER);
    if (!shader) {
        engine::Console::Warning(GetGameObject()->Name() + ": CRangeDot finds no shader " + SHADER +
                                 "; the widget keeps its own look");
        // isInit isn't set on this path, so Update does nothing and the graphics' materials aren't
        // touched.
        return;
    }
    if (!randotMat || randotMat->IsDestroyed()) {
        randotMat = engine::Material::Create(shader->Name());
        // Lives as long as this component, never taken by the unused-asset sweep meanwhile.
        randotMat->hideFlags = engine::HideFlags::DontSave;
    }
    WriteAll();
    // Draw goes through this list, so it has to be filled first; a graphic matching none of the
    // types keeps its material.
    typeList = {{"CSprite", &Is<CSprite>},
                {"CTexture", &Is<CTexture>},
                {"Image", &Is<engine::Image>},
                {"CArtLabel", &Is<CArtLabel>}};
    UpdateRect();
    isInit = true;
    Draw();
}

void CRangeDot::UpdateRect() {
    engine::RectTransform* rect = drawRect.Get();
    if (!rect || !randotMat) return;
    m_WorldCorners = rect->GetWorldCorners();
    // Two opposite corners describe the rectangle: (10, 20) and (110, 70) give (10, 20, 110, 70).
    dotRect = {m_WorldCorners[0].x, m_WorldCorners[0].y, m_WorldCorners[2].x, m_WorldCorners[2].y};
    randotMat->SetVector("_DotRect", dotRect);
}

void CRangeDot::Draw() {
    _drawnIncludeChildren = includeChildren;
    isChange = false;
    if (!randotMat) return;
    randotMat->SetColor("_Color", _texColor);
    engine::GameObject* go = GetGameObject();
    for (const GraphicType& type : typeList) {
        // Those below first, so that the object's own graphic ends with the material whatever
        // includeChildren says.
        for (engine::Graphic* graphic : go->GetComponentsInChildren<engine::Graphic>()) {
            // Without includeChildren, null takes back the material an earlier Draw gave them.
            if (type.matches(*graphic)) graphic->SetMaterial(includeChildren ? randotMat.get() : nullptr);
        }
        for (engine::Graphic* graphic : go->GetComponents<engine::Graphic>()) {
            if (type.matches(*graphic)) graphic->SetMaterial(randotMat.get());
        }
    }
}

void CRangeDot::Awake() { Init(); }

void CRangeDot::Update() {
    if (!isInit) return;
    UpdateRect();
    // The comparison also catches an includeChildren written without its setter.
    if (isChange || includeChildren != _drawnIncludeChildren) Draw();
}

void CRangeDot::OnDestroy() {
    // The check avoids destroying a material a second time; the shared pointer is dropped either
    // way.
    if (randotMat && !randotMat->IsDestroyed()) engine::Object::DestroyImmediate(randotMat.get());
    randotMat.reset();
}
