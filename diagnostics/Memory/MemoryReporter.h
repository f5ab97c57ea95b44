#pragma once

#include "engine/core/Component.h"

// Uploads client profile records in debug builds; the game entry adds it beside the debugger window.
class MemoryReporter : public engine::Component {};
