#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class TweenManager;

// How a looping tween starts each new loop: over again, back the other way, or from where the
// last loop ended.
enum class LoopType : int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };

// One running change of a value over time. The value is read and written through a getter and a
// setter; the start is read when the tween starts (after its delay), so it picks up whatever the
// value is then. With loops the tween plays its duration `loops` times (-1: endlessly) after one
// delay; a relative tween's end is an offset from that start. Tweens advance once a frame, by scaled time, in the
// engine's Tweens phase. A tween made before that phase advances in the same frame; one made inside it (an on-complete
// callback) from the next frame.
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
    // The curve eases instead: progress read over the span of its keys, its value the eased progress.
    Tween& SetEase(AnimationCurve curve);
    // 0 and 1 play once; -1 loops until killed.
    Tween& SetLoops(int32_t loops, LoopType type = LoopType::Restart);
    Tween& SetRelative(bool relative = true);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    const void* Target() const { return _targetKey; }
    const std::string& Id() const { return _id; }
    float Duration() const { return _duration; }
    float Delay() const { return _delay; }
    Ease GetEase() const { return _ease; }
    const AnimationCurve* EaseCurve() const { return _easeCurve ? &*_easeCurve : nullptr; }
    int32_t Loops() const { return _loops; }
    LoopType GetLoopType() const { return _loopType; }
    bool IsRelative() const { return _relative; }
    // Seconds since the tween was made, its delay included.
    float Elapsed() const { return _elapsed; }
    // Neither completed nor killed.
    bool IsActive() const { return _active; }
    bool IsComplete() const { return _complete; }

    // Stops the tween. With `complete` the value jumps to where its last loop ends (an endless one:
    // the end of its first loop) and the on-complete callback runs; without it the value stays where
    // it is. Nothing happens to a finished tween.
    void Kill(bool complete = false);

protected:
    explicit Tween(float duration) : _duration(duration < 0 ? 0 : duration) {}
    // Reads the start; `relative` makes the given end an offset from it.
    virtual void Begin(bool relative) = 0;
    // The value `easedProgress` of the way through a loop that starts `loopOffset` whole changes past
    // the start (non-zero only for incremental loops).
    virtual void Apply(float easedProgress, int32_t loopOffset) = 0;

private:
    friend class TweenManager;
    // False once the tween is over.
    bool Advance(float dt);
    void Finish();
    void Start();
    // Sets the value `progress` (0..1) of the way through loop `loop`.
    void ApplyLoop(int32_t loop, float progress);
    bool TargetGone() const { return _hasObjectTarget && !_targetObject; }

    float _duration;
    float _delay = 0;
    float _elapsed = 0;
    Ease _ease = Ease::OutQuad;
    std::optional<AnimationCurve> _easeCurve;
    int32_t _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _relative = false;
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

    // As given; a relative tween's is an offset.
    const T& EndValue() const { return _end; }
    const T& StartValue() const { return _start; }

protected:
    void Begin(bool relative) override {
        _start = _getter();
        _to = relative ? _start + _end : _end;
        _change = _to - _start;
    }
    void Apply(float eased, int32_t loopOffset) override {
        // The ends of a plain loop are set exactly, not as start plus change.
        if (loopOffset == 0 && eased == 1) {
            _setter(_to);
        } else if (loopOffset == 0 && eased == 0) {
            _setter(_start);
        } else {
            _setter(_start + _change * (static_cast<float>(loopOffset) + eased));
        }
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start{};
    T _to{};
    T _change{};
    T _end;
};

}  // namespace engine
