/*
 * Shows a connection overlay with a spinning circle and a label whose dots grow. The first Show
 * builds the view and later ones reuse it; while it is up, LoopManager calls OnFrame, which turns
 * the circle and rewrites the label from _frameCount. Hide takes the callback off and deactivates
 * the view, and OnDestroy removes the view itself.
 */
#include "boot/Loading/CoolingManager.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Util/SceneObjectUtil.h"

namespace Qy {

namespace {

using Assets::Plugins::Scripts::Comlib::GLog;

constexpr const char* kTemplate = "FirstLoading/Templates/CoolingView";
constexpr const char* kLabel = "正在连接中";
// Counted per frame and not per second, so the speed follows the frame rate; a full turn takes
// about 51 frames.
constexpr float kDegreesPerFrame = -7;
constexpr int32_t kFramesPerDot = 15;
constexpr float kViewZ = -15000;

}  // namespace

CoolingManager::~CoolingManager() = default;

// On false no view is stored and Show leaves _isShowing unset, so the next Show tries again.
bool CoolingManager::CreateView() {
    const auto prefab = engine::Resources::LoadTemplate(kTemplate);
    if (!prefab) {
        GLog::Error(std::string("CoolingManager: no template ") + kTemplate);
        return false;
    }
    engine::GameObject* uiRoot = engine::GameObject::Find("UIRoot");
    if (!uiRoot) GLog::Warning("CoolingManager: no scene object UIRoot; the overlay is built at the scene's root");
    engine::GameObject* view = prefab->Instantiate(uiRoot ? uiRoot->GetTransform() : nullptr);
    if (!view) return false;
    _coolingView = view;
    engine::Transform* transform = view->GetTransform();
    transform->SetLocalPosition(engine::Vector3(0, 0, 0));
    transform->SetLocalScale(engine::Vector3(1, 1, 1));
    _showLabel = dynamic_cast<engine::Text*>(SceneObjectUtil::GetChildComponent(transform, "Text", "engine.Text"));
    _imageCircle =
        dynamic_cast<engine::Image*>(SceneObjectUtil::GetChildComponent(transform, "Image_Circle", "engine.Image"));
    if (!_imageCircle) GLog::Warning("CoolingManager: no image \"Image_Circle\" in the overlay; it will not spin");
    return true;
}

void CoolingManager::Show() {
    // A second Show before Hide does nothing, so the frame callback is not added twice and the
    // dots do not restart.
    if (_isShowing) return;
    if (!_coolingView && !CreateView()) return;
    engine::GameObject* view = _coolingView.Get();
    view->SetActive(true);
    engine::Transform* transform = view->GetTransform();
    transform->SetAsLastSibling();
    transform->SetLocalPosition(engine::Vector3(0, 0, kViewZ));
    transform->SetLocalRotation(engine::Quaternion::Identity());
    // Without the circle no frame callback is added, so the label keeps its template text and its
    // dots do not run either.
    if (_imageCircle) {
        if (engine::Text* label = _showLabel.Get()) label->SetText(kLabel);
        _frameCount = 0;
        std::weak_ptr<int> life = _life;
        LoopManager::AddToFrame(
            _rotateKey,
            [this, life] {
                if (!life.expired()) OnFrame();
            },
            "CoolingManager.OnFrame");
    }
    _isShowing = true;
}

void CoolingManager::OnFrame() {
    ++_frameCount;
    if (engine::Image* circle = _imageCircle.Get()) {
        engine::Transform* t = circle->GetTransform();
        t->SetLocalRotation(t->LocalRotation() * engine::Quaternion::Euler(0, 0, kDegreesPerFrame));
    }
    if (_frameCount % kFramesPerDot == 0) {
        if (engine::Text* label = _showLabel.Get()) {
            // Frames 15, 30 and 45 give one, two and three dots, and frame 60 gives 4 % 4 = 0, so
            // the cycle starts over.
            const int32_t dots = (_frameCount / kFramesPerDot) % 4;
            label->SetText(kLabel + std::string(static_cast<size_t>(dots), '.'));
        }
    }
}

void CoolingManager::Hide() {
    LoopManager::RemoveFromFrame(_rotateKey);
    _frameCount = 0;
    if (engine::GameObject* view = _coolingView.Get()) view->SetActive(false);
    _isShowing = false;
}

void CoolingManager::OnDestroy() {
    // Reset before the callback is removed, so a frame call that still arrives finds the life
    // expired and does nothing.
    _life.reset();
    LoopManager::RemoveFromFrame(_rotateKey);
    if (engine::GameObject* view = _coolingView.Get()) engine::Object::Destroy(view);
}

}  // namespace Qy
