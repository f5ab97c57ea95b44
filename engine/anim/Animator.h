#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <set>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

// One thing code asked of an animator. `name` is the state (Play) or the trigger; `layer` and
// `normalizedTime` belong to Play, `speed` to SetSpeed.
struct AnimatorCall {
    enum class Kind { Play, SetTrigger, ResetTrigger, SetSpeed };
    Kind kind = Kind::Play;
    std::string name;
    int32_t layer = -1;
    float normalizedTime = -std::numeric_limits<float>::infinity();
    float speed = 0;
    friend bool operator==(const AnimatorCall&, const AnimatorCall&) = default;
};

// The headless animator: nothing is animated. It keeps its controller, speed and set triggers, and
// records every Play, SetTrigger, ResetTrigger and speed change in call order, so tests read what
// code asked. Tests play the part of the clips' animation events with FireEvent.
class Animator : public Component {
public:
    // The newest calls kept; older ones are dropped so an animator driven every frame stays small.
    static constexpr size_t kMaxRecordedCalls = 256;

    RuntimeAnimatorController* GetRuntimeAnimatorController() const { return _controller.Get(); }
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller) { _controller = controller; }

    float Speed() const { return _speed; }
    void SetSpeed(float speed);

    // `layer` -1 is the first layer that has the state; a normalized time of minus infinity
    // continues from where the state is. Without a controller there is nothing to play: the call
    // is recorded and warned about, as are the trigger calls.
    void Play(const std::string& stateName, int32_t layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // Nothing consumes a trigger here: it stays set until reset.
    bool IsTriggerSet(std::string_view name) const { return _triggers.find(name) != _triggers.end(); }

    const std::deque<AnimatorCall>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }

    // What a clip's animation event does when its time comes: calls the message handler named
    // `functionName` (with `parameter`) of every component on the animator's object that
    // registers one. Only a playing animator (active and enabled, with a controller) has events;
    // an event nobody handles is a console error. Returns how many handlers ran.
    int32_t FireEvent(const std::string& functionName, const std::string& parameter = {});

private:
    void Record(AnimatorCall call);
    bool HasController(const char* what) const;

    Ref<RuntimeAnimatorController> _controller;
    float _speed = 1;
    std::set<std::string, std::less<>> _triggers;
    std::deque<AnimatorCall> _calls;
};

}  // namespace engine
