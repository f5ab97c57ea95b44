#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Ease.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class TweenManager;

// One running change of a value over time. The value is read and written through a getter and a
// setter; the start is read when the tween starts (after its delay), so it picks up whatever the
// value is then. Tweens advance once a frame, by scaled time, in the engine's Tweens phase. A tween
// made before that phase advances in the same frame; one made inside it (an on-complete callback)
// from the next frame.
//
// A target groups tweens for killing. When the target is an engine object, the tween also dies
// quietly with it, so a setter is never called on a destroyed object.
class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetTarget(const Object* target);
    // For targets that are not engine objects: only the address is kept, as a key.
    Tween& SetTargetKey(const void* key);
    Tween& SetId(std::string id);
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    const void* Target() const { return _targetKey; }
    const std::string& Id() const { return _id; }
    float Duration() const { return _duration; }
    float Delay() const { return _delay; }
    Ease GetEase() const { return _ease; }
    // Seconds since the tween was made, its delay included.
    float Elapsed() const { return _elapsed; }
    // Neither completed nor killed.
    bool IsActive() const { return _active; }
    bool IsComplete() const { return _complete; }

    // Stops the tween. With `complete` the value jumps to its end and the on-complete callback
    // runs; without it the value stays where it is. Nothing happens to a finished tween.
    void Kill(bool complete = false);

protected:
    explicit Tween(float duration) : _duration(duration < 0 ? 0 : duration) {}
    virtual void Begin() = 0;
    virtual void Apply(float easedProgress) = 0;
    virtual void ApplyEnd() = 0;

private:
    friend class TweenManager;
    // False once the tween is over.
    bool Advance(float dt);
    void Finish();
    bool TargetGone() const { return _hasObjectTarget && !_targetObject; }

    float _duration;
    float _delay = 0;
    float _elapsed = 0;
    Ease _ease = Ease::OutQuad;
    bool _active = true;
    bool _started = false;
    bool _complete = false;
    bool _hasObjectTarget = false;
    const void* _targetKey = nullptr;
    Ref<Object> _targetObject;
    std::string _id;
    std::function<void()> _onUpdate;
    std::function<void()> _onComplete;
};

// A tween of a float, 2D or 3D vector or colour, interpolated without clamping so elastic and back
// eases overshoot as they should.
template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
        : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}

    const T& EndValue() const { return _end; }
    const T& StartValue() const { return _start; }

protected:
    void Begin() override { _start = _getter(); }
    void Apply(float eased) override { _setter(Lerp(_start, _end, eased)); }
    void ApplyEnd() override { _setter(_end); }

private:
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }

    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start{};
    T _end;
};

}  // namespace engine
