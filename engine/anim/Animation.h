#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

// One clip of a legacy animation component under its name there, with its playback speed.
struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    bool playing = false;
};

// The legacy animation component: clips by name and a default clip. Nothing is animated here; the
// component keeps which clip plays, so code and tests read what was asked.
class Animation : public Component {
public:
    // The clip Play() starts; may be null.
    std::shared_ptr<AnimationClip> clip;

    // Adds or replaces the state of that name.
    void AddClip(std::shared_ptr<AnimationClip> newClip, std::string name);
    // The state of that name, or null.
    AnimationState* GetState(std::string_view name);
    size_t GetClipCount() const { return _states.size(); }

    // Starts the default clip, stopping the others; false when there is none or no state holds it.
    bool Play();
    // Starts the named clip, stopping the others; false when there is no such state.
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;

private:
    bool Start(AnimationState* state);

    std::vector<AnimationState> _states;
};

// The timeline component. Nothing here reads or plays a timeline; it exists so objects and code
// that carry one keep working.
class PlayableDirector : public Component {};

}  // namespace engine
