#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

// One state of a controller's layer: its clip (may be null) and the behaviours attached to it.
struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> motion;
    float speed = 1;
    bool loop = false;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;

    template <class T>
    T* AddStateMachineBehaviour() {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>, "a state takes state-machine behaviours");
        auto behaviour = std::make_shared<T>();
        T* raw = behaviour.get();
        behaviours.push_back(std::move(behaviour));
        return raw;
    }
};

// A controller with layers of states, built in code as the editor would build it. Nothing runs the
// state machine here: tests (and tools) say when an animator enters or leaves a state, and the
// state's behaviours are called in the order they were attached.
class AnimatorController : public RuntimeAnimatorController {
public:
    struct Layer {
        std::string name;
        std::vector<AnimatorState> states;
    };

    using RuntimeAnimatorController::RuntimeAnimatorController;

    // Returns the new layer's index.
    int32_t AddLayer(std::string name);
    // The state is kept in the layer; the reference holds until the layer gains another state.
    AnimatorState& AddState(int32_t layer, std::string name, std::shared_ptr<AnimationClip> motion = nullptr);
    const std::vector<Layer>& Layers() const { return _layers; }

    // The first behaviour of type T, layers and states in order; null when none.
    template <class T>
    T* GetBehaviour() const {
        for (const Layer& layer : _layers) {
            for (const AnimatorState& state : layer.states) {
                for (const std::shared_ptr<StateMachineBehaviour>& b : state.behaviours) {
                    if (auto* found = dynamic_cast<T*>(b.get())) return found;
                }
            }
        }
        return nullptr;
    }

    // The animator enters, leaves, or runs inverse kinematics for the named state of `layer`: each of
    // the state's behaviours hears it with the state's info. An unknown layer or state throws
    // std::invalid_argument.
    void EnterState(Animator& animator, int32_t layer, std::string_view stateName) const;
    void ExitState(Animator& animator, int32_t layer, std::string_view stateName) const;
    void StateIK(Animator& animator, int32_t layer, std::string_view stateName) const;

    // The info behaviours get for that state.
    AnimatorStateInfo StateInfo(int32_t layer, std::string_view stateName) const;

protected:
    void ReleaseData() override;

private:
    const AnimatorState& FindState(int32_t layer, std::string_view stateName) const;
    template <class Call>
    void Notify(Animator& animator, int32_t layer, std::string_view stateName, const Call& call) const;

    std::vector<Layer> _layers;
};

// The animator's first behaviour of type T on the states of its controller; null without one.
template <class T>
T* GetBehaviour(const Animator& animator) {
    const auto* controller = dynamic_cast<const AnimatorController*>(animator.GetRuntimeAnimatorController());
    return controller ? controller->GetBehaviour<T>() : nullptr;
}

}  // namespace engine
