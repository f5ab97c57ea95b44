#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

class CButtonEffect;
class CPanel;

// Scene-object, canvas-group, canvas and rect shortcuts of the toolkit and the scripts.
class VeskUIUtil {
public:
    // The UI layer.
    static constexpr int32_t UI_LAYER = 5;

    // A new object on the UI layer with a rect transform, under `parentObj` (a root without one),
    // at zero local position and rotation, unit scale.
    static engine::RectTransform* CreateSceneObject(engine::GameObject* parentObj, const std::string& name);
    // Makes the rect fill its parent.
    static void AutoSize(engine::RectTransform* trans);
    static void AddChild(engine::GameObject* child, engine::GameObject* parent);
    static void SwapChildIndex(engine::GameObject* childA, engine::GameObject* childB);
    static void SetLayer(engine::GameObject* go, int32_t layer);

    static void EnableEvent(engine::GameObject* go, bool enable, bool interactable);
    // Stops the group's fades where they are, then sets the alpha.
    static void SetGroupAlpha(engine::GameObject* go, float alpha);
    static void SetGroupAlphaInTime(engine::GameObject* go, float alpha, float time, engine::Ease type,
                                    std::function<void()> callBack);
    // The alpha the object's groups give it: theirs and their ancestors' multiplied, up to and
    // including the first that ignores parent groups; 1 without any.
    static float GetGroupAlpha(const engine::GameObject* go);

    static void SetGray(engine::GameObject* go, bool value, bool includeChildren);
    static CButtonEffect* AddButtonEffect(engine::GameObject* gameObject);
    // A control's press-effect switch: while playing, on adds or enables the effect, off disables
    // one that is there; outside play nothing changes.
    static void SwitchButtonEffect(engine::GameObject* gameObject, bool on);
    // A sorting canvas with its raycaster. A root canvas is first moved under the UI root.
    static engine::Canvas* AddCanvas(engine::GameObject* go, int32_t sortingOrder, int32_t sortingLayer);
    static CPanel* GetCPanel(const engine::GameObject* go);
    static int32_t GetCPanelOrder(const engine::GameObject* go);
    static void SetSelectedSceneObject(engine::GameObject* go);

    static void SetWidth(engine::RectTransform* target, float endValue);
    static void SetHeight(engine::RectTransform* target, float endValue);
    // Tweens of the rect's width or height in whole units, targeted at the rect.
    static std::shared_ptr<engine::Tween> TweenWidth(engine::RectTransform* target, float endValue, float duration);
    static std::shared_ptr<engine::Tween> TweenHeight(engine::RectTransform* target, float endValue, float duration);
    // A fade of the object's group, targeted at the group.
    static std::shared_ptr<engine::Tween> TweenFade(engine::GameObject* go, float endValue, float duration,
                                                    bool needKill);

    // Clicks every active click handler at and under the object.
    static void ApplayClickEvent(engine::GameObject* go);
    static bool IsMultiTouch();
};
