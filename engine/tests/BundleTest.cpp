/*
 * Exercises loading, lookup, unloading and failure of asset bundles against a running engine.
 * Fixtures are written to a temporary folder, opened by path and then queried, while `h` advances
 * frames for the asynchronous requests and collects console messages. Loaded bundles are
 * registered globally by name, so a test that opens the same name twice has to unload it first.
 * Bad input is expected to give a null result plus a logged error, and tables of cases clear the
 * console before each attempt so that old messages cannot match. The manifest tests partly skip
 * the bundle and parse JSON text directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "AssetTestSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/testing/TestImages.h"

namespace {

namespace fs = std::filesystem;
using assettest::AssetTest;
using engine::Asset;
using engine::AssetBundle;
using engine::AssetBundleManifest;
using engine::AssetKind;
using engine::LogType;
using engine::Ref;
using engine::TextAsset;
using engine::Texture2D;
using engine::testing::BundleFixture;
using ::testing::ElementsAre;

std::vector<uint8_t> TinyPng() { return engine::testing::EncodePng(1, 1, {10, 20, 30, 255}); }

// The shared sample: two assets in a fixed order, then a scene. Tests rely on "Hello" coming
// before "Icon", on exactly two assets, and on the name ui/a.ab when they look the bundle up.
BundleFixture UiBundle() {
    return BundleFixture("ui/a.ab")
        .AddText("Hello", "hi there")
        .AddTexture("Icon", TinyPng())
        .AddScene("Main", {{"roots", nlohmann::ordered_json::array()}});
}

// A file that cannot be opened gives an empty string instead of an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The temporary stream truncates an existing file and closes at the end of the statement, so the
// path can be loaded right after.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct Bundle : AssetTest {};

TEST_F(Bundle, OpensAsynchronouslyAfterTheConfiguredNumberOfFrames) {
    const std::string path = Write(UiBundle());
    // With 1 the request must finish on the first step, so no frame is advanced before the pending
    // checks. With 3, two frames pass first and the third completes it.
    for (const int32_t frames : {1, 3}) {
        SCOPED_TRACE(frames);
        AssetBundle::SetAsyncFrames(frames);
        auto request = AssetBundle::LoadFromFileAsync(path);
        // A counter rather than a flag, so that a callback fired twice would be noticed.
        int completions = 0;
        request->OnCompleted([&](engine::AsyncOperation&) { ++completions; });
        h.Step(1.0f / 60, frames - 1);
        EXPECT_FALSE(request->IsDone());
        EXPECT_FALSE(request->AssetBundle());
        // A bundle still being opened must not be visible by name yet.
        EXPECT_FALSE(AssetBundle::FindLoaded("ui/a.ab"));
        h.Step();
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(completions, 1);
        ASSERT_TRUE(request->AssetBundle());
        EXPECT_EQ(request->AssetBundle()->Name(), "ui/a.ab");
        EXPECT_EQ(AssetBundle::FindLoaded("UI/A.AB"), request->AssetBundle());
        // Frees the name; otherwise the second round would be refused as a duplicate.
        request->AssetBundle()->Unload(false);
    }
}

TEST_F(Bundle, ListsAndLoadsAssetsByNameIgnoringCase) {
    auto bundle = Load(UiBundle());
    ASSERT_TRUE(bundle);
    EXPECT_THAT(bundle->GetAllAssetNames(), ElementsAre("Hello", "Icon"));
    EXPECT_THAT(bundle->GetAllScenePaths(), ElementsAre("Main"));
    // Holding a scene next to ordinary assets does not make it a scene bundle.
    EXPECT_FALSE(bundle->IsStreamedSceneAssetBundle());
    EXPECT_TRUE(bundle->Contains("hello"));
    EXPECT_TRUE(bundle->Contains("ICON"));
    EXPECT_FALSE(bundle->Contains("Main"));  // scenes are not assets
    EXPECT_FALSE(bundle->Contains("missing"));

    auto text = bundle->LoadAsset<TextAsset>("HELLO");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "hi there");
    EXPECT_EQ(text->Name(), "Hello");
    EXPECT_EQ(text->BundleName(), "ui/a.ab");
    EXPECT_EQ(bundle->LoadAsset("hello"), text);  // one object while it lives
    // The name exists, but as a text asset, so asking for a texture finds nothing.
    EXPECT_FALSE(bundle->LoadAsset("hello", AssetKind::Texture));
    EXPECT_FALSE(bundle->LoadAsset("missing"));
    // Lookups that find nothing, by name or by kind, return null without logging an error.
    EXPECT_EQ(h.Console().Count(LogType::Error), 0u);
}

TEST_F(Bundle, LoadsAllAssetsSynchronouslyAndAsynchronously) {
    auto bundle = Load(UiBundle());
    ASSERT_TRUE(bundle);
    // Holding these pointers keeps the objects alive, so the asynchronous results below can be
    // compared by identity.
    const auto all = bundle->LoadAllAssets();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Kind(), AssetKind::Text);
    EXPECT_EQ(all[1]->Kind(), AssetKind::Texture);
    EXPECT_EQ(bundle->LoadAllAssets(AssetKind::Texture).size(), 1u);

    auto one = bundle->LoadAssetAsync("icon", AssetKind::Texture);
    auto every = bundle->LoadAllAssetsAsync();
    // A request for an unknown name still completes, with a null asset, rather than staying
    // pending.
    auto missing = bundle->LoadAssetAsync("nothing");
    EXPECT_FALSE(one->IsDone());
    // One step finishes the three requests together.
    h.Step();
    ASSERT_TRUE(one->IsDone());
    EXPECT_EQ(one->Asset(), all[1]);
    ASSERT_TRUE(every->IsDone());
    EXPECT_EQ(every->AllAssets(), all);
    ASSERT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Asset());
}

TEST_F(Bundle, UnloadKeepsHandedOutAssetsUnlessAskedToDestroyThem) {
    const std::string path = Write(UiBundle());
    auto bundle = AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(bundle);
    // The reference does not follow ownership: it turns dead on unload even though the shared
    // pointer `bundle` still holds the object.
    const Ref<AssetBundle> bundleRef(bundle.get());
    auto kept = bundle->LoadAsset<TextAsset>("Hello");
    const Ref<TextAsset> keptRef(kept.get());
    bundle->Unload(false);
    EXPECT_FALSE(bundle->IsLoaded());
    EXPECT_TRUE(bundleRef.IsDead());
    EXPECT_FALSE(AssetBundle::FindLoaded("ui/a.ab"));
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(kept->Text(), "hi there");
    // The object outlives its unload, so calling it is allowed, but it returns null and logs an
    // error.
    EXPECT_FALSE(bundle->LoadAsset("Hello"));
    EXPECT_TRUE(Logged(LogType::Error, "has been unloaded"));

    auto again = AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(again);
    auto copy = again->LoadAsset<TextAsset>("Hello");
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, kept);  // a new copy: the first one is no longer the bundle's
    auto texture = again->LoadAsset<Texture2D>("Icon");
    const Ref<Texture2D> textureRef(texture.get());
    // Passing true destroys what this load handed out. The shared pointers still keep the objects
    // in memory, so they can be queried below and answer with empty values: no text, width 0.
    again->Unload(true);
    EXPECT_TRUE(copy->IsDestroyed());
    EXPECT_TRUE(texture->IsDestroyed());
    EXPECT_TRUE(textureRef.IsDead());
    EXPECT_EQ(copy->Text(), "");
    EXPECT_EQ(texture->Width(), 0);
    EXPECT_TRUE(keptRef);  // from the earlier load: not this bundle's to destroy
    EXPECT_EQ(kept->Text(), "hi there");
}

// Uniqueness goes by the bundle's own name and not by its path: copy.ab lies elsewhere but still
// counts as ui/a.ab. Unloading the first one releases the name, after which the copy opens.
TEST_F(Bundle, ASecondBundleOfTheSameNameCannotLoad) {
    const std::string path = Write(UiBundle());
    const fs::path copy = dir.Path() / "copy.ab";
    fs::copy_file(path, copy);
    auto first = AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(first);
    EXPECT_FALSE(AssetBundle::LoadFromFile(path));
    EXPECT_TRUE(Logged(LogType::Error, "another AssetBundle named ui/a.ab is already loaded"));
    EXPECT_FALSE(AssetBundle::LoadFromFile(copy.string()));  // same bundle, another file
    auto request = AssetBundle::LoadFromFileAsync(path);
    // The refusal arrives as a completed request with a null bundle.
    h.Step();
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->AssetBundle());
    EXPECT_THAT(AssetBundle::GetAllLoadedAssetBundles(), ElementsAre(first));

    first->Unload(false);
    EXPECT_TRUE(AssetBundle::LoadFromFile(copy.string()));
}

TEST_F(Bundle, BadFilesFailWithAClearError) {
    // Used as raw material for the truncated case; the bundle itself is never opened here.
    const std::string good = ReadFile(Write(UiBundle()));
    struct Case {
        const char* label;
        // Receives the running test so that the captureless cases can reach its folder and its
        // `Write`.
        std::function<std::string(AssetTest&)> make;  // returns the path to open
        // Part of the expected message, not the whole of it.
        const char* error;
    };
    const Case cases[] = {
        {"missing file", [](AssetTest& t) { return (t.dir.Path() / "none.ab").string(); }, "could not be loaded"},
        {"not a zip",
         [](AssetTest& t) {
             WriteFile(t.dir.Path() / "text.ab", "just some text, not an archive");
             return (t.dir.Path() / "text.ab").string();
         },
         "could not be loaded"},
        {"truncated zip",
         [&good](AssetTest& t) {
             WriteFile(t.dir.Path() / "cut.ab", good.substr(0, good.size() / 2));
             return (t.dir.Path() / "cut.ab").string();
         },
         "could not be loaded"},
        {"no index", [](AssetTest& t) { return t.Write(BundleFixture("x/noindex.ab").OmitIndex().AddFile("a", "b")); },
         "not a bundle"},
        {"index not JSON",
         [](AssetTest& t) { return t.Write(BundleFixture("x/badjson.ab").SetIndexText("{\"v\":1,")); }, "not JSON"},
        {"unsupported version",
         [](AssetTest& t) { return t.Write(BundleFixture("x/v2.ab").SetIndexText(R"({"v":2,"assets":[]})")); },
         "format version 2"},
        {"unknown type",
         [](AssetTest& t) { return t.Write(BundleFixture("x/odd.ab").AddAsset("Thing", "sound", "ogg")); },
         "unknown type \"sound\""},
        {"listed file missing",
         [](AssetTest& t) {
             return t.Write(BundleFixture("x/hole.ab")
                                .SetIndexText(R"({"v":1,"assets":[{"name":"A","type":"text","file":"a.txt"}]})")
                                .AddFile("other.txt", "x"));
         },
         "the file a.txt of A is missing"},
        {"two assets of one type and name",
         [](AssetTest& t) { return t.Write(BundleFixture("x/twice.ab").AddText("A", "1").AddText("a", "2")); },
         "two text assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        h.Console().Clear();
        const std::string path = c.make(*this);
        EXPECT_FALSE(AssetBundle::LoadFromFile(path));
        EXPECT_TRUE(Logged(LogType::Error, c.error)) << h.Console().Entries().back().message;
        // The same file must be refused on the asynchronous path too, again with a finished
        // request.
        auto request = AssetBundle::LoadFromFileAsync(path);
        h.Step();
        EXPECT_TRUE(request->IsDone());
        EXPECT_FALSE(request->AssetBundle());
    }
    // No failed attempt may leave a half-opened bundle registered.
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(Bundle, BadAssetDataGivesANullAssetAndAnError) {
    const std::vector<uint8_t> png = TinyPng();
    // The first half keeps the PNG signature, so the data is recognised as PNG and fails in
    // decoding, with "bad PNG" instead of the message for an unsupported format.
    const std::string truncatedPng(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    struct Case {
        const char* type;
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {"texture", "GIF89a not supported", "not a PNG or JPEG image"},
        {"texture", truncatedPng, "bad PNG"},
        {"texture", std::string("\xFF\xD8\xFF\xE0 cut short", 14), "bad JPEG"},
        {"template", "{\"name\":", "a template must be JSON"},
        {"template", R"({"name":"A","children":[{"components":[]}]})", "children[0]: name is missing"},
        {"template", R"({"name":"A","components":[{"type":"X","feilds":{}}]})", "unknown key \"feilds\""},
        {"scene", R"({"roots":{}})", "roots must be an array"},
        {"shader", R"({"properties":[{"name":"_C","type":"Colour"}]})", "unknown property type Colour"},
        {"material", R"({"colors":{}})", "bad material record"},
        {"material", R"({"shader":"S","textures":{"_MainTex":"icon"}})", "must be an asset reference"},
        {"mesh", R"({"vertices":[[0,0,0]],"triangles":[0,0,1]})", "triangle index 1 is not a vertex"},
        {"manifest", R"({"bundles":{"a.ab":{"deps":["b.ab"]}}})", "depends on b.ab"},
    };
    // The broken assets share one bundle, named Asset0, Asset1 and so on by their row. It still
    // opens, because their contents are examined when an asset is loaded and not when the bundle
    // is.
    BundleFixture fixture("bad/data.ab");
    for (size_t i = 0; i < std::size(cases); ++i) {
        fixture.AddAsset("Asset" + std::to_string(i), cases[i].type, cases[i].bytes);
    }
    auto bundle = Load(fixture);
    ASSERT_TRUE(bundle);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].error);
        h.Console().Clear();
        // The optional is dereferenced unchecked, so a row's type must be one that
        // `ParseAssetKind` knows.
        EXPECT_FALSE(bundle->LoadAsset("Asset" + std::to_string(i), *engine::ParseAssetKind(cases[i].type)));
        // Two messages are expected per failure: the specific cause, and the name of the asset it
        // stopped.
        EXPECT_TRUE(Logged(LogType::Error, cases[i].error));
        EXPECT_TRUE(Logged(LogType::Error, "asset Asset" + std::to_string(i) + " could not be loaded"));
    }
    // Assets that fail are left out of the list, not returned as null entries.
    EXPECT_TRUE(bundle->LoadAllAssets().empty());
}

TEST_F(Bundle, DamagedPayloadIsCaughtByItsChecksum) {
    // Pictures are stored uncompressed, so the PNG's bytes sit in the archive as they are.
    const std::vector<uint8_t> png = engine::testing::EncodePng(4, 4, std::vector<uint8_t>(64, 200));
    const std::string path = Write(BundleFixture("ui/damaged.ab").AddTexture("Icon", png));
    std::string bytes = ReadFile(path);
    // Finding the PNG whole also confirms that it was stored uncompressed, which the next patch
    // depends on.
    const size_t at = bytes.find(std::string(png.begin(), png.end()));
    ASSERT_NE(at, std::string::npos);
    // XOR with a non-zero value is certain to change the byte. The archive's structure is
    // untouched, so the bundle opens and the fault shows up when the icon is loaded.
    bytes[at + png.size() / 2] ^= 0x5A;
    WriteFile(path, bytes);
    auto bundle = AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(bundle->LoadAsset("Icon"));
    EXPECT_TRUE(Logged(LogType::Error, "is damaged"));
}

TEST_F(Bundle, ASizeThePackedBytesCannotHoldFailsWithoutTakingTheMemory) {
    // One text and one texture entry. The texture bytes are no real picture, which does not
    // matter, as the size check has to refuse them before decoding.
    const std::string good = ReadFile(
        Write(BundleFixture("ui/lying.ab").AddText("Note", "a short note").AddAsset("Pic", "texture", "stored bytes")));
    struct Case {
        const char* file;   // the entry whose headers lie
        const char* asset;  // the asset then loaded, none for the index
        const char* error;
    };
    const Case cases[] = {
        {"bundle.json", nullptr, "could not be loaded: not a bundle: bundle.json is damaged: its size of 1073741808"},
        {"assets/Note.text", "Note", "Note could not be loaded: assets/Note.text is damaged: its size of 1073741808"},
        {"assets/Pic.texture", "Pic", "Pic could not be loaded: assets/Pic.texture is damaged: its size of 1073741808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string lying = good;
        // 0x3FFFFFF0 is the 1073741808 that the expected messages quote.
        ASSERT_TRUE(assettest::ClaimSize(lying, c.file, 0x3FFFFFF0));
        const fs::path path = dir.Path() / "ui/lying.ab";
        WriteFile(path, lying);
        // Runs in a child so that the memory peak belongs to this load alone; the outcome comes
        // back as a string, since the parent's console does not show it.
        const assettest::InChild load = assettest::RunInChild([&] {
            h.Console().Clear();
            const std::shared_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(path.string());
            // The bundle must open exactly when the row names an asset. A lying index stops the
            // opening itself, while a lying asset is met later.
            if (bundle.operator bool() != (c.asset != nullptr)) return std::string("opened or refused wrongly");
            // `c.asset` may be null, but the check above guarantees that it is set whenever
            // `bundle` is.
            if (bundle && bundle->LoadAsset(c.asset)) return std::string("loaded");
            const std::vector<engine::ConsoleEntry> logged = h.Console().Entries();
            return logged.empty() ? std::string("no error") : logged.back().message;
        });
        EXPECT_THAT(load.result, ::testing::HasSubstr(c.error));
        EXPECT_GE(load.peakGrowth, 0);
        // The limit is 8388608 bytes, far below the size claimed.
        EXPECT_LT(load.peakGrowth, int64_t{8} << 20);
    }
}

TEST_F(Bundle, ManifestListsDirectAndAllDependencies) {
    const std::string path =
        engine::testing::WriteManifestBundle(dir.Path(), {
                                                             {"ui/a.ab", {"ui/shared.ab", "common.ab"}},
                                                             {"ui/shared.ab", {"common.ab"}},
                                                             {"common.ab", {}},
                                                             {"loop/x.ab", {"loop/y.ab"}},
                                                             {"loop/y.ab", {"loop/x.ab"}},
                                                         });
    auto bundle = AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Name(), "res.ab");
    auto manifest = bundle->LoadAsset<AssetBundleManifest>("assetbundlemanifest");
    ASSERT_TRUE(manifest);
    EXPECT_THAT(manifest->GetAllAssetBundles(),
                ElementsAre("common.ab", "loop/x.ab", "loop/y.ab", "ui/a.ab", "ui/shared.ab"));
    EXPECT_THAT(manifest->GetDirectDependencies("ui/a.ab"), ElementsAre("ui/shared.ab", "common.ab"));
    // common.ab is reached twice, directly and through ui/shared.ab, yet is listed once, in the
    // order of first discovery.
    EXPECT_THAT(manifest->GetAllDependencies("UI/A.AB"), ElementsAre("ui/shared.ab", "common.ab"));
    // The loop x, y, x ends because visited bundles are not walked again, and the starting bundle
    // is not listed as its own dependency.
    EXPECT_THAT(manifest->GetAllDependencies("loop/x.ab"), ElementsAre("loop/y.ab"));
    EXPECT_TRUE(manifest->GetAllDependencies("common.ab").empty());
    // An unknown name gives an empty list, the same answer as for a bundle without dependencies.
    EXPECT_TRUE(manifest->GetDirectDependencies("unknown.ab").empty());
}

TEST_F(Bundle, ManifestNamesMatchExactlyFirstThenIgnoringCaseInNameOrder) {
    std::string error;
    const auto manifest = AssetBundleManifest::FromJson("m", R"({"bundles": {
        "a.ab": {"deps": ["y.ab"]}, "A.ab": {"deps": ["x.ab"]}, "x.ab": {}, "y.ab": {},
        "top.ab": {"deps": ["a.AB", "A.AB", "X.AB", "x.ab"]}}})",
                                                        error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_THAT(manifest->GetDirectDependencies("a.ab"), ElementsAre("y.ab"));
    EXPECT_THAT(manifest->GetDirectDependencies("A.ab"), ElementsAre("x.ab"));
    EXPECT_THAT(manifest->GetDirectDependencies("a.AB"), ElementsAre("x.ab"));  // "A.ab" sorts first
    // Each name once as first written, walked through the bundle it finds.
    EXPECT_THAT(manifest->GetAllDependencies("TOP.ab"), ElementsAre("a.AB", "X.AB"));

    // Shapes the quick reader leaves to the JSON library mean and fail as they do there: the first fault in file
    // order is reported, a later member replaces an earlier one.
    struct Case {
        const char* text;
        const char* error;  // none for a manifest that loads
    };
    // Where a key occurs twice, the faulty or different first value must leave no trace: "deps": 3
    // inside the first "bundles" causes no error, because the second "bundles" replaces it. In the
    // first row z.ab is reported although a.ab sorts earlier and is faulty as well.
    const Case cases[] = {
        {R"({"bundles": {"z.ab": 1, "a.ab": {"deps": [2]}}})", "bad manifest: z.ab must be an object"},
        {R"({"bundles": {"z.ab": {"deps": [{"n": 1}]}, "a.ab": {"deps": 3}}})",
         R"(bad manifest: z.ab.deps holds {"n":1}, not a bundle name)"},
        {R"({"bundles": {"a.ab": {"deps": 3}}, "bundles": {"b.ab": {"deps": ["c.ab"]}, "c.ab": {}}})", nullptr},
        {R"({"bundles": {"b.ab": {"deps": 1}, "b.ab": {"deps": ["c.ab"]}, "c.ab": {"deps": ["b.ab"], "deps": []}}})",
         nullptr},
        {R"({"bundles": {"b.ab": {"deps": ["C.ab"]}}})",
         "bad manifest: b.ab depends on C.ab, which the manifest does not list"},
        {R"({"bundles": []})", "a manifest must be a JSON object"},
        {R"({"bundles": {}} x)", "a manifest must be a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        error.clear();
        const auto read = AssetBundleManifest::FromJson("m", c.text, error);
        // The loading rows describe the same graph in the end, b.ab needing c.ab and c.ab needing
        // nothing, so leftovers of a replaced value would change these lists.
        if (!c.error) {
            ASSERT_TRUE(read) << error;
            EXPECT_THAT(read->GetAllDependencies("b.ab"), ElementsAre("c.ab"));
            EXPECT_THAT(read->GetAllDependencies("c.ab"), ::testing::IsEmpty());
        } else {
            EXPECT_FALSE(read);
            EXPECT_THAT(error, ::testing::StartsWith(c.error));
        }
    }
}

// The length guards against a walk that recurses once per link or searches the whole list per
// name: there are 199999 links to follow, and each needs the lookup that ignores case.
TEST_F(Bundle, AManifestOfALongChainWrittenInAnotherCaseLoadsAndWalks) {
    // b0 needs B1.AB, which needs B2.AB, ...: every lookup goes past the exact names.
    constexpr int kBundles = 200'000;
    std::string text = R"({"bundles": {)";
    for (int i = 0; i < kBundles; ++i) {
        text += "\"b" + std::to_string(i) + ".ab\": {\"deps\": [";
        // The last bundle gets no dependency and no trailing comma. For example, i = 0 writes
        // "b0.ab": {"deps": ["B1.AB"]} with a comma, while i = 199999 writes "b199999.ab":
        // {"deps": []} without one.
        if (i + 1 < kBundles) text += "\"B" + std::to_string(i + 1) + ".AB\"";
        text += i + 1 < kBundles ? "]}, " : "]}";
    }
    text += "}}";
    std::string error;
    const auto manifest = AssetBundleManifest::FromJson("m", text, error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_EQ(manifest->GetAllAssetBundles().size(), size_t{kBundles});
    const std::vector<std::string> all = manifest->GetAllDependencies("B0.ab");
    // The starting bundle is left out, so 200000 bundles give 199999 names.
    ASSERT_EQ(all.size(), size_t{kBundles - 1});
    // A fatal assertion stops at the first wrong name instead of reporting up to 199999 of them.
    // Names come back as the dependency lists spell them, in upper case.
    for (int i = 1; i < kBundles; ++i) ASSERT_EQ(all[i - 1], "B" + std::to_string(i) + ".AB");
    EXPECT_THAT(manifest->GetAllDependencies("b199998.ab"), ElementsAre("B199999.AB"));
}

TEST_F(Bundle, EngineQuitClosesBundlesAndDestroysAssets) {
    auto bundle = Load(UiBundle());
    auto text = bundle->LoadAsset<TextAsset>("Hello");
    // The pointers taken before the restart stay usable; they now refer to a closed bundle and a
    // destroyed asset.
    h.Restart();
    EXPECT_FALSE(bundle->IsLoaded());
    EXPECT_TRUE(text->IsDestroyed());
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    // `Path` still answers on the closed bundle, which lets the same file be opened again.
    EXPECT_TRUE(AssetBundle::LoadFromFile(bundle->Path()));  // the new engine starts with none loaded
}

}  // namespace
