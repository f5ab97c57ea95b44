/*
 * Exercises the theme, its colours and images, the bundle-name map and scene loading against a
 * live engine whose platform each case can change. Cases write files into the packaged-assets
 * folder, and ThemeUtils::InitTheme or IOSMixConfigManager::Init reads them back, at once from a
 * plain path or over several frames on a host component when the folder is a URL. The results sit
 * in static fields and an installed image hook, so ThemeWorld clears them before and after every
 * case. Failures are checked twice, by the defaults the queries fall back to and by the lines in
 * the engine's console.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/BundleFixture.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRuntime.h"
#include "engine/testing/TestImages.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/Base64.h"
#include "resources/Loader/IOSMix/IOSMixConfigManager.h"
#include "resources/Loader/IOSMix/MixFileCodec.h"
#include "resources/Loader/Theme/ColorTranslater.h"
#include "resources/Loader/Theme/QyImageHook.h"
#include "resources/Loader/Theme/QyImageUtil.h"
#include "resources/Loader/Theme/SceneManagerUtil.h"
#include "resources/Loader/Theme/ThemeScriptTypes.h"
#include "resources/Loader/Theme/ThemeUtils.h"

namespace {

namespace fs = std::filesystem;
using Assets::Plugins::Scripts::Loader::IOSMix::IOSMixConfigManager;
using Assets::Plugins::Scripts::Loader::IOSMix::MixFileCodec;
using engine::Color;
using engine::LogType;
using engine::RuntimePlatform;
using Json = nlohmann::ordered_json;
using Qy::ThemeUtils;
using Bytes = std::vector<uint8_t>;

// The stored form as the packaging tool writes it: Base64 of the JSON text, then every STRIDE-th
// byte from the first XORed with the key.
Bytes Scramble(std::string_view jsonText) {
    // Order matters to the reader, which has to undo the XOR before it can decode the Base64.
    const std::string base64 = Qy::Base64::Encode(jsonText);
    Bytes bytes(base64.begin(), base64.end());
    // XOR is its own inverse, so the same loop restores the text. Positions 0, STRIDE, 2 * STRIDE
    // and so on change; an empty text has none.
    for (size_t i = 0; i < bytes.size(); i += MixFileCodec::STRIDE) bytes[i] ^= MixFileCodec::KEY;
    return bytes;
}

// Raw bytes with no scrambling, for plain files and for content meant to fail decoding.
Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A component to host the routines of remote reads.
struct Host : engine::Component {};

// A live engine on an iPhone with a packaged-assets folder, the settings naming the theme file
// "theme.dat", and the static services back at their start state around every case.
class ThemeWorld : public ::testing::Test {
protected:
    // Static, because it runs in the initializer of h while the fixture is still being
    // constructed. The platform is set before the engine exists, and cases may change it later
    // through GetFacts.
    static engine::testing::HarnessOptions Options() {
        engine::testing::HarnessOptions options;
        options.facts.platform = RuntimePlatform::IPhonePlayer;
        return options;
    }

    // Cleaning comes first because statics outlive a fixture and another test in the process may
    // have left them set. The folder must exist before WritePackaged, since an ofstream does not
    // create directories.
    void SetUp() override {
        Clean();
        Assets::Plugins::Scripts::Comlib::GLog::InitLog();
        Configure(R"({"scheme.json": "theme.dat"})");
        fs::create_directories(Packaged());
    }
    void TearDown() override { Clean(); }

    // Removing the hook matters for lifetime too: the one Images installs captures the fixture's
    // this, which dangles once the case is over.
    static void Clean() {
        ThemeUtils::Reset();
        IOSMixConfigManager::resJson.reset();
        Qy::QyImageHook::Install(nullptr);
    }

    // Keys in extra are added to the four base settings or replace them. The document starts
    // afresh on each call, so a key passed earlier, such as the "scheme.json" entry from SetUp, is
    // not in the new text unless it is given again.
    void Configure(const std::string& extra) {
        Json doc = {{"AppVersion", "1"}, {"ResVersion", "1"}, {"PatchVersion", "0"}, {"ChatMuteTime", "0"}};
        doc.update(Json::parse(extra));
        Qy::SystemConfig::Init(doc.dump());
    }

    std::string Packaged() const { return h->GetEngine().GetFacts().streamingAssetsPath; }
    void WritePackaged(const std::string& name, const Bytes& bytes) const {
        // Opening truncates, so a second write replaces the file, and the temporary stream closes
        // at the end of the statement, so the bytes are on disk before the next read. Binary mode
        // keeps the scrambled bytes unaltered.
        std::ofstream(fs::path(Packaged()) / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The packaged folder addressed as a URL, as a phone's packaged assets are.
    void PackagedAsUrl() {
        std::string& path = h->GetEngine().GetFacts().streamingAssetsPath;
        path = "file://" + path;
    }

    // An empty part is found in any message, so Lines(type, "") returns every line of that type.
    std::vector<std::string> Lines(LogType type, std::string_view part) const {
        std::vector<std::string> lines;
        for (const engine::ConsoleEntry& entry : h->Console().Entries()) {
            if (entry.type == type && entry.message.find(part) != std::string::npos) lines.push_back(entry.message);
        }
        return lines;
    }

    // Built before SetUp and destroyed after TearDown, so the engine is alive whenever Clean runs.
    std::unique_ptr<engine::testing::Harness> h = std::make_unique<engine::testing::Harness>(Options());
};

// Model ids are stored as text and come back as integers. The image map holds two paths, so any
// other path is one the theme lacks.
const char* kTheme = R"({
    "qyImage": {"qy_image/a.png": "qy_image/spring/a.png", "qy_image/bg.jpg": "qy_image/spring/bg.jpg"},
    "uiColor": "FF8000",
    "iap": "shop_spring",
    "extra": {"allab": ["ui/spring.ab", "map/spring.ab"], "model": ["1001", "2002"]}
})";

// The defaults without a theme: paths come back unchanged, texts are empty, the colour is white,
// and JSON values and the model list are empty optionals rather than empty containers.
void ExpectNoTheme() {
    EXPECT_FALSE(ThemeUtils::themeJson);
    EXPECT_FALSE(ThemeUtils::qyImageJson);
    EXPECT_EQ(ThemeUtils::GetQyImagePath("qy_image/a.png"), "qy_image/a.png");
    EXPECT_EQ(ThemeUtils::GetIAP(), "");
    EXPECT_FALSE(ThemeUtils::GetJsonByKey("iap"));
    EXPECT_FALSE(ThemeUtils::CheckIsExtraAb("ui/spring.ab"));
    EXPECT_FALSE(ThemeUtils::CheckIsExtraModel(1001));
    EXPECT_FALSE(ThemeUtils::GetExtraModelList());
    EXPECT_EQ(ThemeUtils::GetUIColor(), Color::White());
}

void ExpectSpringTheme() {
    // A failed ASSERT here leaves this helper, not the test that called it; it keeps the checks
    // below from dereferencing an empty optional.
    ASSERT_TRUE(ThemeUtils::themeJson);
    EXPECT_EQ(ThemeUtils::GetQyImagePath("qy_image/a.png"), "qy_image/spring/a.png");
    // With an image map present, an unlisted path gives an empty text. Without a map the path
    // passes through, as ExpectNoTheme checks.
    EXPECT_EQ(ThemeUtils::GetQyImagePath("qy_image/missing.png"), "");
    EXPECT_EQ(ThemeUtils::GetIAP(), "shop_spring");
    EXPECT_EQ(ThemeUtils::GetUIColorStr(), "FF8000");
    EXPECT_EQ(ThemeUtils::GetCommonByKey("nothing"), "");
    EXPECT_EQ(*ThemeUtils::GetJsonByKey("extra"), Json::parse(kTheme)["extra"]);
    EXPECT_TRUE(ThemeUtils::CheckIsExtraAb("ui/spring.ab"));
    EXPECT_FALSE(ThemeUtils::CheckIsExtraAb("ui/other.ab"));
    EXPECT_TRUE(ThemeUtils::CheckIsExtraModel(2002));
    EXPECT_FALSE(ThemeUtils::CheckIsExtraModel(3003));
    EXPECT_EQ(ThemeUtils::GetExtraModelList(), (std::vector<int32_t>{1001, 2002}));
    const Color color = ThemeUtils::GetUIColor();
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    // The green byte 80 is 128, and 128 / 255 is about 0.50196, hence the tolerance around 0.502.
    EXPECT_NEAR(color.g, 0.502f, 0.001f);
    EXPECT_FLOAT_EQ(color.b, 0.0f);
    EXPECT_FLOAT_EQ(color.a, 1.0f);
}

// ---- the theme

TEST_F(ThemeWorld, BeforeAnyThemeEveryQueryGivesItsDefault) { ExpectNoTheme(); }

TEST_F(ThemeWorld, AScrambledThemeFileIsReadAtOnce) {
    WritePackaged("theme.dat", Scramble(kTheme));
    // A plain path needs no routine, so a null host will do and the theme is in place when
    // InitTheme returns.
    ThemeUtils::InitTheme(nullptr);
    ExpectSpringTheme();
    EXPECT_TRUE(Lines(LogType::Error, "").empty());
}

TEST_F(ThemeWorld, AThemeAddressedByUrlIsFetchedOnTheHostsRoutine) {
    WritePackaged("theme.dat", Scramble(kTheme));
    PackagedAsUrl();
    Host* host = engine::GameObject::Create("Main")->AddComponent<Host>();
    ThemeUtils::InitTheme(host);
    // Still empty right after the call: the fetch needs frames, which RunUntil supplies.
    EXPECT_FALSE(ThemeUtils::themeJson);
    ASSERT_TRUE(h->RunUntil([] { return ThemeUtils::themeJson.has_value(); }));
    ExpectSpringTheme();
}

// No file is written, so the URL leads nowhere. The wait is on the error line because themeJson is
// empty both before and after the failure.
TEST_F(ThemeWorld, AFailedFetchIsAnErrorLineAndNoTheme) {
    PackagedAsUrl();
    Host* host = engine::GameObject::Create("Main")->AddComponent<Host>();
    ThemeUtils::InitTheme(host);
    ASSERT_TRUE(h->RunUntil([this] { return !Lines(LogType::Error, "InitTheme").empty(); }));
    ExpectNoTheme();
}

// Covers each stage that can fail: the Base64, the JSON text, the kind of the top-level value, and
// the contents of "extra". The last two cases carry a valid "iap", yet the whole theme is refused,
// so GetIAP still gives an empty text.
TEST_F(ThemeWorld, AThemeThatDoesNotDecodeIsAnErrorLineAndTheDefaults) {
    struct Case {
        const char* what;
        Bytes stored;
    };
    const Case cases[] = {
        {"random bytes", {0xFF, 0x00, 0x13, 0x9C, 0x7A, 0x01, 0xFE, 0x80}},
        {"an empty file", {}},
        {"plain JSON, not scrambled", BytesOf(kTheme)},
        {"Base64 of text that is not JSON", Scramble("not json at all {")},
        {"a JSON list", Scramble("[1, 2, 3]")},
        {"a model id that is not a number", Scramble(R"({"iap": "x", "extra": {"model": ["12a"]}})")},
        {"an extra that is not an object", Scramble(R"({"iap": "x", "extra": [1]})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good theme first, so the failure must also drop what was there.
        WritePackaged("theme.dat", Scramble(kTheme));
        ThemeUtils::InitTheme(nullptr);
        ASSERT_TRUE(ThemeUtils::themeJson);
        // Cleared so that the count of one below covers the failing load alone.
        h->Console().Clear();

        WritePackaged("theme.dat", c.stored);
        ThemeUtils::InitTheme(nullptr);
        // One line per failed load; the earlier theme must be gone as well, not left in force.
        EXPECT_EQ(Lines(LogType::Error, "InitTheme").size(), 1u);
        ExpectNoTheme();
    }
}

TEST_F(ThemeWorld, ThemesAreReadOnlyOnIos) {
    WritePackaged("theme.dat", Scramble(kTheme));
    // The file is present and valid, so the platform alone decides here.
    h->GetEngine().GetFacts().platform = RuntimePlatform::Android;
    ThemeUtils::InitTheme(nullptr);
    EXPECT_FALSE(ThemeUtils::themeJson);
}

// A file absent from a plain folder is an ordinary state with no error line, unlike the failed
// fetch by URL above.
TEST_F(ThemeWorld, AMissingThemeFileLeavesNoThemeQuietly) {
    ThemeUtils::InitTheme(nullptr);
    ExpectNoTheme();
    EXPECT_TRUE(Lines(LogType::Error, "").empty());
}

TEST_F(ThemeWorld, AThemeWithoutExtraOrImagesAnswersItsTextsAndPassesPathsThrough) {
    // "count" is a JSON number and is answered as the text "3". The empty "uiColor" gives white,
    // not the transparent black that StringToColor makes of an empty text.
    WritePackaged("theme.dat", Scramble(R"({"iap": "shop", "uiColor": "", "count": 3})"));
    ThemeUtils::InitTheme(nullptr);
    ASSERT_TRUE(ThemeUtils::themeJson);
    EXPECT_EQ(ThemeUtils::GetQyImagePath("qy_image/a.png"), "qy_image/a.png");
    EXPECT_EQ(ThemeUtils::GetCommonByKey("count"), "3");
    EXPECT_EQ(ThemeUtils::GetUIColor(), Color::White());
    EXPECT_FALSE(ThemeUtils::GetExtraModelList());
    EXPECT_FALSE(ThemeUtils::CheckIsExtraAb("ui/spring.ab"));
}

TEST_F(ThemeWorld, AThemeColourThatIsNotHexadecimalRaisesToTheCaller) {
    WritePackaged("theme.dat", Scramble(R"({"uiColor": "orange"})"));
    // The theme itself loads; the colour text is parsed when GetUIColor is called, so the
    // exception surfaces there.
    ThemeUtils::InitTheme(nullptr);
    EXPECT_THROW(ThemeUtils::GetUIColor(), Qy::FormatException);
}

// ---- colours

TEST(ColorTranslater, TextsAndIntegersGiveTheirLowThreeBytesAsOpaqueColours) {
    // The text is read as a hexadecimal number and its low three bytes become red, green and blue.
    // "12345678" loses its top byte 12 and gives 34, 56, 78; "ff" is 0000FF, pure blue. Alpha is 1
    // except for the empty text, which gives all zeros.
    struct Case {
        const char* text;
        Color expected;
    };
    const Case cases[] = {
        {"FF8000", {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
        {"ff8000", {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
        {"", {0.0f, 0.0f, 0.0f, 0.0f}},
        {"ff", {0.0f, 0.0f, 1.0f, 1.0f}},
        {"12345678", {0x34 / 255.0f, 0x56 / 255.0f, 0x78 / 255.0f, 1.0f}},
        {"FFFFFFFF", {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Color color = Qy::ColorTranslater::StringToColor(c.text);
        EXPECT_FLOAT_EQ(color.r, c.expected.r);
        EXPECT_FLOAT_EQ(color.g, c.expected.g);
        EXPECT_FLOAT_EQ(color.b, c.expected.b);
        EXPECT_FLOAT_EQ(color.a, c.expected.a);
    }
    // The top byte 7F is not taken as alpha: red is 00, green 01, blue 02, and the colour is
    // opaque.
    const Color fromInt = Qy::ColorTranslater::IntToColor(0x7F000102);
    EXPECT_FLOAT_EQ(fromInt.r, 0.0f);
    EXPECT_FLOAT_EQ(fromInt.g, 1 / 255.0f);
    EXPECT_FLOAT_EQ(fromInt.b, 2 / 255.0f);
    EXPECT_FLOAT_EQ(fromInt.a, 1.0f);
    // Prefixes, signs, a leading space and non-hexadecimal letters are refused, and so are nine
    // digits, which do not fit in 32 bits.
    for (const char* bad : {"#FF8000", "0xFF8000", "GG0000", "123456789", " FF", "-1", "+FF"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Qy::ColorTranslater::StringToColor(bad), Qy::FormatException);
    }
}

// ---- themed images

class Images : public ThemeWorld {
protected:
    void SetUp() override {
        ThemeWorld::SetUp();
        // Installed after the base SetUp, whose Clean would remove it again. The path is recorded
        // before anything can fail, so asked also lists requests that throw or find nothing. An
        // empty optional means no such picture, which differs from a picture with zero bytes.
        Qy::QyImageHook::Install([this](const std::string& path) -> std::optional<Bytes> {
            asked.push_back(path);
            if (path == "qy_image/broken.png") throw std::runtime_error("java.lang.OutOfMemoryError");
            const auto it = native.find(path);
            if (it == native.end()) return std::nullopt;
            return it->second;
        });
    }

    // Tests fill this after the hook is installed; the hook looks it up on each call through this,
    // so later entries are seen.
    std::map<std::string, Bytes> native;
    std::vector<std::string> asked;
};

// A 2 x 1 picture: red then blue, opaque.
Bytes RedBluePng() { return engine::testing::EncodePng(2, 1, {255, 0, 0, 255, 0, 0, 255, 255}); }

// "icon" becomes "qy_image/icon.png", while "bg.jpg" keeps its own extension. The size passed in
// does not shape the result: a request for 64 x 64 yields the 2 x 1 picture.
TEST_F(Images, APictureNameGetsItsFolderAndExtensionAndDecodesAtItsOwnSize) {
    native["qy_image/icon.png"] = RedBluePng();
    // Four bytes per pixel, so 4 x 2 pixels take 32 bytes. JPEG is lossy, so exact pixel values
    // could not be relied on here.
    native["qy_image/bg.jpg"] = engine::testing::EncodeJpeg(4, 2, Bytes(4 * 2 * 4, 200));
    const std::shared_ptr<engine::Texture2D> icon = Qy::QyImageUtil::GetQyImageTexture("icon", 64, 64);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->Width(), 2);
    EXPECT_EQ(icon->Height(), 1);
    EXPECT_EQ(icon->GetPixel32(0, 0), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(icon->GetPixel32(1, 0), (engine::Color32{0, 0, 255, 255}));
    const std::shared_ptr<engine::Texture2D> bg = Qy::QyImageUtil::GetQyImageTexture("bg.jpg", 1334, 750);
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->Width(), 4);
    EXPECT_EQ(asked, (std::vector<std::string>{"qy_image/icon.png", "qy_image/bg.jpg"}));
}

// "b" becomes "qy_image/b.png", which the theme's map lacks. The empty path that results ends the
// request before the hook, so asked holds a single entry.
TEST_F(Images, AThemeRemapsThePathAndAPathItLacksIsNotAskedFor) {
    WritePackaged("theme.dat", Scramble(kTheme));
    ThemeUtils::InitTheme(nullptr);
    native["qy_image/spring/a.png"] = RedBluePng();
    EXPECT_TRUE(Qy::QyImageUtil::GetQyImageTexture("a", 8, 8));
    EXPECT_FALSE(Qy::QyImageUtil::GetQyImageTexture("b", 8, 8));
    EXPECT_EQ(asked, (std::vector<std::string>{"qy_image/spring/a.png"}));
}

// The hook did return bytes, so this is reported as an error that names the path, unlike a picture
// that is simply absent.
TEST_F(Images, BytesThatDoNotDecodeGiveNoTextureAndAnErrorLine) {
    native["qy_image/icon.png"] = BytesOf("<html>not found</html>");
    EXPECT_FALSE(Qy::QyImageUtil::GetQyImageTexture("icon", 64, 64));
    EXPECT_EQ(Lines(LogType::Error, "qy_image/icon.png").size(), 1u);
}

// Four ways to get no texture: no entry, an entry with zero bytes, a hook that throws, and no hook
// at all. The exception does not reach the caller; it becomes one warning line.
TEST_F(Images, NoBytesOrAFailingNativeSideGiveNone) {
    native["qy_image/empty.png"] = {};
    EXPECT_FALSE(Qy::QyImageUtil::GetQyImageTexture("missing", 8, 8));
    EXPECT_FALSE(Qy::QyImageUtil::GetQyImageTexture("empty", 8, 8));
    EXPECT_FALSE(Qy::QyImageUtil::GetImage("qy_image/empty.png"));
    EXPECT_FALSE(Qy::QyImageUtil::GetQyImageTexture("broken", 8, 8));
    EXPECT_EQ(Lines(LogType::Warning, "OutOfMemoryError").size(), 1u);
    // The picture added next would decode, so the missing hook is what makes the last request
    // fail.
    Qy::QyImageHook::Install(nullptr);
    native["qy_image/icon.png"] = RedBluePng();
    EXPECT_FALSE(Qy::QyImageUtil::GetQyImageTexture("icon", 8, 8));
}

// ---- the bundle-name map of mixed packages

class MixMap : public ThemeWorld {
protected:
    void SetUp() override {
        ThemeWorld::SetUp();
        // Changed after the base SetUp, which runs on an iPhone. There packages count as mixed
        // whatever the setting says, so the "AndroidMix" cases need Android.
        h->GetEngine().GetFacts().platform = RuntimePlatform::Android;
    }
    // With a null host and a plain path, Init runs the callback before it returns, so called can
    // be checked straight away. Resetting it makes the count cover one Init.
    void InitNow() {
        called = 0;
        IOSMixConfigManager::Init(nullptr, [this] { ++called; });
    }
    int called = 0;
};

TEST_F(MixMap, MixedPackagesReadTheScrambledMapAndOthersThePlainOne) {
    const char* map = R"({"ui/login.ab": "a1b2.ab", "ui/shop.ab": "c3d4.ab"})";
    Configure(R"({"AndroidMix": "true"})");
    EXPECT_TRUE(IOSMixConfigManager::IsPackageResMixed());
    WritePackaged("res.json", Scramble(map));
    InitNow();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(IOSMixConfigManager::GetMixAbName("ui/login.ab"), "a1b2.ab");
    // A name the map lacks is returned unchanged.
    EXPECT_EQ(IOSMixConfigManager::GetMixAbName("ui/other.ab"), "ui/other.ab");
    EXPECT_EQ(Lines(LogType::Log, "加载resJson 混淆").size(), 1u);

    // The second Init must replace the first map, not merge with it: "ui/login.ab" is no longer
    // translated afterwards.
    Configure(R"({"AndroidMix": "false"})");
    EXPECT_FALSE(IOSMixConfigManager::IsPackageResMixed());
    WritePackaged("res.json", BytesOf(R"({"ui/shop.ab": "plain.ab"})"));
    InitNow();
    EXPECT_EQ(IOSMixConfigManager::GetMixAbName("ui/shop.ab"), "plain.ab");
    EXPECT_EQ(IOSMixConfigManager::GetMixAbName("ui/login.ab"), "ui/login.ab");
    // The console is not cleared between the halves. The two log texts differ right after the
    // space, so neither search matches the other's line and each count stays 1.
    EXPECT_EQ(Lines(LogType::Log, "加载resJson 未混淆").size(), 1u);

    // "AndroidMix" is still "false" here, and the iPhone platform overrides it.
    h->GetEngine().GetFacts().platform = RuntimePlatform::IPhonePlayer;
    EXPECT_TRUE(IOSMixConfigManager::IsPackageResMixed());
}

// The "res.json" setting gives the file's name. A readable map with no entries leaves resJson an
// empty optional, without an error line.
TEST_F(MixMap, TheSettingNamesTheFileAndAnEmptyMapIsNone) {
    Configure(R"({"res.json": "names.bin"})");
    WritePackaged("names.bin", BytesOf("{}"));
    InitNow();
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(IOSMixConfigManager::resJson);
    EXPECT_TRUE(Lines(LogType::Error, "").empty());
}

TEST_F(MixMap, AMapThatCannotBeReadIsTheErrorLineAndNoMapAndTheCallbackStillRuns) {
    struct Case {
        const char* what;
        bool mixed;
        std::optional<Bytes> stored;
    };
    // The third file is valid JSON and fails just because the package is mixed, so its bytes are
    // taken as scrambled. The last one is a proper object whose value is a number where a name is
    // needed.
    const Case cases[] = {
        {"a missing file", false, std::nullopt},
        {"plain garbage", false, Bytes{0x00, 0xFF, 0x10}},
        {"a plain file in a mixed package", true, BytesOf(R"({"ui/a.ab": "x.ab"})")},
        {"a scrambled list", true, Scramble("[\"ui/a.ab\"]")},
        {"a name that is not text", false, BytesOf(R"({"ui/a.ab": 3})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Configure(c.mixed ? R"({"AndroidMix": "true"})" : "{}");
        // Takes away the previous case's file, so that the case without stored bytes really finds
        // none; remove does not throw when there is nothing to delete.
        fs::remove(fs::path(Packaged()) / "res.json");
        if (c.stored) WritePackaged("res.json", *c.stored);
        // An older map is planted so the checks can tell a dropped map from one that was never
        // there. Had it survived, "ui/a.ab" would translate to "old.ab".
        IOSMixConfigManager::resJson = std::map<std::string, std::string>{{"ui/a.ab", "old.ab"}};
        h->Console().Clear();
        InitNow();
        EXPECT_EQ(called, 1);
        EXPECT_FALSE(IOSMixConfigManager::resJson);
        EXPECT_EQ(IOSMixConfigManager::GetMixAbName("ui/a.ab"), "ui/a.ab");
        EXPECT_EQ(Lines(LogType::Error, "加载res.json失败").size(), 1u);
    }
}

// Calls Init directly because InitNow passes a null host. The counter stays 0 until frames run,
// and the map is usable by the time the callback has been counted.
TEST_F(MixMap, AMapAddressedByUrlIsFetchedOnTheHostsRoutineBeforeTheCallback) {
    WritePackaged("res.json", BytesOf(R"({"ui/login.ab": "z9.ab"})"));
    PackagedAsUrl();
    Host* host = engine::GameObject::Create("Main")->AddComponent<Host>();
    IOSMixConfigManager::Init(host, [this] { ++called; });
    EXPECT_EQ(called, 0);
    ASSERT_TRUE(h->RunUntil([this] { return called == 1; }));
    EXPECT_EQ(IOSMixConfigManager::GetMixAbName("ui/login.ab"), "z9.ab");
}

// ---- scenes

class Scenes : public ThemeWorld {
protected:
    // One bundle carries both scenes, so a case can replace the scene and then add to it. A fatal
    // failure in SetUp makes GoogleTest skip the test body, so cases may rely on the bundle being
    // loaded.
    void SetUp() override {
        ThemeWorld::SetUp();
        const std::string path =
            engine::testing::BundleFixture("scenes/world.ab")
                .AddScene("Main", Json::parse(R"({"roots": [{"name": "World", "children": [{"name": "Ground"}]}]})"))
                .AddScene("Extra", Json::parse(R"({"roots": [{"name": "ExtraRoot"}]})"))
                .WriteTo(h->GameFolder());
        bundle = engine::AssetBundle::LoadFromFile(path);
        ASSERT_TRUE(bundle);
    }
    // Keeps a reference to the bundle for the whole case, since scenes are loaded by name after
    // SetUp has returned.
    std::shared_ptr<engine::AssetBundle> bundle;
};

// Mode 0 replaces what is there, so "Old" disappears; mode 1 adds, so "World" stays and two scenes
// are loaded. Neither happens inside the call itself.
TEST_F(Scenes, LoadSceneAsyncReplacesOrAddsToTheSceneInALaterFrame) {
    engine::GameObject::Create("Old");
    Qy::SceneManagerUtil::LoadSceneAsync("Main", 0);
    EXPECT_FALSE(engine::GameObject::Find("World"));
    ASSERT_TRUE(h->RunUntil([] { return engine::GameObject::Find("World/Ground") != nullptr; }));
    EXPECT_FALSE(engine::GameObject::Find("Old"));

    Qy::SceneManagerUtil::LoadSceneAsync("Extra", 1);
    ASSERT_TRUE(h->RunUntil([] { return engine::GameObject::Find("ExtraRoot") != nullptr; }));
    EXPECT_TRUE(engine::GameObject::Find("World"));
    EXPECT_EQ(engine::SceneManager::GetLoadedScenes().size(), 2u);
}

TEST_F(Scenes, AnUnknownModeOrSceneLoadsNothing) {
    Qy::SceneManagerUtil::LoadSceneAsync("Main", 7);
    Qy::SceneManagerUtil::LoadSceneAsync("Nowhere", 0);
    // Loading takes effect in a later frame, so a few frames must pass before the absence of
    // "World" proves anything.
    h->Step(1.0f / 60, 3);
    EXPECT_FALSE(engine::GameObject::Find("World"));
    EXPECT_EQ(Lines(LogType::Error, "no load mode 7").size(), 1u);
    EXPECT_FALSE(Lines(LogType::Error, "Nowhere").empty());
}

// ---- the scripts' side

TEST_F(Scenes, ScriptsReachTheThemeTheThemedImagesAndSceneLoading) {
    // The file must be in place before the script runs, because the script calls InitTheme itself
    // and checks the state before and after.
    WritePackaged("theme.dat", Scramble(kTheme));
    Qy::QyImageHook::Install([](const std::string& path) -> std::optional<Bytes> {
        if (path == "qy_image/spring/a.png") return RedBluePng();
        return std::nullopt;
    });
    engine::reflect::Registry registry;
    Qy::RegisterThemeScriptTypes(registry);
    // Declared before the runtime, as is the registry, so on leaving the scope the runtime is
    // destroyed before the two objects it was given.
    std::vector<std::string> errors;
    auto runtime = engine::testing::NewScriptRuntime(registry, errors);
    engine::lua::LuaRuntime& lua = *runtime;
    // Empty optionals reach Lua as nil. JSON lists become tables counted from 1, so allab[2] is
    // the second entry, "map/spring.ab". The image checks depend on the theme being loaded first,
    // since the hook knows just the remapped path.
    const bool ran = lua.DoString(R"(
        local T = Qy.ThemeUtils
        assert(T.GetJsonByKey("iap") == nil)
        assert(T.GetExtraModelList() == nil)
        T.InitTheme(nil)
        assert(T.GetQyImagePath("qy_image/a.png") == "qy_image/spring/a.png")
        assert(T.GetQyImagePath("qy_image/zz.png") == "")
        assert(T.GetIAP() == "shop_spring" and T.GetUIColorStr() == "FF8000")
        assert(T.GetCommonByKey("iap") == "shop_spring")
        assert(T.GetJsonByKey("extra").allab[2] == "map/spring.ab")
        assert(T.CheckIsExtraAb("ui/spring.ab") and not T.CheckIsExtraAb("ui/x.ab"))
        assert(T.CheckIsExtraModel(1001))
        local models = T.GetExtraModelList()
        assert(#models == 2 and models[2] == 2002)
        local color = T.GetUIColor()
        assert(color.r == 1 and color.b == 0 and color.a == 1)
        local tex = Qy.QyImageUtil.GetQyImageTexture("a", 64, 64)
        assert(tex.width == 2 and tex.height == 1)
        assert(Qy.QyImageUtil.GetQyImageTexture("b", 64, 64) == nil)
        assert(Qy.QyImageUtil.GetQyImageTextureByFullPath("qy_image/spring/a.png", 1, 1).width == 2)
        Qy.SceneManagerUtil.LoadSceneAsync("Main", 0)
    )",
                                  "=theme");
    // front() on an empty vector is undefined, hence the check before building the message.
    ASSERT_TRUE(ran) << (errors.empty() ? "" : errors.front());
    // The script's last call only starts the scene load, so its result is awaited here, where
    // frames can be stepped.
    EXPECT_TRUE(h->RunUntil([] { return engine::GameObject::Find("World") != nullptr; }));
}

}  // namespace
