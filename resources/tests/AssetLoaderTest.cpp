/*
 * Exercises the asset loader end to end, from a request by name to the release of what it loaded.
 * A typical test writes small bundles to disk, asks AssetLoader for one, runs frames until loading
 * is idle, then checks what the callback stored in a local. Reference counts and unloading are
 * read through ResPool, and requests still in flight through MassLoader. Both keep static state,
 * as do SystemConfig and the LoaderVo pool, so a test that changes it can affect the next one.
 * Bundles have to be written before they are requested, and nothing asynchronous arrives until
 * frames are run.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "LoaderWorld.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/HttpServer.h"
#include "engine/testing/TestImages.h"
#include "resources/Loader/AssetLoader.h"
#include "resources/Loader/AssetLoaderUtil.h"
#include "resources/Loader/Base/Items/LoaderEditor.h"

namespace {

namespace fs = std::filesystem;
using Qy::Loader::AssetLoader;
using Qy::Loader::AssetLoaderUtil;
using Qy::Loader::AssetVo;
using Qy::Loader::LoaderVo;
using Qy::Loader::LoadType;
using Qy::Loader::MassLoader;
using Qy::Loader::ResPool;
using restest::LoaderWorld;
using Handle = std::shared_ptr<AssetVo>;
using Json = nlohmann::ordered_json;
using Strings = std::vector<std::string>;

// A UI part showing a picture of another bundle.
class IconHolder : public engine::Component {
public:
    // Does not keep the texture alive by itself: a Ref turns false once its object is gone, which
    // the prototype test below relies on. A check of this field after a sweep therefore tells
    // whether something else still holds the texture.
    engine::Ref<engine::Texture2D> icon;
};

// The type name and the field name are the strings WritePanel puts in its JSON. If either side
// changes alone, the template can no longer be matched to this class and the holder checks fail.
void RegisterTypes() {
    engine::reflect::Registry::Global().Class<IconHolder, engine::Component>("ResTest.IconHolder").Field(
        "icon", &IconHolder::icon);
}

// Adds the component registration and the two-bundle panel setup to LoaderWorld, which supplies
// the file writing, frame stepping and log queries used below.
class Loading : public LoaderWorld {
protected:
    // Runs before every test of this fixture, so the same registration is repeated many times in
    // one process and has to tolerate that. The base goes first because it prepares the world the
    // tests run in.
    void SetUp() override {
        LoaderWorld::SetUp();
        RegisterTypes();
    }

    // "UI/Shop/Templates/Panel" showing "common.ab#Icon".
    void WritePanel() {
        // The icon value is a cross-bundle reference, bundle name before the # and asset name
        // after it. It resolves to the texture that is written into common.ab below.
        const Json panel = {{"name", "Panel"},
                            {"components", Json::array({{{"type", "ResTest.IconHolder"},
                                                         {"fields", {{"icon", "common.ab#Icon"}}}}})}};
        Write(engine::testing::BundleFixture("ui/shop/templates/panel.ab").AddTemplate("Panel", panel));
        Write(engine::testing::BundleFixture("common.ab").AddTexture("Icon",
                                                                     engine::testing::EncodePng(1, 1, {9, 8, 7, 6})));
        // Declares that the panel bundle needs common.ab. This is what makes a request for the
        // panel alone open common.ab as well, and open it first. Both keys are the lower-case
        // bundle names, not the mixed-case path a caller passes.
        LoadManifest({{"ui/shop/templates/panel.ab", {"common.ab"}}, {"common.ab", {}}});
    }
};

// Follows the counts through a whole life. One getInstance puts both the panel and its dependency
// at 1, the first onRelease brings both to 0, and the second must not push them to -1.
TEST_F(Loading, ATemplateComesBackInstantiatedWithItsDependenciesCountedThenSwept) {
    WritePanel();
    std::shared_ptr<ItemVo> item;
    // The callback writes to a local by reference, so the local has to outlive the load.
    // RunUntilIdle finishes the load before the test reads it.
    AssetLoader::VeskUILoaderTemplate("UI/Shop/Templates/Panel",
                                      [&item](const std::shared_ptr<ItemVo>& got) { item = got; });
    RunUntilIdle();
    ASSERT_TRUE(item);
    EXPECT_EQ(Opened(), (Strings{"common.ab", "ui/shop/templates/panel.ab"}));
    EXPECT_EQ(item->resName, "ui/shop/templates/panel.ab");
    // EqualUrl takes the path as it was requested, while resName holds the resolved form: lower
    // case with .ab appended.
    EXPECT_TRUE(item->EqualUrl("UI/Shop/Templates/Panel"));

    engine::GameObject* panel = item->getInstance();
    ASSERT_TRUE(panel);
    auto* holder = panel->GetComponent<IconHolder>();
    ASSERT_TRUE(holder && holder->icon);
    EXPECT_EQ(holder->icon->GetPixel32(0, 0), (engine::Color32{9, 8, 7, 6}));
    // These shared handles keep both records readable after the pool has dropped them, so RefCount
    // and IsNil can still be checked once the sweep is over.
    const Handle panelVo = ResPool::GetAsset("ui/shop/templates/panel.ab");
    const Handle common = ResPool::GetAsset("common.ab");
    EXPECT_EQ(panelVo->RefCount(), 1);
    EXPECT_EQ(common->RefCount(), 1);

    item->onRelease();
    item->onRelease();  // nothing more to give back
    EXPECT_EQ(panelVo->RefCount(), 0);
    EXPECT_EQ(common->RefCount(), 0);
    EXPECT_TRUE(panelVo->IsNil());   // instantiated: its file closes at once
    EXPECT_FALSE(common->IsNil());   // the dependency waits for the sweep
    const float released = Now();

    // Waits for the pool to be empty, which needs both entries gone: the panel, whose file is
    // already closed, and common.ab, which is still open at this point.
    ASSERT_TRUE(
        h.RunUntil([] { return ResPool::GetAssetVoCount() == 0; }, 2000, engine::testing::kWallClockCap, 0.25f));
    // The sweep may not come early: on the loader's clock at least 5.0 has to pass between the
    // release and the last sweep time.
    EXPECT_GE(ResPool::lastTime - released, 5.0f);
    EXPECT_TRUE(common->IsNil());
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    ResPool::ForceGC();
    h.Step(1.0f / 60, 3);
    EXPECT_TRUE(holder->icon);  // still shown: the scene holds it
}

// The toolkit reads a template's components off its main object before copying it: that object is the template's
// prototype, outside the scene, and goes when the template does.
TEST_F(Loading, ATemplatesMainObjectIsItsPrototype) {
    WritePanel();
    std::shared_ptr<ItemVo> item;
    AssetLoader::VeskUILoaderTemplate("UI/Shop/Templates/Panel",
                                      [&item](const std::shared_ptr<ItemVo>& got) { item = got; });
    RunUntilIdle();
    ASSERT_TRUE(item);
    // getObject yields the prototype itself, not a copy, and takes a reference. The repeated call
    // two lines down returns the same pointer but counts again, hence the 2.
    auto* prototype = dynamic_cast<engine::GameObject*>(item->getObject());
    ASSERT_TRUE(prototype);
    EXPECT_EQ(item->getObject(), prototype);
    EXPECT_EQ(ResPool::GetAsset(item->resName)->RefCount(), 2);  // one per call
    EXPECT_EQ(prototype->Name(), "Panel");
    EXPECT_FALSE(prototype->InScene());
    EXPECT_FALSE(prototype->ActiveInHierarchy());
    auto* holder = prototype->GetComponent<IconHolder>();
    ASSERT_TRUE(holder && holder->icon);
    EXPECT_EQ(holder->icon->GetPixel32(0, 0), (engine::Color32{9, 8, 7, 6}));

    engine::GameObject* panel = item->getInstance();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Name(), "Panel(Clone)");
    EXPECT_TRUE(panel->ActiveInHierarchy());
    // The copy shares the prototype's texture instead of getting its own, so both components point
    // to one object.
    EXPECT_EQ(panel->GetComponent<IconHolder>()->icon, holder->icon);

    // A Ref only observes, so holding this one does not prolong the prototype's life. It is needed
    // because the raw pointer could not be tested once the object is destroyed.
    const engine::Ref<engine::GameObject> kept(prototype);
    // Three releases match three references: two from getObject and one from getInstance. With one
    // fewer the count would stay at 1 and the pool would not empty.
    for (int i = 0; i < 3; ++i) item->onRelease();
    ASSERT_TRUE(
        h.RunUntil([] { return ResPool::GetAssetVoCount() == 0; }, 2000, engine::testing::kWallClockCap, 0.25f));
    ResPool::ForceGC();
    h.Step(1.0f / 60, 3);
    EXPECT_FALSE(kept);                                    // the template went unused, and its prototype with it
    EXPECT_TRUE(panel->GetComponent<IconHolder>()->icon);  // the copy still shows the icon
}

// Bundles written before the index was stored (its entry deflated) load through the loader with the same assets,
// byte for byte, as the same bundle written now; the index of a bundle written now is stored.
TEST_F(Loading, BundlesWithADeflatedIndexLoadTheSameAssets) {
    const Json tree = {{"name", "Panel"}};
    // Gives both bundles identical contents, so that the way the index is stored is the one thing
    // that differs between them apart from the name.
    const auto fill = [&](engine::testing::BundleFixture bundle) {
        return bundle.AddText("Motto", std::string(300, 'm'))
            .AddTexture("Icon", engine::testing::EncodePng(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}))
            .AddTemplate("Panel", tree)
            .AddScene("Main", {{"roots", Json::array({tree})}});
    };
    struct Case {
        std::string bundle;
        bool deflated;
    };
    const std::vector<Case> cases = {{"ui/old/panel.ab", true}, {"ui/new/panel.ab", false}};
    std::vector<std::vector<std::string>> contents;
    for (const Case& c : cases) {
        engine::testing::BundleFixture bundle(c.bundle);
        if (c.deflated) bundle.DeflateIndex();
        // Write returns the path of the finished file, which is opened directly below to look at
        // how the index entry is stored before the loader reads it.
        const std::string path = Write(fill(std::move(bundle)));

        int code = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
        ASSERT_TRUE(archive) << c.bundle;
        zip_stat_t stat;
        // Checks the premise of the test. If DeflateIndex had no effect, both cases would load the
        // same kind of file and the comparison at the end would prove nothing.
        ASSERT_EQ(zip_stat(archive, "bundle.json", 0, &stat), 0);
        EXPECT_EQ(stat.comp_method, c.deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE) << c.bundle;
        // Closes the archive without writing anything back, so the loader gets the file exactly as
        // the fixture made it.
        zip_discard(archive);

        Handle got;
        AssetLoader::LoadAsset(c.bundle, [&got](const Handle& vo) { got = vo; });
        RunUntilIdle();
        ASSERT_TRUE(got && got->Bundle()) << c.bundle;
        const std::shared_ptr<engine::AssetBundle>& loaded = got->Bundle();
        // Collects everything observable in a fixed order: asset names, scene, text, icon,
        // instance name. The literal list at the end has to follow the same order.
        std::vector<std::string> seen = loaded->GetAllAssetNames();
        seen.push_back(loaded->GetAllScenePaths().at(0));
        // Asked for in lower case though stored as Motto, and the icon below in upper case: lookup
        // by name ignores case for both kinds of index.
        const auto text = loaded->LoadAsset<engine::TextAsset>("motto");
        ASSERT_TRUE(text) << c.bundle;
        seen.push_back(text->Text());
        const auto icon = loaded->LoadAsset<engine::Texture2D>("ICON");
        ASSERT_TRUE(icon) << c.bundle;
        // The image is two RGBA pixels, 1 2 3 4 and 5 6 7 8. Pixel (1, 0) is the second one, so
        // its red is 5 and the entry reads "2x1 5".
        seen.push_back(std::to_string(icon->Width()) + "x" + std::to_string(icon->Height()) + " " +
                       std::to_string(icon->GetPixel32(1, 0).r));
        const auto panel = loaded->LoadAsset<engine::GameObjectTemplate>("Panel");
        ASSERT_TRUE(panel) << c.bundle;
        engine::GameObject* made = panel->Instantiate();
        ASSERT_TRUE(made);
        seen.push_back(made->Name());
        contents.push_back(seen);
    }
    EXPECT_EQ(contents[0], contents[1]);
    // Comparing with literals as well catches a fault that would spoil both bundles in the same
    // way and leave them equal.
    EXPECT_EQ(contents[0], (Strings{"Motto", "Icon", "Panel", "Main", std::string(300, 'm'), "2x1 5", "Panel(Clone)"}));
}

TEST_F(Loading, TypedLoadsBuildTheirBundleNames) {
    struct Case {
        std::function<void(AssetLoader::CallBack)> load;
        std::string bundle;
        LoadType type;
    };
    const std::vector<Case> cases = {
        {[](auto cb) { AssetLoader::LoadMap("Maps/M1", cb); }, "maps/m1.ab", LoadType::DEFAULT},
        {[](auto cb) { AssetLoader::LoadShader("Shaders/Shader", cb); }, "shaders/shader.ab", LoadType::KEEP},
        {[](auto cb) { AssetLoader::LoadUITemplate("UI/A/Templates/B", cb); }, "ui/a/templates/b.ab",
         LoadType::DEFAULT},
        {[](auto cb) { AssetLoader::LoadSkeleton("units/skel", cb); }, "units/skel.ab", LoadType::DEFAULT},
        {[](auto cb) { AssetLoader::LoadUITexture("bg_login", cb); }, "ui/textures/bg_login.ab", LoadType::DEFAULT},
        {[](auto cb) { AssetLoader::LoadUITexture("item.1001", cb); }, "ui/textures/icon/item/1001.ab",
         LoadType::DEFAULT},
        {[](auto cb) { AssetLoader::LoadEffect("Fire", cb); }, "effects/templates/fire.ab", LoadType::DEFAULT},
        {[](auto cb) { AssetLoader::LoadUnit("Hero", cb); }, "units/templates/hero.ab", LoadType::DEFAULT},
        {[](auto cb) { AssetLoader::LoadAudio("Bgm", cb); }, "audio/bgm.ab", LoadType::DEFAULT},
    };
    for (const Case& c : cases) {
        WriteText(c.bundle);
        Handle got;
        c.load([&got](const Handle& vo) { got = vo; });
        RunUntilIdle();
        ASSERT_TRUE(got) << c.bundle;
        EXPECT_EQ(got->url, c.bundle);
        // Shaders are the one kind in the table expected to be KEEP; the other loads use DEFAULT.
        EXPECT_EQ(got->GetLoadType(), c.type) << c.bundle;
    }
    const size_t opened = Opened().size();
    // An empty name and "0" both mean nothing to load. They must neither open a bundle nor leave a
    // request active, which is why the count of opened bundles is taken beforehand.
    for (const char* ignored : {"", "0"}) {
        AssetLoader::LoadEffect(ignored, nullptr);
        AssetLoader::LoadAsset(ignored, nullptr);
    }
    EXPECT_EQ(Opened().size(), opened);
    EXPECT_FALSE(MassLoader::HasActiveLoads());
}

TEST(AssetLoaderUtil, BuildsEachKindsPath) {
    EXPECT_EQ(AssetLoaderUtil::GetAbNameUI("Shop.Panel"), "UI/Shop/Templates/Panel");
    // The name is split at its dot into folder and panel, as in Shop.Panel above. Without a dot
    // there is no second part, and that raises an exception instead of producing a half-built
    // path.
    EXPECT_THROW(AssetLoaderUtil::GetAbNameUI("Panel"), Qy::IndexOutOfRangeException);
    EXPECT_EQ(AssetLoaderUtil::GetConfigName("item", 3), "config/item/3");
    EXPECT_EQ(AssetLoaderUtil::GetUITextureAbName("bg_login"), "UI/Textures/bg_login");
    EXPECT_EQ(AssetLoaderUtil::GetUITextureAbName("item.1001"), "UI/Textures/Icon/item/1001");
    EXPECT_EQ(AssetLoaderUtil::GetAbNameMapQym(12), "Masp/Qym/12");
    EXPECT_EQ(AssetLoaderUtil::GetAbNameMapPlane("p"), "Maps/Template/p");
    EXPECT_EQ(AssetLoaderUtil::GetResTypeByAbName("audio/x"), Qy::Loader::ResType::UI);
}

TEST_F(Loading, AListReportsProgressAndCompletesOnce) {
    int completed = 0;
    // An empty list completes inside the call: no frame runs before the check. It also accepts a
    // null progress callback.
    AssetLoader::LoadAssetList({}, LoadType::DEFAULT, [&] { ++completed; }, nullptr);
    EXPECT_EQ(completed, 1);

    WriteText("ui/one.ab");
    std::vector<std::string> events;
    AssetLoader::LoadAssetList(
        {"ui/one"}, LoadType::DEFAULT, [&] { events.push_back("complete"); },
        [&](int32_t done, int32_t total) { events.push_back(std::to_string(done) + "/" + std::to_string(total)); });
    RunUntilIdle();
    // Progress for the last entry is reported before completion, so a caller may rely on having
    // seen n/n when the completion callback runs.
    EXPECT_EQ(events, (Strings{"1/1", "complete"}));

    WriteText("ui/two.ab");
    events.clear();
    AssetLoader::LoadAssetList(
        {"ui/one", "", "ui/two"}, LoadType::DEFAULT, [&] { events.push_back("complete"); },
        [&](int32_t done, int32_t total) { events.push_back(std::to_string(done) + "/" + std::to_string(total)); });
    RunUntilIdle();
    // ui/one is pooled and done within the call; the empty name is logged and counted.
    EXPECT_EQ(events, (Strings{"1/3", "2/3", "3/3", "complete"}));
    EXPECT_TRUE(Logged(engine::LogType::Error, "资源名字为空字符串"));
}

// A file that is there but no bundle.
void WriteCorrupt(const fs::path& path) {
    fs::create_directories(path.parent_path());
    // Starts with the signature of a zip entry, so the file looks like an archive at first sight,
    // but no valid archive follows. The space after the last escape also ends it, keeping the text
    // out of the hex digits.
    std::ofstream(path, std::ios::binary) << "PK\x03\x04 not a bundle";
}

// A failed open must not stall a list. It advances the progress like a success, is passed to the
// error callback under its bundle name, and is kept out of the pool.
TEST_F(Loading, ABundleThatDoesNotOpenCountsAsDoneOnceAndTheListCompletes) {
    struct Case {
        std::string what;
        Strings names;
        Strings failed;
    };
    const std::vector<Case> cases = {
        {"missing", {"ui/good", "ui/missing"}, {"ui/missing.ab"}},
        {"corrupt", {"ui/corrupt", "ui/good"}, {"ui/corrupt.ab"}},
        // The second request of a name joins the first one's open: both are served by its end.
        {"a bad name twice", {"ui/missing", "ui/good", "ui/missing"}, {"ui/missing.ab", "ui/missing.ab"}},
        {"a good name twice", {"ui/good", "ui/corrupt", "ui/good"}, {"ui/corrupt.ab"}},
    };
    WriteText("ui/good.ab", "good text");
    WriteCorrupt(PackOut() / "ui/corrupt.ab");
    engine::AssetBundle::SetAsyncFrames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty pool and console. Otherwise ui/good, loaded with KEEP,
        // would already be pooled in the next case, and an error logged by an earlier case would
        // satisfy the log check.
        ResPool::Reset();
        h.Console().Clear();
        Strings events, failed;
        AssetLoader::LoadAssetList(
            c.names, LoadType::KEEP, [&] { events.push_back("complete"); },
            [&](int32_t done, int32_t total) { events.push_back(std::to_string(done) + "/" + std::to_string(total)); },
            Qy::Loader::Priority::UI, [&](const std::string& name) { failed.push_back(name); });
        RunUntilIdle();
        // Extra frames after idle give a late second report the chance to show up as a surplus
        // event.
        h.Step(1.0f / 60, 3);
        // Progress depends on the number of names alone, not on which of them fail or repeat:
        // three names give 1/3, 2/3, 3/3, complete.
        Strings expected;
        for (size_t i = 1; i <= c.names.size(); ++i) {
            expected.push_back(std::to_string(i) + "/" + std::to_string(c.names.size()));
        }
        expected.push_back("complete");
        EXPECT_EQ(events, expected);
        // The error callback fires per request, not per file: the missing bundle asked for twice
        // is listed twice although both requests share one open.
        EXPECT_EQ(failed, c.failed);
        for (const std::string& name : c.failed) {
            EXPECT_TRUE(Logged(engine::LogType::Error, "asset list: " + name + " did not load, counted as done"));
            EXPECT_FALSE(Pooled(name));
        }
        // The failure beside it must not harm the good bundle, so its content is read back and not
        // just its presence.
        const Handle good = ResPool::GetAsset("ui/good.ab");
        ASSERT_TRUE(good);
        auto text = std::dynamic_pointer_cast<engine::TextAsset>(good->GetMainObject());
        ASSERT_TRUE(text);
        EXPECT_EQ(text->Text(), "good text");
        // A failed open also has to leave the table of requests in flight. An entry left behind
        // would make a later request for that name join an open that has already ended.
        EXPECT_TRUE(MassLoader::inloadDict.empty());
    }
}

// The bundle loader, reporting each failed open twice.
struct EchoingLoader : Qy::Loader::ILoader {
    // Successes pass through unchanged; the error callback alone is wrapped. It is captured by
    // value because the failure may be reported after this call has returned.
    void Load(const std::shared_ptr<LoaderVo>& loaderVo, Complete callBack, Error loadError) override {
        real.Load(loaderVo, std::move(callBack), [loadError](const std::shared_ptr<LoaderVo>& failed) {
            loadError(failed);
            loadError(failed);
        });
    }
    // Does the actual loading. As a member it lives as long as the wrapper that MassLoader holds.
    Qy::Loader::LoaderAb real;
};

TEST_F(Loading, AFailureReportedTwiceIsServedOnce) {
    // Has to be installed before the first request, so that the failing open goes through the
    // wrapper.
    MassLoader::loader = std::make_shared<EchoingLoader>();
    WriteText("ui/good.ab");
    Strings events;
    int errors = 0;
    AssetLoader::LoadAssetList(
        {"ui/missing", "ui/good"}, LoadType::DEFAULT, [&] { events.push_back("complete"); },
        [&](int32_t done, int32_t total) { events.push_back(std::to_string(done) + "/" + std::to_string(total)); },
        Qy::Loader::Priority::UI, [&](const std::string&) { ++errors; });
    RunUntilIdle();
    EXPECT_EQ(events, (Strings{"1/2", "2/2", "complete"}));
    // Without protection the echo would count ui/missing twice: progress would reach 2/2 before
    // ui/good was done and this callback would run twice.
    EXPECT_EQ(errors, 1);
    // The served record went back to the pool once: two later requests never share one.
    std::set<LoaderVo*> spare;
    // Keeps every drained record alive while addresses are compared. If one were freed, a new
    // record could reuse its address and look like a duplicate.
    std::vector<std::shared_ptr<LoaderVo>> taken;
    // Drains the pool completely. A record that had been returned twice would come out twice, and
    // the second insert into the set would fail.
    while (LoaderVo::pool.Count() > 0) {
        taken.push_back(LoaderVo::pool.Get());
        EXPECT_TRUE(spare.insert(taken.back().get()).second);
    }
    // The pool is static, so the records go back for whichever test runs next.
    for (const auto& vo : taken) LoaderVo::pool.Release(vo);
}

TEST_F(Loading, UITexturesReachTheToolkitAsItemHandles) {
    Write(engine::testing::BundleFixture("ui/textures/icon/item/1001.ab")
              .AddTexture("1001", engine::testing::EncodePng(2, 1, {1, 2, 3, 4})));
    std::shared_ptr<ItemVo> item;
    AssetLoader::VeskUILoaderUITexture("item.1001", [&item](const std::shared_ptr<ItemVo>& got) { item = got; });
    RunUntilIdle();
    ASSERT_TRUE(item);
    // Compares with the path built from item.1001, before it is lowered into a bundle name. The
    // neighbouring number 1002 shows that the whole path counts.
    EXPECT_TRUE(item->EqualUrl(AssetLoaderUtil::GetUITextureAbName("item.1001")));
    EXPECT_FALSE(item->EqualUrl("UI/Textures/Icon/item/1002"));
    auto* texture = dynamic_cast<engine::Texture2D*>(item->getObject());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 2);
    const Handle vo = ResPool::GetAsset(item->resName);
    EXPECT_EQ(vo->RefCount(), 1);
    item->onRelease();
    // A count of 0 does not close the file here, in contrast to the panel test, where the bundle
    // had been instantiated and closed on release.
    EXPECT_EQ(vo->RefCount(), 0);
    EXPECT_FALSE(vo->IsNil());  // not instantiated: the file stays until the sweep
}

TEST_F(Loading, ShadersComeFromTheEngineThenTheShaderBundle) {
    // Must come before the shader bundle is loaded: with neither the engine nor a bundle to supply
    // the shader, the result is null and a warning is logged.
    EXPECT_FALSE(AssetLoader::VeskUILoadShader("UI/Glow"));
    EXPECT_TRUE(Logged(engine::LogType::Warning, "注意：没有预加载shader.ab"));

    Write(engine::testing::BundleFixture("shaders/shader.ab")
              .AddShader("Glow", {{"name", "UI/Glow"}, {"properties", Json::array()}}));
    Handle vo;
    AssetLoader::LoadShader("shaders/shader", [&vo](const Handle& got) { vo = got; });
    RunUntilIdle();
    ASSERT_TRUE(vo);
    // The lookup goes by the shader's own name, UI/Glow, and not by the asset name Glow it has in
    // the bundle.
    auto glow = AssetLoader::VeskUILoadShader("UI/Glow");
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->Name(), "UI/Glow");
    EXPECT_EQ(AssetLoader::VeskUILoadShader("UI/Glow"), glow);  // now live in the engine
    // Taking a shader out of the bundle adds no reference, so callers have nothing to release.
    EXPECT_EQ(vo->RefCount(), 0);
}

// The queue is per handle. Requests a1, a2 and b1 are answered as a1 and b1 in one frame and a2 in
// a later one.
TEST_F(Loading, AsynchronousInstancesAreServedInCallOrderOnePerFrameEnd) {
    Write(engine::testing::BundleFixture("ui/a.ab").AddTemplate("A", {{"name", "A"}}));
    Write(engine::testing::BundleFixture("ui/b.ab").AddTemplate("B", {{"name", "B"}}));
    Handle a, b;
    AssetLoader::LoadUITemplate("ui/a", [&a](const Handle& vo) { a = vo; });
    AssetLoader::LoadUITemplate("ui/b", [&b](const Handle& vo) { b = vo; });
    RunUntilIdle();
    ASSERT_TRUE(a && b);

    struct Served {
        std::string who;
        int frame;
        engine::GameObject* instance;
    };
    std::vector<Served> served;
    // Builds a callback that carries its own copy of the label and notes the frame it is served
    // in. The vector is shared by reference and outlives the callbacks.
    const auto record = [&](std::string who) {
        return [&served, who](engine::GameObject* go) { served.push_back({who, engine::Time::FrameCount(), go}); };
    };
    a->GetInstanceAsync(record("a1"));
    a->GetInstanceAsync(record("a2"));
    b->GetInstanceAsync(record("b1"));
    ASSERT_TRUE(h.RunUntil([&] { return served.size() == 3; }));
    ASSERT_EQ(served.size(), 3u);
    EXPECT_EQ(served[0].who, "a1");
    EXPECT_EQ(served[1].who, "b1");  // another handle is served beside the first
    EXPECT_EQ(served[0].frame, served[1].frame);
    EXPECT_EQ(served[2].who, "a2");
    EXPECT_GT(served[2].frame, served[0].frame);
    for (const Served& s : served) ASSERT_TRUE(s.instance) << s.who;
    EXPECT_EQ(served[0].instance->Name(), "A(Clone)");
    EXPECT_NE(served[0].instance, served[2].instance);
    // Every instance handed out takes one reference, so the two for a and the one for b are
    // counted separately.
    EXPECT_EQ(a->RefCount(), 2);
    EXPECT_EQ(b->RefCount(), 1);
    EXPECT_FALSE(a->isGettingInsAsyn);

    // After an unload a request is answered at once, with null and an error in the log. No frame
    // runs before the check, so the caller is not left waiting.
    a->Unload(false);
    a->GetInstanceAsync(record("late"));
    EXPECT_EQ(served.back().who, "late");
    EXPECT_FALSE(served.back().instance);
    EXPECT_TRUE(Logged(engine::LogType::Error, "Failed to load AssetBundle!"));
}

TEST_F(Loading, AsynchronousAssetLoadsIndexWhatTheyFind) {
    Write(engine::testing::BundleFixture("ui/a.ab").AddText("A", "main").AddText("Extra", "more"));
    Handle vo;
    AssetLoader::LoadAsset("ui/a", [&vo](const Handle& got) { vo = got; });
    RunUntilIdle();
    ASSERT_TRUE(vo);
    std::vector<std::shared_ptr<engine::Asset>> got;
    vo->LoadAssetAsync("extra", [&got](const std::shared_ptr<engine::Asset>& asset) { got.push_back(asset); });
    vo->LoadAssetAsync("missing", [&got](const std::shared_ptr<engine::Asset>& asset) { got.push_back(asset); });
    // The first load of an asset does not call back inside the call, even though its bundle is
    // already open.
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(h.RunUntil([&] { return got.size() == 2; }));
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0]->Name(), "Extra");
    // A name that is not in the bundle still gets its callback, with null, so callers have to test
    // the asset they receive.
    EXPECT_FALSE(got[1]);
    vo->LoadAssetAsync("EXTRA", [&got](const std::shared_ptr<engine::Asset>& asset) { got.push_back(asset); });
    ASSERT_EQ(got.size(), 3u);  // indexed: at once
    EXPECT_EQ(got[2], got[0]);

    std::shared_ptr<engine::TextAsset> main;
    vo->GetMainObjectAsync<engine::TextAsset>([&main](std::shared_ptr<engine::TextAsset> t) { main = std::move(t); });
    ASSERT_TRUE(h.RunUntil([&] { return main != nullptr; }));
    EXPECT_EQ(main->Text(), "main");
    // Three loads by name and one of the main object leave a single reference, so loading by name
    // does not add one per call.
    EXPECT_EQ(vo->RefCount(), 1);
}

TEST_F(Loading, ASceneLoadsAdditivelyAndItsHandlerStays) {
    Write(engine::testing::BundleFixture("scenes/town.ab").AddScene("Town", {{"roots", Json::array({{{"name", "Gate"}}})}}));
    Handle vo;
    AssetLoader::LoadAsset("scenes/town", [&vo](const Handle& got) { vo = got; });
    RunUntilIdle();
    ASSERT_TRUE(vo);
    int called = 0;
    // The callback serves as a signal that the scene is there; the object passed to it is null.
    // The bundle holding the scene has been loaded before this call.
    AssetLoader::LoadScene("Town", [&called](engine::Object* object) {
        EXPECT_EQ(object, nullptr);
        ++called;
    });
    h.Step();
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(engine::GameObject::Find("Gate"));
    EXPECT_TRUE(Logged(engine::LogType::Log, "OnSceneLoaded: Town"));

    std::vector<std::string> seen;
    AssetLoader::SetSceneHandle([&seen](const engine::Scene& scene) { seen.push_back(scene.name); });
    engine::SceneManager::LoadScene("Town", engine::LoadSceneMode::Additive);
    engine::SceneManager::LoadScene("Town", engine::LoadSceneMode::Additive);
    // Both loads reach the handler before any frame is stepped, and it is not used up by the first
    // one.
    EXPECT_EQ(seen, (Strings{"Town", "Town"}));
    // The callback given to LoadScene belonged to that one load and is not run for the later ones.
    EXPECT_EQ(called, 1);
}

TEST_F(Loading, LooseDebugTexturesFollowThePathRule) {
    const fs::path root = PackOut().parent_path() / "textures";
    Qy::SystemConfig::ExtTexResPath = root.string();
    // Creates the folders and the file. Without bytes the file is empty, which is enough for the
    // path checks, as they depend on names and not on content.
    const auto touch = [&](const std::string& relative, const std::vector<uint8_t>& bytes = {}) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               static_cast<std::streamsize>(bytes.size()));
    };
    touch("UI/Textures/bg.jpg");
    touch("UI/Textures/Icon/Item/Item_Jianti/7.png");
    touch("UI/Textures/Icon/entry/Icon_Jianti/3.jpg");
    touch("UI/Textures/Texture_Jianti/splash.png");
    // Passes both the full path without extension and the short name.
    const auto path = [&](const std::string& res) {
        return AssetLoader::GetUITexturePath((root / AssetLoaderUtil::GetUITextureAbName(res)).string(), res);
    };
    const std::string r = root.string();
    EXPECT_EQ(path("bg"), r + "/UI/Textures/bg.jpg");
    // The file on disk sits under Item with a capital, so on a case-sensitive file system the
    // lower-case request finds nothing and gets a path ending in .jpg that does not exist. The
    // next line asks with matching case and gets the .png.
    EXPECT_EQ(path("item.7"), r + "/UI/Textures/Icon/item/item_Jianti/7.jpg");  // folders by the first part as given
    EXPECT_EQ(path("Item.7"), r + "/UI/Textures/Icon/Item/Item_Jianti/7.png");
    // For entry the subfolder is Icon_Jianti, not one named after the first part as with item.
    EXPECT_EQ(path("entry.3"), r + "/UI/Textures/Icon/entry/Icon_Jianti/3.jpg");
    EXPECT_EQ(path("splash"), r + "/UI/Textures/Texture_Jianti/splash.png");
    EXPECT_THROW(AssetLoader::GetUITexturePath(r + "/bad|name", "x"), Qy::ArgumentException);

    // This one is a real image because the debug loader decodes it, unlike the empty files above.
    touch("UI/Textures/logo.png", engine::testing::EncodePng(3, 2, {5, 5, 5, 255}));
    std::shared_ptr<ItemVo> item;
    AssetLoader::LoadUITexturePcDebug("logo", [&item](const std::shared_ptr<ItemVo>& got) { item = got; });
    ASSERT_TRUE(h.RunUntil([&] { return item != nullptr; }));
    auto* texture = dynamic_cast<engine::Texture2D*>(item->getObject());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(item->resName, r + "/UI/Textures/logo.png");
    // A texture cannot be instantiated, so the function is left empty; callers must test it before
    // calling. onRelease is set all the same.
    EXPECT_FALSE(item->getInstance);
    item->onRelease();

    bool called = false;
    AssetLoader::LoadUITexturePcDebug("absent", [&called](const std::shared_ptr<ItemVo>&) { called = true; });
    // A failed load shows itself in the log alone. The test waits for that message, since the
    // callback does not run and there would be nothing else to wait for.
    ASSERT_TRUE(h.RunUntil([&] { return Logged(engine::LogType::Error, "Texture 加载失败："); }));
    EXPECT_FALSE(called);
}

TEST_F(Loading, HeadImagesAreDownloadedIntoTextures) {
    engine::testing::HttpServer server;
    server.ServeBytes("/head.png", engine::testing::EncodePng(4, 4, {1, 1, 1, 255}), "image/png");
    const std::string url = server.Url("/head.png");
    std::shared_ptr<engine::Texture2D> got;
    std::string gotUrl;
    AssetLoader::LoadHeadImage(url, [&](const std::string& u, std::shared_ptr<engine::Texture2D> t) {
        gotUrl = u;
        got = std::move(t);
    });
    // The callback gets the address back along with the texture, so a caller can match the answer
    // to its request.
    ASSERT_TRUE(h.PumpUntil([&] { return got != nullptr; }));
    EXPECT_EQ(gotUrl, url);
    EXPECT_EQ(got->Width(), 4);

    // A missing image, and a file address: an image address comes from outside, so it never reads
    // the filesystem.
    const fs::path file = PackOut().parent_path() / "head.png";
    {
        // A valid image is written here, so the file address is turned down for what it is and not
        // because its content could not be decoded.
        const auto png = engine::testing::EncodePng(4, 4, {1, 1, 1, 255});
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                    static_cast<std::streamsize>(png.size()));
    }
    for (const std::string& bad : {server.Url("/none.png"), "file://" + file.string()}) {
        bool called = false;
        AssetLoader::LoadHeadImage(bad, [&called](const std::string&, std::shared_ptr<engine::Texture2D>) { called = true; });
        // Both addresses end in the same kind of log message, with the address inside it, so the
        // message of the first cannot satisfy the wait for the second.
        ASSERT_TRUE(h.PumpUntil([&] { return Logged(engine::LogType::Log, "图片url加载失败：" + bad + "/ERROR/"); }));
        EXPECT_FALSE(called);
    }
}

TEST_F(Loading, LooseResourceBuildsOpenNothing) {
    Qy::SystemConfig::IsResFromAB = false;
    MassLoader::loader = nullptr;  // chosen again for this build
    WriteText("ui/a.ab");
    bool completed = false;
    AssetLoader::LoadAsset("UI/A", [&completed](const Handle&) { completed = true; });
    // The request stays in the table under UI/A.ab, whereas bundle builds lower the name to
    // ui/a.ab.
    EXPECT_EQ(MassLoader::inloadDict.count("UI/A.ab"), 1u);  // names keep their case
    h.Step(1.0f / 60, 5);
    EXPECT_FALSE(completed);
    // The last part of the path is dropped and the rest is placed under the pack-out folder, so
    // UI/Shop/x.prefab gives its UI/Shop directory.
    EXPECT_EQ(Qy::Loader::LoaderEditor::GetEditorResDir("UI/Shop/x.prefab"), Qy::SystemConfig::ResPathPackOut + "/UI/Shop");
    EXPECT_EQ(Qy::Loader::LoaderEditor::GetEditerResUrl("UI/A"), "");
    EXPECT_THROW(Qy::Loader::LoaderEditor::GetEditorResDir("UI/<bad>"), Qy::ArgumentException);
    EXPECT_TRUE(Logged(engine::LogType::Error, "UI/<bad>资源路径非法："));
    // The flag is static and would otherwise switch later tests to loose resources. The checks
    // above are all EXPECT, which carry on after a failure, so control gets here; an ASSERT would
    // return first.
    Qy::SystemConfig::IsResFromAB = true;
}

}  // namespace
