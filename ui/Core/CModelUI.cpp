/*
 * Draws a 3D model into a texture that the UI shows as a graphic. A model comes in through
 * SetPath, whose load finishes later in OnLoaded, or through SetTemplate; both end in Adopt, and
 * Update renders whatever was adopted. The previews share one container and one camera, so each of
 * them places the camera and sets its target anew before rendering. The number in _request ties a
 * load to the state that asked for it, and OnLoaded drops a result whose number is behind.
 */
#include "ui/Core/CModelUI.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Util/RectSize.h"

int32_t CModelUI::_modelCount = 0;
engine::Ref<engine::GameObject> CModelUI::_uiModelContainer;
engine::Ref<engine::Camera> CModelUI::_renderCamera;

engine::GameObject* CModelUI::UIModelContainer() {
    if (!_uiModelContainer) {
        engine::GameObject* container = engine::GameObject::Create(CONTAINER_NAME);
        container->SetKeepAcrossScenes(true);
        _uiModelContainer = container;
    }
    return _uiModelContainer.Get();
}

engine::Camera* CModelUI::RenderCamera() {
    if (!_renderCamera) {
        engine::GameObject* go = engine::GameObject::Create(CAMERA_NAME);
        engine::Transform* t = go->GetTransform();
        t->SetParent(UIModelContainer()->GetTransform(), false);
        t->SetLocalPosition({0, 0, 0});
        t->SetLocalEulerAngles({0, 180, 0});
        auto* camera = go->AddComponent<engine::Camera>();
        // It renders only when a preview asks, never by itself.
        camera->SetEnabled(false);
        _renderCamera = camera;
    }
    return _renderCamera.Get();
}

engine::RenderTexture* CModelUI::RenderTexture() {
    if (!_renderTexture || _renderTexture->IsDestroyed()) {
        _renderTexture = engine::MakeAsset<engine::RenderTexture>(_textureWidth, _textureHeight, 0,
                                                                  engine::RenderTextureFormat::ARGB32,
                                                                  engine::RenderTextureReadWrite::sRGB);
        // The graphic has to ask MainTexture again, which returned another texture until now.
        SetMaterialDirty();
    }
    return _renderTexture.get();
}

engine::Texture* CModelUI::MainTexture() const {
    // Makes no texture itself: before the first render, or after a resize dropped the old one, the
    // graphic shows plain white.
    if (_renderTexture && !_renderTexture->IsDestroyed()) return _renderTexture.get();
    return WhiteTexture();
}

engine::Vector2 CModelUI::RenderTextureSize() const {
    return {static_cast<float>(_textureWidth), static_cast<float>(_textureHeight)};
}

void CModelUI::SetRenderTextureSize(const engine::Vector2& value) {
    // Scripts give any number: kept to what a texture can be before the cut to whole texels.
    const auto texels = [](float v) { return !(v > 0) ? 0 : v > 16384 ? 16384 : static_cast<int32_t>(v); };
    // NaN fails the first comparison and gives 0; 300.7 gives 300 and 20000 gives 16384, so the
    // cast never sees a number outside the int range.
    const int32_t width = texels(value.x), height = texels(value.y);
    if (width == _textureWidth && height == _textureHeight) return;
    _textureWidth = width;
    _textureHeight = height;
    if (_renderTexture && !_renderTexture->IsDestroyed()) engine::Object::DestroyImmediate(_renderTexture.get());
    _renderTexture.reset();
}

engine::Vector2 CModelUI::Size() const {
    const engine::RectTransform* rect = GetRectTransform();
    return rect ? VeskUI::RectSize(*rect) : engine::Vector2();
}

void CModelUI::SetSize(const engine::Vector2& value) {
    if (engine::RectTransform* rect = GetRectTransform()) VeskUI::SetRectSize(*rect, value);
}

void CModelUI::SetPath(const std::string& value) {
    if (value == _path) return;
    _path = value;
    // Whatever is on its way is for another path now.
    ++_request;
    ClearTemplate();
    // While the preview is disabled the path is only stored, and OnEnable starts the load.
    if (!_path.empty() && IsActiveAndEnabled()) Load();
}

void CModelUI::Load() {
    // The callback may run after the preview is gone, so it holds a handle and the number of this
    // request, not a bare pointer.
    engine::Ref<CModelUI> self(this);
    const int32_t request = _request;
    VeskUIAgent::LoadUITemplate(_path, [self, request](const std::shared_ptr<ItemVo>& vo) {
        if (CModelUI* preview = self.Get()) preview->OnLoaded(vo, request);
    });
}

