/*
 * Helpers for building and adjusting UI objects: parenting, layers, group alpha, graying, sorting
 * canvases, sizes and tweens. They keep no state of their own; what they change lives in
 * components on the objects, which GetOrAdd creates at first use. Required objects pass through
 * Need, which throws when they are null, while the lookups GetGroupAlpha, GetCPanel and
 * GetCPanelOrder accept null and return a neutral result. Fades all act on the object's
 * CanvasGroup, so that group is also the key by which a running fade is stopped.
 */
#include "ui/Util/VeskUIUtil.h"

#include <utility>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "foundation/Comlib/Exceptions.h"
#include "ui/Base/CPanel.h"
#include "ui/Base/IGray.h"
#include "ui/Base/UIRoot.h"
#include "ui/Core/CButtonEffect.h"

using engine::CanvasGroup;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;

namespace {

template <class T>
T* GetOrAdd(GameObject* go) {
    T* found = go->GetComponent<T>();
    return found ? found : go->AddComponent<T>();
}

// An object the caller must give.
template <class T>
T& Need(T* object, const char* paramName) {
    // Throws before anything is changed, naming the caller's parameter.
    if (!object) throw Qy::ArgumentNullException(paramName);
    return *object;
}

void ResetLocal(Transform& t) {
    t.SetLocalRotation(engine::Quaternion::Identity());
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale({1, 1, 1});
}

}  // namespace

RectTransform* VeskUIUtil::CreateSceneObject(GameObject* parentObj, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(UI_LAYER);
    auto* rect = go->AddComponent<RectTransform>();
    // Without a parent the object stays at the top level. The local reset follows the parenting,
    // so the object sits at the parent's origin, unrotated and at scale 1.
    if (parentObj) rect->SetParent(parentObj->GetTransform(), false);
    ResetLocal(*rect);
    return rect;
}

void VeskUIUtil::AutoSize(RectTransform* trans) {
    RectTransform& rect = Need(trans, "trans");
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    // Offsets are measured from the anchors, so they are zeroed after the anchors reach the
    // parent's corners; the rect then fills its parent.
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
}

void VeskUIUtil::AddChild(GameObject* child, GameObject* parent) {
    Transform* t = Need(child, "child").GetTransform();
    // A null parent moves the child to the top level. Its earlier local position, rotation and
    // scale are lost in the reset.
    t->SetParent(parent ? parent->GetTransform() : nullptr, false);
    ResetLocal(*t);
}

void VeskUIUtil::SwapChildIndex(GameObject* childA, GameObject* childB) {
    Transform* a = Need(childA, "childA").GetTransform();
    Transform* b = Need(childB, "childB").GetTransform();
    // Both indices are read before either object moves, because the first move shifts the siblings
    // between them. With A at 1 and B at 3, B goes to 1, pushing A to 2, and A then goes to 3.
    const int32_t indexA = a->GetSiblingIndex();
    const int32_t indexB = b->GetSiblingIndex();
    b->SetSiblingIndex(indexA);
    a->SetSiblingIndex(indexB);
}

void VeskUIUtil::SetLayer(GameObject* go, int32_t layer) {
    Need(go, "go").VisitHierarchy([layer](GameObject* each) { each->SetLayer(layer); });
}

void VeskUIUtil::EnableEvent(GameObject* go, bool enable, bool interactable) {
    CanvasGroup* group = GetOrAdd<CanvasGroup>(&Need(go, "go"));
    // The two flags are independent: an object can block raycasts and still not be interactable.
    group->SetBlocksRaycasts(enable);
    group->SetInteractable(interactable);
}

void VeskUIUtil::SetGroupAlpha(GameObject* go, float alpha) {
    CanvasGroup* group = GetOrAdd<CanvasGroup>(&Need(go, "go"));
    // A fade still running on the group would overwrite the value set below.
    engine::Tweens::Kill(group, false);
    group->SetAlpha(alpha);
}

void VeskUIUtil::SetGroupAlphaInTime(GameObject* go, float alpha, float time, engine::Ease type,
                                     std::function<void()> callBack) {
    CanvasGroup* group = GetOrAdd<CanvasGroup>(&Need(go, "go"));
    // Stops the earlier fade first, so two tweens do not write the same alpha.
    engine::Tweens::Kill(group, false);
    auto tween = engine::Tweens::GroupAlpha(*group, alpha, time);
    tween->SetEase(type);
    if (callBack) tween->OnComplete(std::move(callBack));
}

// Multiplies the alphas of the groups from the object upwards: 0.5 under a parent of 0.8 gives
// 0.4. A group that ignores its parents still counts itself, then ends the climb. A null object or
// one without groups gives 1.
float VeskUIUtil::GetGroupAlpha(const GameObject* go) {
    float alpha = 1;
    for (const Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent()) {
        for (const CanvasGroup* group : t->GetGameObject()->GetComponents<CanvasGroup>()) {
            alpha *= group->Alpha();
            if (group->IgnoreParentGroups()) return alpha;
        }
    }
    return alpha;
}

