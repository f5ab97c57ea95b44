/*
 * Turns a cell's position into its look through a single entry, UpdatePosition, which hands the
 * value to the script hook or else to the animator.
 */
#include "ui/Core/CFancyRender.h"

#include "engine/core/GameObject.h"
#include "ui/Base/VeskUIAgent.h"

void CFancyRender::Init() {
    animator = GetGameObject()->GetComponent<engine::Animator>();
    UpdatePosition(CurrentPosition);
}

void CFancyRender::UpdatePosition(float position) {
    CurrentPosition = position;
    if (_onPositionChange) {
        UIDelegates::Invoke(_onPositionChange, position);
        return;
    }
    DefalutUpdatePosition(position);
}

void CFancyRender::DefalutUpdatePosition(float position) {
    engine::Animator* target = animator.Get();
    if (!target || !target->GetRuntimeAnimatorController()) return;
    // Layer -1: the state's own layer. The state is sampled, never run.
    if (target->IsActiveAndEnabled()) target->Play(AnimatorName, -1, position);
    // Playing the state would let it run on from the sampled time; zero speed holds it there until
    // the next position.
    target->SetSpeed(0);
}

void CFancyRender::OnDestroy() {
    CBaseRender::OnDestroy();
    _onPositionChange = nullptr;
    VeskUIAgent::Dispose(this);
}
