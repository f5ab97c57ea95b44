#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// The form controls (check box, switch, slider, scroll bar, progress bar, text input, number
// stepper, combo box), the panel frame, the title label, the layout element and the scrolling
// text, as the scripts and templates see them.
void RegisterFormScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
