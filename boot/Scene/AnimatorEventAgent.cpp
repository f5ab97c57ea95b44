/*
 * Passes an animator's state enter and exit events on to one optional handler each, and finds the
 * agent behind a game object. A handler stays in its slot until another replaces it or
 * ClearHandler empties both.
 */
#include "boot/Scene/AnimatorEventAgent.h"

#include "boot/Tools/ToolsChecks.h"
#include "engine/anim/AnimatorStates.h"
#include "engine/core/GameObject.h"

void AnimatorEventAgent::GetAnimatorAndAgent(engine::GameObject* go, engine::Animator*& animator,
                                             AnimatorEventAgent*& agent) {
    animator = Need(go)->GetComponentInChildren<engine::Animator>(true);
    // GetBehaviour dereferences the animator, so the null test has to come first. A controller
    // without this behaviour gives a valid animator with a null agent.
    agent = animator ? engine::GetBehaviour<AnimatorEventAgent>(*animator) : nullptr;
}

void AnimatorEventAgent::ClearHandler() {
    _enterHandler = nullptr;
    _exitHandler = nullptr;
}

void AnimatorEventAgent::OnStateEnter(engine::Animator*, const engine::AnimatorStateInfo& stateInfo,
                                      int32_t layerIndex) {
    if (_enterHandler) _enterHandler(stateInfo.shortNameHash, layerIndex, stateInfo);
}

void AnimatorEventAgent::OnStateExit(engine::Animator*, const engine::AnimatorStateInfo& stateInfo,
                                     int32_t layerIndex) {
    if (_exitHandler) _exitHandler(stateInfo.shortNameHash, layerIndex, stateInfo);
}

void AnimatorEventAgent::OnStateIK(engine::Animator*, const engine::AnimatorStateInfo&, int32_t) {}