void VeskUIUtil::SetGray(GameObject* go, bool value, bool includeChildren) {
    GameObject& target = Need(go, "go");
    // With children, the object's whole tree is covered; without, just one IGray on the object
    // itself, if it has one.
    if (includeChildren) {
        for (IGray* gray : target.GetComponentsInChildren<IGray>(true)) gray->SetGray(value);
    } else if (IGray* gray = target.GetComponent<IGray>()) {
        gray->SetGray(value);
    }
}

CButtonEffect* VeskUIUtil::AddButtonEffect(GameObject* gameObject) {
    CButtonEffect* effect = GetOrAdd<CButtonEffect>(&Need(gameObject, "gameObject"));
    // SwitchButtonEffect disables the component instead of removing it, so one that is found may
    // need switching on again.
    effect->SetEnabled(true);
    return effect;
}

void VeskUIUtil::SwitchButtonEffect(GameObject* gameObject, bool on) {
    // Outside play mode nothing happens, not even the null check.
    if (!engine::Application::IsPlaying()) return;
    if (on) {
        AddButtonEffect(gameObject);
    } else if (auto* effect = Need(gameObject, "gameObject").GetComponent<CButtonEffect>()) {
        effect->SetEnabled(false);
    }
}

engine::Canvas* VeskUIUtil::AddCanvas(GameObject* go, int32_t sortingOrder, int32_t sortingLayer) {
    GameObject& target = Need(go, "go");
    engine::Canvas* canvas = GetOrAdd<engine::Canvas>(&target);
    canvas->SetEnabled(true);
    if (canvas->IsRootCanvas()) {
        // A sorting canvas only sorts within the UI: bring the object's tree under the root.
        const Transform* uiRoot = UIRoot::root ? UIRoot::root->GetTransform() : nullptr;
        Transform* t = target.GetTransform();
        // Climbs to the topmost ancestor and moves that one, so the object keeps its place within
        // its own tree. The loop ends without a move when the tree is already under the root, and
        // is skipped when there is no UI root or the object is the root itself.
        while (uiRoot && t != uiRoot) {
            Transform* parent = t->Parent();
            if (parent == uiRoot) break;
            if (!parent) {
                // AddChild resets the moved ancestor's local position, rotation and scale.
                AddChild(t->GetGameObject(), UIRoot::root.Get());
                break;
            }
            t = parent;
        }
    }
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
    canvas->SetSortingLayerID(sortingLayer);
    GetOrAdd<engine::GraphicRaycaster>(&target)->SetEnabled(true);
    return canvas;
}

CPanel* VeskUIUtil::GetCPanel(const GameObject* go) { return go ? go->GetComponentInParent<CPanel>(true) : nullptr; }

int32_t VeskUIUtil::GetCPanelOrder(const GameObject* go) {
    CPanel* panel = GetCPanel(go);
    // An object outside any panel gets order 0, the same as a panel whose order is 0.
    return panel ? panel->SortingOrder() : 0;
}

void VeskUIUtil::SetSelectedSceneObject(GameObject* go) { engine::EventSystem::Current().SetSelectedGameObject(go); }

void VeskUIUtil::SetWidth(RectTransform* target, float endValue) {
    Need(target, "target").SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, endValue);
}

void VeskUIUtil::SetHeight(RectTransform* target, float endValue) {
    Need(target, "target").SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, endValue);
}

std::shared_ptr<engine::Tween> VeskUIUtil::TweenWidth(RectTransform* target, float endValue, float duration) {
    return engine::Tweens::Width(Need(target, "target"), endValue, duration);
}

std::shared_ptr<engine::Tween> VeskUIUtil::TweenHeight(RectTransform* target, float endValue, float duration) {
    return engine::Tweens::Height(Need(target, "target"), endValue, duration);
}

std::shared_ptr<engine::Tween> VeskUIUtil::TweenFade(GameObject* go, float endValue, float duration, bool needKill) {
    CanvasGroup* group = GetOrAdd<CanvasGroup>(&Need(go, "go"));
    // Without needKill a fade already running on the group goes on beside the new one, and both
    // write its alpha.
    if (needKill) engine::Tweens::Kill(group, false);
    return engine::Tweens::GroupAlpha(*group, endValue, duration);
}

// Sends a click to the handlers on the object and its active children, without any pointer
// involved. The handlers are collected before the first one runs.
void VeskUIUtil::ApplayClickEvent(GameObject* go) {
    std::vector<engine::IPointerClickHandler*> handlers =
        Need(go, "go").GetComponentsInChildren<engine::IPointerClickHandler>(false);
    for (engine::IPointerClickHandler* handler : handlers) {
        auto* component = dynamic_cast<engine::Component*>(handler);
        // Checked again for each handler, as an earlier click may have disabled a later one.
        // Handlers that are not components are skipped.
        if (!component || !component->IsActiveAndEnabled()) continue;
        engine::PointerEventData eventData;
        handler->OnPointerClick(eventData);
    }
}

// A single touch, or none, gives false.
bool VeskUIUtil::IsMultiTouch() { return engine::Input::TouchCount() > 1; }
