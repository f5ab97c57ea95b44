#pragma once
// The console view's world: the real loader and pool over the demo game's bundles, built by the
// bundle tool into the downloaded-resources folder; the toolkit's and the diagnostics' types
// registered; a UI root under a canvas; the console model started; the scheduler ticked each frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "boot/Util/SystemConfig.h"
#include "diagnostics/DebugConsole/DebugConsole.h"
#include "diagnostics/DebugConsole/DebugConsoleView.h"
#include "diagnostics/Debugger/DiagnosticsTypes.h"
#include "diagnostics/Memory/MemoryRecord.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Util/SceneObjectUtil.h"
#include "resources/Loader/ResourcesScriptTypes.h"
#include "resources/tests/ResWorld.h"
#include "tools/bundletool/FolderBuilder.h"
#include "ui/Base/UiScriptTypes.h"

namespace viewtest {

using Assets::Script::Module::DebugConsole::DebugConsole;
using Assets::Script::Module::DebugConsole::DebugConsoleView;

inline std::filesystem::path DemoBundles() { return std::filesystem::path(VESK_SOURCE_DIR) / "examples/demo/bundles"; }

class ViewWorld : public ::testing::Test {
protected:
    void SetUp() override {
        host = restest::OpenLoaderWorld();
        Qy::SystemConfig::IsResFromAB = true;
        Qy::SystemConfig::main = host;
        engine::reflect::Registry& registry = engine::reflect::Registry::Global();
        Qy::Loader::RegisterResourcesScriptTypes(registry);
        Qy::RegisterUiScriptTypes(registry);
        Qy::RegisterDiagnosticsTypes(registry);
        BuildBundles(DemoBundles());
        engine::GameObject* root = engine::GameObject::Create("UIRoot");
        root->AddComponent<engine::RectTransform>()->SetSizeDelta({720, 1440});
        root->AddComponent<engine::Canvas>();
        root->AddComponent<engine::GraphicRaycaster>();
        Qy::SystemConfig::uiRoot = root;
        DebugConsoleView::DestroyInstance();
        DebugConsole::DestroyInstance();
        console = &DebugConsole::Instance();
        console->InitDebugConsole();
        view = &DebugConsoleView::Instance();
    }

    void TearDown() override {
        DebugConsoleView::DestroyInstance();
        DebugConsole::DestroyInstance();
        Qy::SystemConfig::uiRoot = nullptr;
        Qy::SystemConfig::main = nullptr;
        Qy::SystemConfig::IsResFromAB = false;
        restest::CloseLoaderWorld();
    }

    // Bundles from a source folder (the demo's, or an edited copy) into the folder the loader reads.
    static void BuildBundles(const std::filesystem::path& source) {
        bundletool::BuildFolder(source, Qy::SystemConfig::ResPathPackOut);
    }

    // Shows the view and waits for its template.
    void Open() {
        view->Show();
        ASSERT_TRUE(h.RunUntil([this] { return view->HasInit(); }));
        h.Step();
    }

    engine::GameObject* Child(std::string_view name) const {
        engine::Transform* found = Qy::SceneObjectUtil::GetChildByName(view->Console()->GetTransform(), name);
        return found ? found->GetGameObject() : nullptr;
    }
    template <class T>
    T* ChildAs(std::string_view name) const {
        engine::GameObject* go = Child(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // The texts of the messages the list shows, in order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        const auto* list = ChildAs<CList>("List_Msg");
        if (!list || !list->DataProvider()) return texts;
        for (const auto& item : *list->DataProvider()) {
            if (const auto* msg = item.As<Assets::Script::Module::DebugConsole::DebugConsoleMsg>()) {
                texts.push_back(msg->msg.substr(msg->msg.find(' ') + 1));
            }
        }
        return texts;
    }

    static engine::testing::HarnessOptions Portrait() {
        engine::testing::HarnessOptions options;
        options.facts.screenWidth = 720;
        options.facts.screenHeight = 1440;
        return options;
    }

    // The design size, as the game's canvas scaler makes it.
    engine::testing::Harness h{Portrait()};
    restest::Ticker* host = nullptr;
    DebugConsole* console = nullptr;
    DebugConsoleView* view = nullptr;
};

}  // namespace viewtest
