#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "boot/First/FirstLoading.h"
#include "boot/Loading/CoolingManager.h"
#include "boot/Util/SystemConfig.h"
#include "engine/core/GameObject.h"
#include "engine/java/JavaRegistry.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"

namespace bootscreens {

using json = nlohmann::ordered_json;

inline json Rect(json fields = json::object()) { return {{"type", "engine.RectTransform"}, {"fields", fields}}; }

inline json Node(const std::string& name, json components, json children = json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

inline json TextNode(const std::string& name) {
    return Node(name, {Rect({{"sizeDelta", {400, 40}}}), {{"type", "engine.Text"}, {"fields", {{"fontSize", 20}}}}});
}

// The loading screen as the game ships it, less the elements named in `omit`.
inline json LoadingTemplate(const std::set<std::string>& omit = {}) {
    auto keep = [&](const std::string& name) { return !omit.contains(name); };
    json copyright = json::array();
    for (const char* line : {"TxtOwner", "TxtPublisher", "TxtRegNumber", "TxtApproval", "TxtPublicationNumber"}) {
        if (keep(line)) copyright.push_back(TextNode(line));
    }
    json bar = json::array();
    if (keep("ImageCat"))
        bar.push_back(Node("ImageCat", {Rect({{"sizeDelta", {40, 40}}}), {{"type", "engine.Image"}}}));
    json children = json::array();
    if (keep("Tex_MainBg")) {
        children.push_back(
            Node("Tex_MainBg", {Rect({{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}),
                                {{"type", "engine.RawImage"}}}));
    }
    if (keep("ProBar")) {
        children.push_back(
            Node("ProBar", {Rect({{"sizeDelta", {620, 20}}}), {{"type", "engine.Image"}}, {{"type", "engine.Slider"}}},
                 bar));
    }
    for (const char* text : {"Txt_Version", "Txt_Bottom", "Txt_Process"}) {
        if (keep(text)) children.push_back(TextNode(text));
    }
    if (keep("Copyright")) children.push_back(Node("Copyright", {Rect()}, copyright));
    if (keep("BtnAge")) {
        children.push_back(
            Node("BtnAge", {Rect({{"sizeDelta", {80, 80}}}), {{"type", "engine.Image"}}, {{"type", "engine.Button"}}}));
    }
    return Node("FirstLoading", {Rect(), {{"type", "engine.Canvas"}}}, children);
}

inline json CoolingTemplate(bool withCircle = true) {
    json children = json::array({TextNode("Text")});
    if (withCircle) {
        children.push_back(Node("Image_Circle", {Rect({{"sizeDelta", {64, 64}}}), {{"type", "engine.Image"}}}));
    }
    return Node("CoolingView", {Rect(), {{"type", "engine.Canvas"}}}, children);
}

// A game folder with the templates the case writes, the scene object "UIRoot", a configuration
// read from built-in settings, and the process-wide singletons, scheduler and Java side reset.
struct BootScreenTest : ::testing::Test {
    std::unique_ptr<engine::testing::Harness> h;

    void SetUp() override {
        engine::JavaRegistry::Reset();
        Qy::LoopManager::Dispose();
        h = std::make_unique<engine::testing::Harness>();
        using Assets::Plugins::Scripts::Comlib::GLog;
        GLog::SetLogLevel(Assets::Plugins::Scripts::Comlib::LogShowType::Editor,
                          Assets::Plugins::Scripts::Comlib::LogLevel::All);
        Qy::SystemConfig::Init(json{
            {"AppVersion", "3"},
            {"ResVersion", "12"},
            {"PatchVersion", "5"},
            {"ChatMuteTime", "60"},
            {"Log", "http://127.0.0.1:1"},
            {"PfNum", "7"},
            {"AgentID", "2"}}.dump());
        uiRoot = engine::GameObject::Create("UIRoot");
        uiRoot->AddComponent<engine::RectTransform>();
    }

    void TearDown() override {
        Qy::FirstLoading::DestroyInstance();
        Qy::CoolingManager::DestroyInstance();
        Qy::LoopManager::Dispose();
        h.reset();
        engine::JavaRegistry::Reset();
    }

    void WriteResource(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = std::filesystem::path(h->GameFolder()) / "Resources" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void WriteLoading(const json& root = LoadingTemplate()) const {
        WriteResource("FirstLoading/Templates/FirstLoading.prefab.json", root.dump());
    }
    void WriteCooling(const json& root = CoolingTemplate()) const {
        WriteResource("FirstLoading/Templates/CoolingView.prefab.json", root.dump());
    }

    // One frame of the client: the entry object ticks the scheduler, then the engine runs.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Qy::LoopManager::Loop();
            h->Step();
        }
    }

    bool ConsoleHas(const std::string& part) const {
        for (const auto& entry : h->Console().Entries()) {
            if (entry.message.find(part) != std::string::npos) return true;
        }
        return false;
    }

    engine::GameObject* uiRoot = nullptr;
};

}  // namespace bootscreens
