#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/input/Input.h"

namespace Script::Com::Debugger {

// Turns developer key presses into script events; the game entry adds it in debug builds and in
// the editor. Each frame the first key that went down, in the order Escape to Space, F1 to F12,
// A to Z, Keypad1 to Keypad9, becomes the event "DevKeyboard_Click_" + its name, unless the
// selected UI object takes typed text (an input field), where the key belongs to the typing.
class DevKeyBoard : public engine::Component {
public:
    bool isRun = false;

    void Start() override;
    void Update() override;

    // The key this frame gives, or none.
    static std::optional<engine::KeyCode> FirstKeyDown();
};

}  // namespace Script::Com::Debugger
