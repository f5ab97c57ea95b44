#pragma once

#include "engine/core/Component.h"

namespace Plugins::Scripts {

// The debugger window of debug builds; the game entry adds it to the entry object.
class GUIDebugger : public engine::Component {};

}  // namespace Plugins::Scripts
