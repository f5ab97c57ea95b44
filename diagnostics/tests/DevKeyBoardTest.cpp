/*
 * Checks how key presses become script events. A test presses keys on the engine's input state and
 * steps a frame; the component picks one key, writes a console line and dispatches the event to
 * Lua, where the test script's Dispatcher adds the name to Trace::lines. Press returns those
 * lines, so an empty result means the scripts heard nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/tests/LuaHostTestSupport.h"
#include "diagnostics/Debugger/DevKeyBoard.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/testing/BundleFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "ui/Core/CButton.h"
#include "ui/Core/CTextInput.h"

namespace {

using engine::GameObject;
using engine::KeyCode;
using lua_host_test::HostWorld;
using lua_host_test::Trace;
using Script::Com::Debugger::DevKeyBoard;
using Script::LuaBind::Join::LuaEngine;
using testing::ElementsAre;
using testing::IsEmpty;

// Scripts whose dispatcher reports every event.
constexpr const char* kMain = R"(
Main = {}
function Main.main() end
Dispatcher = {}
function Dispatcher.dispatch(ev) LuaHostTest.Trace.Add(ev) end
)";

class DevKeys : public testing::Test {
protected:
    // The script has to be written before the Lua engine starts and runs Main, and the component
    // is added once a dispatcher exists. The closing frame lets it start before the first press.
    void SetUp() override {
        world.WriteScript("Main", kMain);
        LuaEngine::Instance().InitEngine(world.entry->GetTransform());
        LuaEngine::Instance().CallLuaMain();
        keyboard = world.entry->GetGameObject()->AddComponent<DevKeyBoard>();
        world.harness.Step();
    }

    // Presses the keys, lets a frame apply them and returns the events the scripts heard.
    std::vector<std::string> Press(std::initializer_list<KeyCode> keys) {
        // The trace is static and shared, so what earlier presses left has to go first.
        Trace::lines.clear();
        engine::InputState& input = engine::InputState::Current();
        for (const KeyCode key : keys) input.PressKey(key);
        world.harness.Step();
        // Released after the frame, so a later Press of the same key counts as a new key-down.
        for (const KeyCode key : keys) input.ReleaseKey(key);
        return Trace::lines;
    }

    HostWorld world;
    DevKeyBoard* keyboard = nullptr;
};

TEST_F(DevKeys, TheFirstKeyInTheFixedOrderBecomesTheScriptEventAndItsConsoleLine) {
    EXPECT_TRUE(keyboard->isRun);
    EXPECT_THAT(Press({KeyCode::A, KeyCode::F1}), ElementsAre("DevKeyboard_Click_F1"));
    EXPECT_TRUE(world.harness.Console().Contains(engine::LogType::Log, "_____________________.DevKeyboard_Click_F1\n"));
    EXPECT_FALSE(world.harness.Console().Contains(engine::LogType::Log, "DevKeyboard_Click_A"));

    struct Case {
        std::initializer_list<KeyCode> keys;
        const char* event;
    };
    // The order of pressing does not matter: F1 is pressed before Space, yet Space is sent. With
    // the F1 and A press above, the pairs fix the order as Escape, Space, function keys, letters,
    // keypad, with one event per frame. Code 30 has no key name and goes out as its number.
    const Case cases[] = {
        {{KeyCode::F1, KeyCode::Space}, "DevKeyboard_Click_Space"},
        {{KeyCode::Keypad1, KeyCode::Z}, "DevKeyboard_Click_Z"},
        {{KeyCode::F12, KeyCode::Keypad9}, "DevKeyboard_Click_F12"},
        {{KeyCode::Escape, KeyCode::Space}, "DevKeyboard_Click_Escape"},
        {{static_cast<KeyCode>(30)}, "DevKeyboard_Click_30"},
        {{KeyCode::Keypad9}, "DevKeyboard_Click_Keypad9"},
    };
    for (const Case& c : cases) EXPECT_THAT(Press(c.keys), ElementsAre(c.event)) << c.event;
    // Keys outside the four ranges, and a frame without a key, send nothing.
    EXPECT_THAT(Press({static_cast<KeyCode>(13), KeyCode::None}), IsEmpty());
    Trace::lines.clear();
    world.harness.Step();
    EXPECT_THAT(Trace::lines, IsEmpty()) << "a held key went down only once";
}

TEST_F(DevKeys, ASelectedTextInputTakesTheKeysOtherSelectionsDoNot) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> add;
        std::vector<std::string> heard;
    };
    // Both kinds of text field swallow F7, so typing sets off no dev events; a selected button
    // lets it through, as no selection does.
    const Case cases[] = {
        {"toolkit input", [](GameObject* go) { go->AddComponent<CTextInput>(); }, {}},
        {"engine input field", [](GameObject* go) { go->AddComponent<engine::InputField>(); }, {}},
        {"button", [](GameObject* go) { go->AddComponent<CButton>(); }, {"DevKeyboard_Click_F7"}},
        {"nothing", nullptr, {"DevKeyboard_Click_F7"}},
    };
    for (const Case& c : cases) {
        GameObject* go = nullptr;
        if (c.add) {
            go = GameObject::Create(c.name);
            c.add(go);
        }
        engine::EventSystem::Current().SetSelectedGameObject(go);
        EXPECT_EQ(Press({KeyCode::F7}), c.heard) << c.name;
        // Deselected before it is destroyed, so the event system is not left pointing at a dead
        // object.
        engine::EventSystem::Current().SetSelectedGameObject(nullptr);
        if (go) GameObject::DestroyImmediate(go);
    }
}

TEST_F(DevKeys, TheKeyboardSurvivesASceneLoad) {
    engine::testing::TempDir dir{"vesk-devkeys"};
    ASSERT_TRUE(engine::AssetBundle::LoadFromFile(
        engine::testing::BundleFixture("scenes/battle.ab")
            .AddScene("Battle", nlohmann::ordered_json::parse(R"({"roots": [{"name": "Arena"}]})"))
            .WriteTo(dir.Path())));
    GameObject* other = GameObject::Create("Other");
    // The ref reports when its object is destroyed, which shows below that the load really cleared
    // the old objects.
    const engine::Ref<GameObject> gone(other);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Battle").IsValid());
    world.harness.Step();
    EXPECT_TRUE(gone.IsDead());
    ASSERT_TRUE(GameObject::Find("Arena"));
    // The same pointer means the component was kept and not added anew; the press below shows that
    // it still gets its frames.
    EXPECT_EQ(world.entry->GetGameObject()->GetComponent<DevKeyBoard>(), keyboard);
    EXPECT_THAT(Press({KeyCode::B}), ElementsAre("DevKeyboard_Click_B"));
}

}  // namespace
