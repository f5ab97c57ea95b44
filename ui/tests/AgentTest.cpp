#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Shader.h"
#include "engine/testing/Harness.h"
#include "resources/Loader/AssetLoaderUtil.h"
#include "resources/Loader/Vo/ItemVo.h"
#include "ui/Base/CTabNavigation.h"
#include "ui/Base/VeskUIAgent.h"

namespace {

using Qy::Loader::AssetLoaderUtil;

TEST(TextureName, DottedNamesGoUnderIconWithSlashesPlainNamesUnderTextures) {
    const struct {
        const char* name;
        const char* bundle;
    } cases[] = {
        {"bg_login", "UI/Textures/bg_login"},
        {"item.1001", "UI/Textures/Icon/item/1001"},
        {"a.b.c", "UI/Textures/Icon/a/b/c"},
        {"item.", "UI/Textures/Icon/item/"},
        {"Bg.Login", "UI/Textures/Icon/Bg/Login"},  // the caller's case is kept
        {"", "UI/Textures/"},
    };
    for (const auto& c : cases) EXPECT_EQ(AssetLoaderUtil::GetUITextureAbName(c.name), c.bundle) << c.name;
}

TEST(ItemVoUrl, MatchesIgnoringCaseAndTheBundleSuffix) {
    const struct {
        const char* resName;
        std::string url;
        bool equal;
    } cases[] = {
        {"ui/textures/icon/item/1001.ab", "UI/Textures/Icon/item/1001", true},
        {"ui/textures/icon/item/1001.ab", AssetLoaderUtil::GetUITextureAbName("item.1001"), true},
        {"ui/textures/icon/item/1001.ab", "UI/Textures/Icon/item/1002", false},
        {"ui/textures/icon/item/1001.ab", "UI/Textures/Icon/item/1001.ab", false},
        {"ui/textures/bg_login", "UI/Textures/bg_login", true},
        // Every ".ab" goes, not only the suffix.
        {"ui/a.abc.ab", "ui/ac", true},
    };
    for (const auto& c : cases) {
        ItemVo item;
        item.resName = c.resName;
        EXPECT_EQ(item.EqualUrl(c.url), c.equal) << c.resName << " vs " << c.url;
    }
}

// Each hook's operation without the hook and with it; the observation is text so one table holds all.
struct HookCase {
    const char* name;
    std::function<void(std::vector<std::string>& seen)> install;
    std::function<std::string()> call;
    std::string unset;
    std::string set;
};

void ClearHooks() {
    VeskUIAgent::InitLoadProxy(nullptr, nullptr);
    VeskUIAgent::SetLoadShaderFun(nullptr);
    VeskUIAgent::SetLogInfo(nullptr);
    VeskUIAgent::SetPlaySoundFun(nullptr);
    VeskUIAgent::SetCheckOpenFun(nullptr);
    VeskUIAgent::SetReleaseAtlasFun(nullptr);
    VeskUIAgent::SetDisposeFun(nullptr);
    VeskUIAgent::SetEditorSetDirty(nullptr);
}

class Agent : public ::testing::Test {
protected:
    ~Agent() override { ClearHooks(); }
    engine::testing::Harness h;
};

std::string Join(const std::vector<std::string>& seen) {
    std::string all;
    for (const std::string& s : seen) all += (all.empty() ? "" : ",") + s;
    return all;
}

TEST_F(Agent, EveryOperationIsNeutralWithoutItsHookAndPassesItsArgumentsWithIt) {
    std::vector<std::string> seen;
    // A loader that answers at once with a handle named after the path.
    auto loader = [&seen](const char* kind) {
        return [&seen, kind](const std::string& path, VeskUIAgent::ItemCallBack callBack) {
            seen.push_back(std::string(kind) + ":" + path);
            auto item = std::make_shared<ItemVo>();
            item->resName = path + ".ab";
            callBack(item);
        };
    };
    auto loaded = [&seen](const std::shared_ptr<ItemVo>& item) { seen.push_back("got:" + item->resName); };
    engine::GameObject* tabs = engine::GameObject::Create("tabs");
    auto* tabNav = tabs->AddComponent<CTabNavigation>();
    auto shader = engine::MakeAsset<engine::Shader>("UI/Gray", std::vector<engine::ShaderProperty>{});

    const HookCase cases[] = {
        {"LoadUITexture", [&](auto&) { VeskUIAgent::InitLoadProxy(loader("texture"), nullptr); },
         [&] {
             VeskUIAgent::LoadUITexture("item.1001", loaded);
             return Join(seen);
         },
         "", "texture:item.1001,got:item.1001.ab"},
        {"LoadUITemplate", [&](auto&) { VeskUIAgent::InitLoadProxy(nullptr, loader("template")); },
         [&] {
             VeskUIAgent::LoadUITemplate("UI/Bag/Templates/Bag", loaded);
             return Join(seen);
         },
         "", "template:UI/Bag/Templates/Bag,got:UI/Bag/Templates/Bag.ab"},
        {"LoadShader",
         [&](auto& s) {
             VeskUIAgent::SetLoadShaderFun([&s, shader](const std::string& name) {
                 s.push_back(name);
                 return shader;
             });
         },
         [&] {
             auto found = VeskUIAgent::LoadShader("UI/Gray");
             return Join(seen) + (found ? "|" + found->Name() : "|null");
         },
         "|null", "UI/Gray|UI/Gray"},
        {"Info",
         [&](auto& s) {
             VeskUIAgent::SetLogInfo([&s](const std::string& message, bool writeStack) {
                 s.push_back(message + (writeStack ? "+stack" : ""));
             });
         },
         [&] {
             VeskUIAgent::Info("找不到表情：smile", true);
             return Join(seen);
         },
         "", "找不到表情：smile+stack"},
        {"PlaySound",
         [&](auto& s) { VeskUIAgent::SetPlaySoundFun([&s](const std::string& key) { s.push_back(key); }); },
         [&] {
             VeskUIAgent::PlaySound("audio_ui_normalClick_001");
             return Join(seen);
         },
         "", "audio_ui_normalClick_001"},
        {"CheckOpen",
         [&](auto& s) {
             VeskUIAgent::SetCheckOpenFun([&s, tabNav](const std::string& key, CTabNavigation* nav) {
                 s.push_back(key + (nav == tabNav ? "@tabs" : "@other"));
                 return false;
             });
         },
         [&] { return Join(seen) + (VeskUIAgent::CheckOpen("BagView", tabNav) ? "|open" : "|shut"); }, "|open",
         "BagView@tabs|shut"},
        {"ReleaseAtlas",
         [&](auto& s) {
             VeskUIAgent::SetReleaseAtlasFun(
                 [&s](const std::string& name, bool value) { s.push_back(name + (value ? "=1" : "=0")); });
         },
         [&] {
             VeskUIAgent::ReleaseAtlas("Common", true);
             return Join(seen);
         },
         "", "Common=1"},
        {"Dispose",
         [&](auto& s) {
             VeskUIAgent::SetDisposeFun([&s](engine::Object* obj) { s.push_back(obj ? obj->Name() : "null"); });
         },
         [&] {
             VeskUIAgent::Dispose(tabs);
             return Join(seen);
         },
         "", "tabs"},
        {"EditorSetDirty",
         [&](auto& s) {
             VeskUIAgent::SetEditorSetDirty([&s](engine::Object* target) { s.push_back(target->Name()); });
         },
         [&] {
             VeskUIAgent::EditorSetDirty(tabNav);
             return Join(seen);
         },
         "", "tabs"},
    };
    for (const HookCase& c : cases) {
        seen.clear();
        EXPECT_EQ(c.call(), c.unset) << c.name << " unset";
        seen.clear();
        c.install(seen);
        EXPECT_EQ(c.call(), c.set) << c.name << " set";
        // Leave the next case a world without hooks.
        ClearHooks();
    }
}

// A load asked for before the host installed its loaders is simply dropped: installing them later
// does not replay it.
TEST_F(Agent, ALoadBeforeTheLoadersAreInstalledNeverCallsBack) {
    int calls = 0;
    VeskUIAgent::LoadUITexture("bg_login", [&calls](const std::shared_ptr<ItemVo>&) { ++calls; });
    VeskUIAgent::InitLoadProxy([](const std::string&, VeskUIAgent::ItemCallBack callBack) { callBack(nullptr); },
                               nullptr);
    h.Step(1.0f / 60, 3);
    EXPECT_EQ(calls, 0);
    VeskUIAgent::LoadUITexture("bg_login", [&calls](const std::shared_ptr<ItemVo>&) { ++calls; });
    EXPECT_EQ(calls, 1);
}

}  // namespace
