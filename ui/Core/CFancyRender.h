#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/UIDelegates.h"

// The cell of a carousel. Its place in the view, normalised to 0..1, becomes its look: a script
// hook decides it when one is set; otherwise its animator's state `AnimatorName` is sampled at that
// normalised time and held there (speed 0).
class CFancyRender : public CBaseRender {
public:
    float CurrentPosition = 0;
    engine::Ref<engine::Animator> animator;
    std::string AnimatorName = "scroll";
    bool IsVertical = false;

    // Finds the animator on its object and applies the current position.
    void Init();
    void AddPositionChange(UIDelegates::FloatDelegate callback) { _onPositionChange = std::move(callback); }
    void RemovePositionChange() { _onPositionChange = nullptr; }
    // Stores the position; the hook, when set, replaces the animator.
    void UpdatePosition(float position);
    void DefalutUpdatePosition(float position);

    void OnDestroy() override;

private:
    UIDelegates::FloatDelegate _onPositionChange;
};
