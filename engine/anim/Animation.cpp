/*
 * Keeps the named clips of an animation component and marks which one is playing. Both forms of
 * Play look up a state and pass it to Start, which clears every flag before setting one, so
 * starting a clip leaves a single state playing.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

namespace engine {

void Animation::AddClip(std::shared_ptr<AnimationClip> newClip, std::string name) {
    if (AnimationState* state = GetState(name)) {
        // Only the clip is swapped; the state keeps its speed and its playing flag.
        state->clip = std::move(newClip);
        return;
    }
    _states.push_back({std::move(name), std::move(newClip)});
}

AnimationState* Animation::GetState(std::string_view name) {
    const auto it =
        std::find_if(_states.begin(), _states.end(), [&](const AnimationState& s) { return s.name == name; });
    // The pointer goes into the vector, so adding a clip under a new name can invalidate it.
    return it == _states.end() ? nullptr : &*it;
}

bool Animation::Start(AnimationState* state) {
    // Tested before Stop, so a failed Play leaves the current clip playing.
    if (!state) return false;
    Stop();
    state->playing = true;
    return true;
}

bool Animation::Play() {
    if (!clip) return false;
    // Compares the pointers, not names or contents, and takes the first state that shares the
    // default clip.
    const auto it =
        std::find_if(_states.begin(), _states.end(), [&](const AnimationState& s) { return s.clip == clip; });
    return Start(it == _states.end() ? nullptr : &*it);
}

bool Animation::Play(std::string_view name) { return Start(GetState(name)); }

void Animation::Stop() {
    for (AnimationState& state : _states) state.playing = false;
}

bool Animation::IsPlaying() const {
    return std::any_of(_states.begin(), _states.end(), [](const AnimationState& s) { return s.playing; });
}

bool Animation::IsPlaying(std::string_view name) const {
    return std::any_of(_states.begin(), _states.end(),
                       [&](const AnimationState& s) { return s.playing && s.name == name; });
}

}  // namespace engine