void CModelUI::OnLoaded(const std::shared_ptr<ItemVo>& vo, int32_t request) {
    // A stale result has taken no reference (none is taken before this point), so it is just left.
    if (request != _request) return;
    engine::GameObject* model = vo && vo->getInstance ? vo->getInstance() : nullptr;
    if (!model) {
        engine::Console::Error("错误的预设资源:" + _path);
        return;
    }
    ClearTemplate();
    Adopt(model);
    // The instance lives in the scene from now on; the preview keeps no hold on the bundle.
    if (vo->onRelease) vo->onRelease();
    model->GetTransform()->SetParent(UIModelContainer()->GetTransform(), false);
    if (!LoadedAnimationName.empty()) Play(LoadedAnimationName);
}

void CModelUI::Adopt(engine::GameObject* model) {
    _template = model;
    _animator = model->GetComponentInChildren<engine::Animator>();
}

void CModelUI::SetTemplate(engine::GameObject* value) {
    if (!value) {
        engine::Console::Warning(GetGameObject()->Name() + ": CModelUI.Template: the model must not be null");
        return;
    }
    // Handing over the current model again must not destroy it; it is only adopted anew, which
    // looks its animator up again.
    if (value != _template.Get()) ClearTemplate();
    // A load still under way must not replace this model. With the path empty, OnDisable leaves
    // the model alone too.
    ++_request;
    _path.clear();
    Adopt(value);
}

void CModelUI::ClearTemplate() {
    // The preview owns its model, a handed-over one included, and destroys it on replacement, on
    // clearing and in OnDestroy.
    if (engine::GameObject* model = _template.Get()) engine::Object::Destroy(model);
    _template = nullptr;
    _animator = nullptr;
}

void CModelUI::Play(const std::string& name) {
    if (engine::Animator* animator = _animator.Get()) {
        animator->Play(name);
        return;
    }
    engine::Console::Error("当前预览模型没有 Animator 组件，无法播放动作");
}

// With a RotateSpeed of 2, a drag of 10 to the right lowers the Y angle by 20; at the default of 0
// a drag turns nothing.
void CModelUI::OnDrag(engine::PointerEventData& eventData) { Angle.y -= RotateSpeed * eventData.delta.x; }

void CModelUI::Awake() {
    MaskableGraphic::Awake();
    // The number sets the parking place in Update: the first preview parks at x = 50, the second
    // at x = 100.
    _count = ++_modelCount;
}

void CModelUI::OnEnable() {
    MaskableGraphic::OnEnable();
    // A path set before the preview was live (a template's) has not loaded yet either.
    if (!_path.empty() && (AutoDestroyPathTemplate || !_template)) {
        const std::string path = _path;
        // SetPath returns early for an unchanged path, so the field is emptied first; the copy
        // keeps the text that clearing would lose.
        _path.clear();
        SetPath(path);
    }
}

void CModelUI::OnDisable() {
    MaskableGraphic::OnDisable();
    if (!_path.empty() && AutoDestroyPathTemplate) {
        // Raising the number also drops a load that is still under way, which would otherwise
        // bring a model into a disabled preview.
        ++_request;
        ClearTemplate();
    }
}

void CModelUI::Update() {
    engine::GameObject* model = _template.Get();
    if (!model) return;
    engine::Transform* t = model->GetTransform();
    engine::Camera* camera = RenderCamera();
    // The camera looks down -Z, so it stands Distance further along +Z to have the model in front.
    // It aims at the place the model holds now, before the parking below.
    const engine::Vector3 at = t->Position();
    camera->GetTransform()->SetPosition({at.x - Offset.x, at.y - Offset.y, at.z + Distance});
    camera->SetTargetTexture(RenderTexture());
    camera->Render();
    // Parking and turning follow the render, so a changed Angle is seen from the next frame on.
    t->SetPosition({static_cast<float>(_count) * PARK_SPACING, 0, PARK_DEPTH});
    t->SetEulerAngles(Angle);
}

void CModelUI::OnDestroy() {
    ClearTemplate();
    if (_renderTexture && !_renderTexture->IsDestroyed()) engine::Object::DestroyImmediate(_renderTexture.get());
    _renderTexture.reset();
    MaskableGraphic::OnDestroy();
}
