#pragma once

#include "engine/core/Component.h"

namespace Plugins::Scripts {

// The debugger window of debug builds; the game entry adds it to the entry object.
class GUIDebugger : public engine::Component {
public:
    // The window samples and draws only while this is on; the console's "Btn_Shot" flips it.
    static inline bool AllowDebugging = false;
};

}  // namespace Plugins::Scripts
