/*
 * Registers the script-visible types of the UI toolkit and of diagnostics in the global registry,
 * then builds three components on one object purely from their registered names.
 */
#include <gtest/gtest.h>

#include <string>

#include "diagnostics/Debugger/DevKeyBoard.h"
#include "diagnostics/Debugger/DiagnosticsTypes.h"
#include "diagnostics/Debugger/GUIDebugger.h"
#include "diagnostics/Memory/MemoryReporter.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "ui/Base/UiScriptTypes.h"

namespace {

// A null from AddComponent ends the chain before the cast. The last comparison asks that lookup by
// type returns the very instance the name created.
template <class T>
bool AddedByName(engine::GameObject* main, const std::string& name) {
    engine::Component* added = main->AddComponent(name);
    return added && dynamic_cast<T*>(added) && main->GetComponent<T>() == added;
}

TEST(DiagnosticsTypes, TheEntryObjectGetsEachComponentByItsRegisteredName) {
    engine::testing::Harness h;
    // The console's cells derive from the toolkit's render: the toolkit registers first.
    Qy::RegisterUiScriptTypes(engine::reflect::Registry::Global());
    Qy::RegisterDiagnosticsTypes(engine::reflect::Registry::Global());
    Qy::RegisterDiagnosticsTypes(engine::reflect::Registry::Global());  // a second start-up changes nothing
    engine::GameObject* main = engine::GameObject::Create("Main");
    EXPECT_TRUE(AddedByName<Plugins::Scripts::GUIDebugger>(main, "Plugins.Scripts.GUIDebugger"));
    EXPECT_TRUE(AddedByName<MemoryReporter>(main, "MemoryReporter"));
    EXPECT_TRUE(AddedByName<Script::Com::Debugger::DevKeyBoard>(main, "Script.Com.Debugger.DevKeyBoard"));
    h.Step(1.0f / 60, 2);
    // Three components were added by name, so 4 leaves room for one the test did not add, and
    // shows that two frames brought no more.
    EXPECT_EQ(main->ComponentCount(), 4u);
}

}  // namespace
