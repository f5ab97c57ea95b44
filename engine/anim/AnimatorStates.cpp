/*
 * Builds layers of named states and delivers enter, exit and inverse kinematics calls to the
 * behaviours on a state. The three public calls differ only in the handler they pass to Notify,
 * which looks the state up, builds its info and runs the handler on each behaviour. No current
 * state is tracked, so callers decide the order of enters and exits.
 */
#include "engine/anim/AnimatorStates.h"

#include <stdexcept>

namespace engine {

int32_t AnimatorController::AddLayer(std::string name) {
    _layers.push_back({std::move(name), {}});
    return static_cast<int32_t>(_layers.size()) - 1;
}

AnimatorState& AnimatorController::AddState(int32_t layer, std::string name, std::shared_ptr<AnimationClip> motion) {
    if (layer < 0 || layer >= static_cast<int32_t>(_layers.size())) {
        throw std::invalid_argument("AnimatorController: no layer " + std::to_string(layer));
    }
    AnimatorState state;
    state.name = std::move(name);
    state.motion = std::move(motion);
    // Growing the vector can move the states, so references from earlier calls on this layer may
    // dangle.
    return _layers[static_cast<size_t>(layer)].states.emplace_back(std::move(state));
}

const AnimatorState& AnimatorController::FindState(int32_t layer, std::string_view stateName) const {
    if (layer < 0 || layer >= static_cast<int32_t>(_layers.size())) {
        throw std::invalid_argument("AnimatorController: no layer " + std::to_string(layer));
    }
    // Names are not checked for duplicates when added; the first match wins, and a later state of
    // the same name is not reached by name.
    for (const AnimatorState& state : _layers[static_cast<size_t>(layer)].states) {
        if (state.name == stateName) return state;
    }
    throw std::invalid_argument("AnimatorController: layer " + std::to_string(layer) + " has no state '" +
                                std::string(stateName) + "'");
}

AnimatorStateInfo AnimatorController::StateInfo(int32_t layer, std::string_view stateName) const {
    const AnimatorState& state = FindState(layer, stateName);
    AnimatorStateInfo info;
    info.shortNameHash = StringToHash(state.name);
    // The path is layer name, dot, state name: state Run in layer Base hashes "Base.Run", while
    // the short hash covers "Run" alone.
    info.fullPathHash = StringToHash(_layers[static_cast<size_t>(layer)].name + "." + state.name);
    // The clip's own length, not divided by the state's speed; a state without a clip reports 0.
    info.length = state.motion ? state.motion->Length() : 0;
    info.speed = state.speed;
    info.loop = state.loop;
    return info;
}

template <class Call>
void AnimatorController::Notify(Animator& animator, int32_t layer, std::string_view stateName, const Call& call) const {
    // Built once before any behaviour runs, so an unknown layer or state throws with nothing
    // called, and all behaviours get the same values even if one changes the state.
    const AnimatorStateInfo info = StateInfo(layer, stateName);
    // A behaviour may attach others to the state it hears: it runs over what was there at the call.
    const std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours = FindState(layer, stateName).behaviours;
    for (const std::shared_ptr<StateMachineBehaviour>& b : behaviours) call(*b, &animator, info, layer);
}

void AnimatorController::EnterState(Animator& animator, int32_t layer, std::string_view stateName) const {
    Notify(animator, layer, stateName,
           [](StateMachineBehaviour& b, Animator* a, const AnimatorStateInfo& info, int32_t l) {
               b.OnStateEnter(a, info, l);
           });
}

void AnimatorController::ExitState(Animator& animator, int32_t layer, std::string_view stateName) const {
    Notify(animator, layer, stateName,
           [](StateMachineBehaviour& b, Animator* a, const AnimatorStateInfo& info, int32_t l) {
               b.OnStateExit(a, info, l);
           });
}

void AnimatorController::StateIK(Animator& animator, int32_t layer, std::string_view stateName) const {
    Notify(animator, layer, stateName,
           [](StateMachineBehaviour& b, Animator* a, const AnimatorStateInfo& info, int32_t l) {
               b.OnStateIK(a, info, l);
           });
}

void AnimatorController::ReleaseData() {
    // Drops the states along with their hold on clips and behaviours; the base then releases its
    // own clip list, which is separate from the states' motions.
    _layers.clear();
    RuntimeAnimatorController::ReleaseData();
}

}  // namespace engine
