/*
 * Enabling a preview while playing makes a fresh render texture, points a camera from the shared
 * static pool at it, parents the scene's target object under that camera and shows the texture in
 * the raw image. Disabling destroys the texture and returns the camera, inactive, to the pool.
 * Dragging turns the target that the last successful enable stored.
 */
#include "ui/Core/CRenderTexture.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "ui/Util/RectSize.h"

std::vector<engine::Ref<engine::Camera>> CRenderTexture::cameraPool;

engine::Camera* CRenderTexture::TakeCamera() {
    while (!cameraPool.empty()) {
        // A pooled camera may have been destroyed meanwhile, which leaves a null reference; such
        // entries are dropped until a live one turns up or the pool is empty.
        engine::Camera* pooled = cameraPool.back().Get();
        cameraPool.pop_back();
        if (pooled) return pooled;
    }
    auto* camera = engine::GameObject::Create(CAMERA_NAME)->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color::Clear();
    camera->orthographic = true;
    camera->orthographicSize = 1;
    // The target sits at z 0 in the camera's own space, so the near plane has to lie behind the
    // camera or the target would be clipped.
    camera->nearClipPlane = -10;
    camera->farClipPlane = 10;
    camera->depth = 1;
    return camera;
}

void CRenderTexture::OnEnable() {
    RawImage::OnEnable();
    if (!engine::Application::IsPlaying()) return;
    engine::GameObject* found = engine::GameObject::Find(TARGET_NAME);
    if (!found) {
        engine::Console::Warning(GetGameObject()->Name() + ": CRenderTexture finds no object " + TARGET_NAME +
                                 " to preview");
        return;
    }
    target = found;
    if (engine::RectTransform* rect = GetRectTransform()) VeskUI::SetRectSize(*rect, {WIDTH, HEIGHT});
    _texture = engine::MakeAsset<engine::RenderTexture>(WIDTH, HEIGHT, 24, engine::RenderTextureFormat::ARGB32);
    _texture->SetAntiAliasing(1);
    _texture->SetUseMipMap(false);
    _texture->filterMode = engine::FilterMode::Bilinear;
    _texture->wrapMode = engine::TextureWrapMode::Clamp;
    engine::Camera* camera = TakeCamera();
    _renderCamera = camera;
    camera->GetGameObject()->SetActive(true);
    camera->SetTargetTexture(_texture.get());
    camera->Render();
    engine::Transform* t = found->GetTransform();
    t->SetParent(camera->GetTransform(), false);
    t->SetLocalPosition({0, -1, 0});
    t->SetLocalScale({1, 1, 1});
    SetTexture(_texture.get());
}

void CRenderTexture::OnDisable() {
    RawImage::OnDisable();
    if (_texture && !_texture->IsDestroyed()) engine::Object::DestroyImmediate(_texture.get());
    _texture.reset();
    // No camera is held when OnEnable returned early, so nothing enters the pool then.
    if (engine::Camera* camera = _renderCamera.Get()) {
        camera->GetGameObject()->SetActive(false);
        cameraPool.emplace_back(camera);
    }
    _renderCamera = nullptr;
}

void CRenderTexture::OnDrag(engine::PointerEventData& eventData) {
    // A horizontal movement of 10 gives -5 degrees.
    if (engine::GameObject* go = target.Get()) go->GetTransform()->Rotate({0, -0.5f * SPEED * eventData.delta.x, 0});
}
