#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// A shape spring-bone particles collide with. `m_Center` is in the collider's own frame and
// `m_Direction` names one of its axes; each shape reads them as it says.
class SpringBoneColliderBase : public engine::Component {
public:
    enum class Direction : int32_t { X = 0, Y = 1, Z = 2 };
    // Outside keeps particles out of the shape, Inside keeps them in it.
    enum class Bound : int32_t { Outside = 0, Inside = 1 };

    Direction m_Direction = Direction::Y;
    engine::Vector3 m_Center;
    Bound m_Bound = Bound::Outside;

    // Moves `position`, a particle of `radius`, to where the shape allows; true when it moved it.
    virtual bool Collide(engine::Vector3& position, float radius);

protected:
    // The world direction of `m_Direction`'s axis.
    engine::Vector3 AxisDirection() const;
};
