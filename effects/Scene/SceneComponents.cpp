/*
 * Moves, spins, flips through images and sequences a loading transition, with the state kept in
 * each component. The loading steps run from BeginPlayLoading through a fade to
 * AfterBeginPlayLoading, and from OnLoadSceneComplelted through a timed wait to OnLoadingPlayEnd.
 * The other components work from their per-frame callback, and RepeatMove relies on OnEnable
 * having stored its resting place first.
 */
#include "effects/Scene/SceneComponents.h"

#include <cmath>

#include "engine/anim/TweenManager.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"

namespace {

constexpr float kFadeSeconds = 2.0f / 3.0f;
constexpr float kClosingSeconds = 1.7f;

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* object = go.Get()) object->SetActive(shown);
}

}  // namespace

void LoadingPlay::Start() {
    if (engine::GameObject* begin = beginObj.Get()) begin->GetTransform()->SetLocalEulerAngles({-180, 0, 0});
    for (const engine::Ref<engine::GameObject>* go : {&beginObj, &mainObj, &endObj, &interactObj}) {
        if (engine::GameObject* object = go->Get()) object->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    }
    // beginObj is left out so that it keeps the -180 degree turn given above.
    for (const engine::Ref<engine::GameObject>* go : {&mainObj, &endObj, &interactObj}) {
        if (engine::GameObject* object = go->Get())
            object->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
    }
}

void LoadingPlay::ResetPlayStatus() {
    Show(mainObj, true);
    Show(beginObj, false);
    Show(endObj, false);
    Show(interactObj, false);
    cam = engine::Camera::Main();
}

void LoadingPlay::BeginPlayLoading() {
    Show(beginObj, true);
    if (!cam) cam = engine::Camera::Main();
    // A camera that is already off is not recorded, so the end of the transition does not switch
    // it on.
    if (engine::Camera* camera = cam.Get(); camera && camera->Enabled()) {
        camera->SetEnabled(false);
        _switchedOff = camera;
    }
    engine::CanvasGroup* group = panel.Get();
    if (!group) {
        AfterBeginPlayLoading();
        return;
    }
    group->SetAlpha(1);
    // The component may be destroyed while the tween runs, so the callback holds a reference it
    // can test instead of using this.
    const engine::Ref<LoadingPlay> self(this);
    engine::Tweens::GroupAlpha(*group, 0, kFadeSeconds)->SetEase(easeType).OnComplete([self] {
        if (LoadingPlay* play = self.Get()) play->AfterBeginPlayLoading();
    });
}

void LoadingPlay::AfterBeginPlayLoading() { Show(interactObj, true); }

void LoadingPlay::OnLoadSceneComplelted() {
    Show(endObj, true);
    const engine::Ref<LoadingPlay> self(this);
    // The setter does nothing: the tween serves purely as a timer for the closing piece.
    auto closing = engine::Tweens::To([] { return 1.0f; }, [](float) {}, 0, kClosingSeconds);
    closing->SetTarget(this);
    closing->OnComplete([self] {
        if (LoadingPlay* play = self.Get()) play->OnLoadingPlayEnd();
    });
}

void LoadingPlay::OnLoadingPlayEnd() {
    Show(beginObj, false);
    Show(mainObj, false);
    Show(endObj, false);
    Show(interactObj, false);
    if (engine::Camera* camera = _switchedOff.Get()) camera->SetEnabled(true);
    _switchedOff = nullptr;
}

void RepeatMove::OnEnable() { original = GetTransform()->LocalPosition().z; }

void RepeatMove::MoveTo(float z) { GetTransform()->Translate({0, 0, z - GetTransform()->LocalPosition().z}); }

void RepeatMove::Update() {
    if (start == end) return;
    const float length = std::fabs(end - start);
    // The sign of speed is ignored; start and end set the direction. delay is added as distance,
    // not seconds. From 2 to 6 at speed 1 after 5 seconds, u is 1.25, along is 1 and v is 3; from
    // 6 to 2, v is 5.
    const float u = (std::fabs(speed) * engine::Time::ScaledTime() + delay) / length;
    const float along = length * (u - std::floor(u));
    const float v = end > start ? start + along : start - along;
    MoveTo(v + original);
}

void RepeatMove::OnDisable() { MoveTo(original); }

namespace Plugins::Scripts::Util {

void RotateGO::Update() {
    rotateParam.y += 0.1f;
    // Takes off a full turn, which leaves the direction unchanged and keeps the angle from
    // growing.
    if (rotateParam.y > 360) rotateParam.y -= 360;
    GetTransform()->SetEulerAngles(rotateParam);
}

}  // namespace Plugins::Scripts::Util

int32_t ImageAnimation::FirstIndex() const {
    return startIndex >= 1 && startIndex <= static_cast<int32_t>(texList.size()) ? startIndex : 1;
}

void ImageAnimation::Start() {
    _img = GetGameObject()->GetComponent<engine::RawImage>();
    _curIndex = FirstIndex();
}

void ImageAnimation::LateUpdate() {
    if (!engine::Application::IsPlaying() || speed <= 0) return;
    const float frame = 1.0f / static_cast<float>(speed);
    _delta += engine::Time::DeltaTime();
    if (_delta <= frame) return;
    // The remainder carries over to keep the average rate: at speed 10, a total of 0.13 leaves
    // 0.03. At most one image is shown per update.
    _delta -= frame;
    if (texList.empty()) return;
    // The list may have changed size since the last frame, so the index is checked before use.
    if (_curIndex < 1 || _curIndex > static_cast<int32_t>(texList.size())) _curIndex = FirstIndex();
    if (engine::RawImage* image = _img.Get()) {
        image->SetTexture(texList[static_cast<size_t>(_curIndex - 1)].Get());
        image->SetNativeSize();
    }
    if (++_curIndex > static_cast<int32_t>(texList.size())) _curIndex = FirstIndex();
}
