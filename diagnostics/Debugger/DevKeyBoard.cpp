/*
 * Polls the keyboard once a frame and passes at most one key press on to the scripts as a named
 * event. Start switches the polling on and keeps the object across scene changes; Update does
 * nothing while isRun is false.
 */
#include "diagnostics/Debugger/DevKeyBoard.h"

#include <cstdint>
#include <string>

#include "boot/LuaBind/Join/LuaEngine.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace Script::Com::Debugger {

namespace {

// The code ranges in the order they are tried, each inclusive.
constexpr engine::KeyCode kKeyRanges[][2] = {
    {engine::KeyCode::Escape, engine::KeyCode::Space},
    {engine::KeyCode::F1, engine::KeyCode::F12},
    {engine::KeyCode::A, engine::KeyCode::Z},
    {engine::KeyCode::Keypad1, engine::KeyCode::Keypad9},
};

bool TypingIntoSelection() {
    const engine::GameObject* selected = engine::EventSystem::Current().CurrentSelectedGameObject();
    // The toolkit's text input is an input field too.
    return selected && selected->GetComponent<engine::InputField>();
}

}  // namespace

void DevKeyBoard::Start() {
    isRun = true;
    GetGameObject()->SetKeepAcrossScenes(true);
}

std::optional<engine::KeyCode> DevKeyBoard::FirstKeyDown() {
    const engine::InputState& input = engine::InputState::Current();
    if (!input.AnyKeyDown()) return std::nullopt;
    for (const auto& [first, last] : kKeyRanges) {
        // Walks the numeric codes, the last one included, so a range also covers any code that
        // lies between its ends. If A and F1 go down in one frame, F1 is returned, as its range
        // comes first.
        for (auto code = static_cast<int32_t>(first); code <= static_cast<int32_t>(last); ++code) {
            const auto key = static_cast<engine::KeyCode>(code);
            if (input.GetKeyDown(key)) return key;
        }
    }
    return std::nullopt;
}

void DevKeyBoard::Update() {
    if (!isRun) return;
    const std::optional<engine::KeyCode> key = FirstKeyDown();
    // The selection is looked up only once a key is found, so idle frames skip that work.
    if (!key || TypingIntoSelection()) return;
    const std::string event = "DevKeyboard_Click_" + engine::KeyCodeName(*key);
    engine::Console::Log("_____________________." + event + "\n");
    LuaBind::Join::LuaEngine::Instance().DoDispatcher(event);
}

}  // namespace Script::Com::Debugger
