#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/Tween.h"

namespace engine {

class CanvasGroup;
class Engine;
class Graphic;
class RectTransform;
class ScrollRect;
class Slider;
class Transform;

// The engine's running tweens, advanced once a frame in the Tweens phase by the frame's scaled
// delta. A setter or callback that throws is reported on the console and ends its tween only.
class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The current engine's manager.
    static TweenManager& Instance();

    void Add(std::shared_ptr<Tween> tween);
    void Update(float dt);

    // Each returns how many running tweens it stopped.
    int32_t Kill(const void* target, bool complete = false);
    int32_t KillById(std::string_view id, bool complete = false);
    int32_t KillAll(bool complete = false);

    std::vector<std::shared_ptr<Tween>> TweensOf(const void* target) const;
    bool IsTweening(const void* target) const;
    int32_t ActiveCount() const;

private:
    int32_t KillWhere(const std::function<bool(const Tween&)>& match, bool complete);
    void Compact();

    Engine& _engine;
    int32_t _hook = 0;
    std::vector<std::shared_ptr<Tween>> _tweens;
    int32_t _updating = 0;
};

// Making tweens: a getter and a setter, the end value and the duration in seconds.
struct Tweens {
    static std::shared_ptr<ValueTween<float>> To(std::function<float()> getter, std::function<void(float)> setter,
                                                 float end, float duration);
    static std::shared_ptr<ValueTween<Vector2>> To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                                                   Vector2 end, float duration);
    static std::shared_ptr<ValueTween<Vector3>> To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                                   Vector3 end, float duration);
    static std::shared_ptr<ValueTween<Color>> To(std::function<Color()> getter, std::function<void(Color)> setter,
                                                 Color end, float duration);

    // A tween of one value of an engine object, targeted at it: `get(const T&)` reads the value and
    // `set(T&, V)` writes it. The getter and setter reach the object through a handle: being the target
    // already keeps them from running once it is destroyed, and the handle still does should the
    // target change later.
    template <class T, class V, class Get, class Set>
    static std::shared_ptr<ValueTween<V>> Targeted(T& object, V end, float duration, Get get, Set set) {
        const Ref<T> handle(&object);
        auto tween =
            To([handle, get] { return get(*handle); }, [handle, set](V value) { set(*handle, value); }, end, duration);
        tween->SetTarget(&object);
        return tween;
    }

    // Shortcuts for the UI layer's values. Each tween is targeted at its object, so it ends quietly
    // when the object dies and Kill(object) finds it.
    static std::shared_ptr<ValueTween<float>> GroupAlpha(CanvasGroup& group, float end, float duration);
    static std::shared_ptr<ValueTween<Color>> GraphicColor(Graphic& graphic, Color end, float duration);
    // The colour's alpha alone; the other channels stay as they are at each step.
    static std::shared_ptr<ValueTween<float>> GraphicAlpha(Graphic& graphic, float end, float duration);
    static std::shared_ptr<ValueTween<Vector3>> LocalScale(Transform& transform, Vector3 end, float duration);
    // The y scale alone (a drop-down folding open); x and z stay as they are at each step.
    static std::shared_ptr<ValueTween<float>> LocalScaleY(Transform& transform, float end, float duration);
    static std::shared_ptr<ValueTween<Vector2>> AnchoredPosition(RectTransform& rect, Vector2 end, float duration);
    static std::shared_ptr<ValueTween<float>> SliderValue(Slider& slider, float end, float duration);
    // In whole units: each step is rounded (half to even) and set with the current anchors.
    static std::shared_ptr<ValueTween<float>> Width(RectTransform& rect, float end, float duration);
    static std::shared_ptr<ValueTween<float>> Height(RectTransform& rect, float end, float duration);
    // Both axes of a scroll rect's normalized position.
    static std::shared_ptr<ValueTween<Vector2>> NormalizedPosition(ScrollRect& scroll, Vector2 end, float duration);

    static int32_t Kill(const void* target, bool complete = false) {
        return TweenManager::Instance().Kill(target, complete);
    }
    static int32_t KillById(std::string_view id, bool complete = false) {
        return TweenManager::Instance().KillById(id, complete);
    }
};

}  // namespace engine
