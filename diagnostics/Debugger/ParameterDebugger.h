#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

// The battle presentation's tuning values, read and written by the battle scripts through the
// binding so that a developer can tune them on a running scene; no native code reads them.
class ParameterDebugger : public engine::Component {
public:
    std::vector<int32_t> player{10101001, 10102001, 10102002, 10102003, 10102004, 10103001};
    std::vector<int32_t> enemy{10103002, 10103003, 10103004, 10103005, 10104001, 10104002, 10104003, 10104004};
    float TIME_BASE_IDLE = 1;
    float TIME_UNIT_MOVE = 0.5f;
    float TIME_IDLE_PERIOD = 2;
    float OFFSET_UNIT_IDLE_DISTANCE = 0.05f;
    float OFFSET_UNIT_INIT_POSITION_Y = 4;
    float TIME_ENEMY_UNIT_FLIP = 0.5f;
    float TIME_UNIT_ATTACK_MOVE = 0.8f;
    float OFFSET_UNIT_KNOCK_BACK = 0.8f;
    float TIME_UNIT_KNOCK_BACK = 0.15f;
    float ANGLE_UNIT_KNOCK_BACK = 15;
    float TIME_UNIT_BORN_INTERVAL = 0.15f;
    float TIME_UNIT_BORN_SCALE_DURATION = 1;
    float TIME_UNIT_BORN_MIDDLE_DURATION = 1;
    float SCALE_UNIT_BORN_INIT = 0.5f;
};
