#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class Animator;

// The engine's one name hash (state names, parameters): the CRC-32 of the UTF-8 bytes, read signed.
int32_t StringToHash(std::string_view name);

// What a behaviour is told of the state it is called for.
struct AnimatorStateInfo {
    int32_t shortNameHash = 0;  // of the state's name
    int32_t fullPathHash = 0;   // of "<layer name>.<state name>"
    float length = 0;           // of the state's clip, in seconds
    float speed = 1;
    float normalizedTime = 0;
    bool loop = false;
};

// Code attached to states of an animator controller (AnimatorController); the controller calls it
// as its animator enters, leaves and runs inverse kinematics for a state, with the layer's index.
class StateMachineBehaviour : public Object {
public:
    virtual void OnStateEnter(Animator* /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int32_t /*layerIndex*/) {}
    virtual void OnStateExit(Animator* /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int32_t /*layerIndex*/) {}
    virtual void OnStateIK(Animator* /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int32_t /*layerIndex*/) {}

protected:
    // Its controller owns it: destroyed, it only stops being reachable through handles.
    void DestroyNow() override { Slot()->object = nullptr; }
};

}  // namespace engine
