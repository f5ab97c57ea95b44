#pragma once

#include "engine/core/Component.h"

namespace engine {

// Makes an object, with the colliders on it and below it, a body: contacts are reported for pairs
// with a body among them. Nothing moves it here; the kinematic flag is kept for game code and
// scripts.
class Rigidbody : public Component {
public:
    bool isKinematic = false;
};

}  // namespace engine
