#pragma once

#include <cstdint>
#include <functional>

#include "engine/anim/StateMachineBehaviour.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

// Hands an animator's state changes to the scripts: placed on states of the controller, it calls
// the enter or exit handler with the state's short name hash, the layer and the state info. One
// handler per slot; an unset one ignores its event.
class AnimatorEventAgent : public engine::StateMachineBehaviour {
public:
    using AnimatorEventAgentHandler =
        std::function<void(int32_t name, int32_t layer, const engine::AnimatorStateInfo& info)>;

    // The first animator on the object or below it, inactive ones included, and the first agent on
    // its controller's states; both null without an animator. A null object raises the
    // null-reference error.
    static void GetAnimatorAndAgent(engine::GameObject* go, engine::Animator*& animator, AnimatorEventAgent*& agent);

    void AddEnterHandler(AnimatorEventAgentHandler handler) { _enterHandler = std::move(handler); }
    void AddExitHandler(AnimatorEventAgentHandler handler) { _exitHandler = std::move(handler); }
    void ClearHandler();

    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo,
                      int32_t layerIndex) override;
    void OnStateExit(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo,
                     int32_t layerIndex) override;
    void OnStateIK(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int32_t layerIndex) override;

private:
    AnimatorEventAgentHandler _enterHandler;
    AnimatorEventAgentHandler _exitHandler;
};
