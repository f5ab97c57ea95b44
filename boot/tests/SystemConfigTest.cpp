#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Prefs.h"
#include "engine/testing/DiskBudget.h"
#include "engine/testing/Harness.h"
#include "foundation/Comlib/Exceptions.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using Qy::SystemConfig;

json BaseSyscfg() {
    return json{{"DebugMode", "false"},  {"AppVersion", "3"},    {"ResVersion", "12"},
                {"PatchVersion", "5"},   {"ChatMuteTime", "60"}, {"Log", "http://router"},
                {"NLog", "http://nlog"}, {"PfNum", "7"},         {"AgentID", "2"},
                {"ServerID", "s1"},      {"Lang", "chinese_s"},  {"APP_SECRET", "s3cr3tK3yABCDEFG"}};
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Config : ::testing::Test {
    std::unique_ptr<engine::testing::Harness> h = std::make_unique<engine::testing::Harness>();

    fs::path ExtPath() const { return fs::path(h->PersistentPath()) / "extcfg.json"; }
    void WriteExt(const std::string& text) const { std::ofstream(ExtPath(), std::ios::binary) << text; }
    void WriteExt(const json& doc) const { WriteExt(doc.dump()); }
};

TEST_F(Config, FirstInstallIsSeenOnceAndTheNextStartIsNot) {
    SystemConfig::Init(BaseSyscfg().dump());
    EXPECT_TRUE(SystemConfig::IsFirstInstall);
    EXPECT_EQ(engine::Prefs::GetInt("2_7_isFirstInstall"), 1);
    SystemConfig::SaveExtCfg();  // the account copied at start makes the document dirty
    ASSERT_TRUE(fs::exists(ExtPath()));
    h->Restart();
    SystemConfig::Init(BaseSyscfg().dump());
    EXPECT_FALSE(SystemConfig::IsFirstInstall);
}

TEST_F(Config, ANonEmptyPerInstallValueWins) {
    struct Case {
        const char* key;
        const char* builtIn;
        const char* perInstall;
        const char* expected;
    };
    const Case cases[] = {
        {"ServerID", "s1", "s9", "s9"},     {"ServerID", "s1", "", "s1"},     {"AgentID", "2", "4", "4"},
        {"RoleId", "", "r2", "r2"},         {"ResStaticAddr", "a", "b", "b"}, {"Account", "acc", "", "acc"},
        {"Account", "acc", "mine", "mine"}, {"AgentName", "x", "", "x"},
    };
    for (const Case& c : cases) {
        json sys = BaseSyscfg();
        sys[c.key] = c.builtIn;
        WriteExt(json{{c.key, c.perInstall}});
        SystemConfig::Init(sys.dump());
        EXPECT_EQ(SystemConfig::GetAllCfg(c.key), c.expected) << c.key << " " << c.perInstall;
    }
    EXPECT_EQ(SystemConfig::ServerID, "s1");
    EXPECT_EQ(SystemConfig::GetAllCfg("NoSuchKey"), "");
}

TEST_F(Config, VersionsTakeTheLargerOfBothDocuments) {
    WriteExt(json{{"ResVersion", "15"}});
    SystemConfig::Init(BaseSyscfg().dump());
    EXPECT_EQ(SystemConfig::ResVersion, 15);
    WriteExt(json{{"ResVersion", "9"}});
    SystemConfig::Init(BaseSyscfg().dump());
    EXPECT_EQ(SystemConfig::ResVersion, 12);

    SystemConfig::SaveResVersion("10");
    EXPECT_EQ(SystemConfig::ResVersion, 12);
    EXPECT_EQ(SystemConfig::GetExtCfg("ResVersion"), "10");
    EXPECT_EQ(json::parse(ReadAll(ExtPath()))["ResVersion"], "10");
    SystemConfig::SavePatchVersion("8");
    EXPECT_EQ(SystemConfig::PatchVersion, 8);
    SystemConfig::Init(BaseSyscfg().dump());
    EXPECT_EQ(SystemConfig::ResVersion, 12);
    EXPECT_EQ(SystemConfig::PatchVersion, 8);
}

TEST_F(Config, SourceSwitchesFollowPerInstallKeysUnlessSimulatingOnline) {
    struct Case {
        json ext;
        bool lua, res;
    };
    const Case cases[] = {
        {json::object(), true, true},
        {json{{"LuaFromAB", "false"}}, false, true},
        {json{{"LuaFromAB", "true"}, {"ResFromAB", "0"}}, true, false},
        {json{{"LuaFromAB", "false"}, {"IsSimulateOnline", "true"}}, true, true},
    };
    for (const Case& c : cases) {
        WriteExt(c.ext);
        SystemConfig::Init(BaseSyscfg().dump());
        EXPECT_EQ(SystemConfig::IsLuaFromAb, c.lua) << c.ext.dump();
        EXPECT_EQ(SystemConfig::IsResFromAB, c.res) << c.ext.dump();
    }
}

TEST_F(Config, RouterComesFromNLogOnlyInDebugWithANonEmptyNLog) {
    json sys = BaseSyscfg();
    SystemConfig::Init(sys.dump());
    EXPECT_EQ(SystemConfig::RouterUrl, "http://router");
    sys["DebugMode"] = "true";
    SystemConfig::Init(sys.dump());
    EXPECT_TRUE(SystemConfig::IsDebug);
    EXPECT_EQ(SystemConfig::RouterUrl, "http://nlog");
    sys["NLog"] = "";
    SystemConfig::Init(sys.dump());
    EXPECT_EQ(SystemConfig::RouterUrl, "http://router");
}

TEST_F(Config, FoldersFollowThePlatformAndTheDeveloperPaths) {
    const std::string persistent = h->PersistentPath();
    SystemConfig::Init(BaseSyscfg().dump());
    EXPECT_EQ(SystemConfig::ResPathPackOut, (fs::path(persistent) / "res").string());
    EXPECT_EQ(SystemConfig::ResPathPackIn, "jar:file://" + h->GameFolder() + "!/assets");
    EXPECT_EQ(SystemConfig::DownPath, (fs::path(persistent) / "patch").string());
    EXPECT_EQ(SystemConfig::RootPath, persistent + "/");
    EXPECT_EQ(SystemConfig::GetLuaType(), "luascript64");

    json sys = BaseSyscfg();
    sys["DebugMode"] = "true";
    WriteExt(json{{"ResPath", "/dev/res"}, {"LuaFromAB", "false"}});
    SystemConfig::Init(sys.dump());
    EXPECT_EQ(SystemConfig::LuaFilePath, "/dev/res/luascript");

    h->GetEngine().GetFacts().platform = engine::RuntimePlatform::WindowsPlayer;
    SystemConfig::Init(BaseSyscfg().dump());
    EXPECT_EQ(SystemConfig::ResPathPackIn, (fs::path(h->GameFolder()) / "StreamingAssets").string());
}

TEST_F(Config, NoticeCheckStoresTheSumOfTheDate) {
    struct Case {
        int64_t utcMs;  // the harness runs at UTC+8
        const char* expected;
    };
    const Case cases[] = {
        {1'769'817'600'000, "2058"},  // 2026-01-31 08:00 local: 2026 + 1 + 31
        {1'772'323'200'000, "2030"},  // 2026-03-01 08:00 local: 2026 + 3 + 1
    };
    for (const Case& c : cases) {
        h.reset();
        engine::testing::HarnessOptions options;
        options.startWallClockMs = c.utcMs;
        h = std::make_unique<engine::testing::Harness>(options);
        SystemConfig::Init(BaseSyscfg().dump());
        SystemConfig::SaveNoticeCheck(2);
        const json saved = json::parse(ReadAll(ExtPath()));
        EXPECT_EQ(saved["NoticeLimitTime"], c.expected);
        EXPECT_EQ(saved["ShowNoticeState"], "2");
    }
}

TEST_F(Config, AnUnreadablePerInstallFileIsKeptAsideAndReported) {
    const std::string torn = "{\"Account\":\"player\",\"OID\":\"in";
    WriteExt(torn);
    SystemConfig::Init(BaseSyscfg().dump());
    EXPECT_EQ(SystemConfig::GetExtCfg("OID"), "");
    fs::path aside = ExtPath();
    aside += ".bad";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadAll(aside), torn);
    EXPECT_FALSE(fs::exists(ExtPath()));
    EXPECT_TRUE(h->Console().Contains(engine::LogType::Error, "extcfg.json"));
    EXPECT_FALSE(SystemConfig::IsFirstInstall);  // the file existed
}

TEST_F(Config, WritesAreWholeAndTheSecretIsNeverLogged) {
    SystemConfig::Init(BaseSyscfg().dump());
    EXPECT_EQ(SystemConfig::APP_SECRET, "s3cr3tK3yABCDEFG");
    SystemConfig::SaveExtCfg("deviceId", "dev-1");
    SystemConfig::SaveExtCfg();
    EXPECT_EQ(ReadAll(ExtPath()), "{\"Account\":\"\",\"deviceId\":\"dev-1\"}");
    for (const auto& entry : fs::directory_iterator(h->PersistentPath())) {
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }
    for (const auto& line : h->Console().Entries()) {
        EXPECT_EQ(line.message.find("s3cr3tK3y"), std::string::npos) << line.message;
    }
}

TEST_F(Config, AFullDiskKeepsThePerInstallFileAndTheChangeForTheNextSave) {
    SystemConfig::Init(BaseSyscfg().dump());
    SystemConfig::SaveExtCfg("deviceId", "dev-1");
    SystemConfig::SaveExtCfg();
    const std::string before = ReadAll(ExtPath());
    SystemConfig::SaveExtCfg("deviceId", "dev-2");
    {
        const engine::testing::DiskBudget full(8);
        EXPECT_THROW(SystemConfig::SaveExtCfg(), Qy::IOException);
    }
    EXPECT_EQ(ReadAll(ExtPath()), before);
    for (const auto& entry : fs::directory_iterator(h->PersistentPath())) {
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }
    SystemConfig::SaveExtCfg();
    EXPECT_EQ(ReadAll(ExtPath()), "{\"Account\":\"\",\"deviceId\":\"dev-2\"}");
}

TEST_F(Config, RequiredIntegersStopTheConfigurationStep) {
    for (const char* key : {"AppVersion", "ResVersion", "PatchVersion", "ChatMuteTime"}) {
        json sys = BaseSyscfg();
        sys[key] = "x1";
        EXPECT_THROW(SystemConfig::Init(sys.dump()), Qy::FormatException) << key;
    }
}

TEST_F(Config, APerInstallVersionThatDoesNotReadSetsTheFileAside) {
    for (const char* key : {"ResVersion", "PatchVersion"}) {
        const std::string text = json{{"Account", "player"}, {key, "soon"}}.dump();
        WriteExt(text);
        SystemConfig::Init(BaseSyscfg().dump());
        fs::path aside = ExtPath();
        aside += ".bad";
        EXPECT_EQ(ReadAll(aside), text) << key;
        EXPECT_FALSE(fs::exists(ExtPath())) << key;
        EXPECT_EQ(SystemConfig::ResVersion, 12) << key;
        EXPECT_EQ(SystemConfig::PatchVersion, 5) << key;
        EXPECT_EQ(SystemConfig::GetExtCfg("Account"), "") << key;
        EXPECT_TRUE(h->Console().Contains(engine::LogType::Error, std::string("\"") + key + "\" is not an integer"));
    }
}

class Host : public engine::Component {};

TEST_F(Config, AsyncLoadReadsThePackagedDocumentThenCallsBack) {
    const fs::path resources = fs::path(h->GameFolder()) / "Resources";
    fs::create_directories(resources);
    std::ofstream(resources / "syscfg.txt") << BaseSyscfg().dump();
    bool called = false;
    auto* host = engine::GameObject::Create("main")->AddComponent<Host>();
    host->StartCoroutine(SystemConfig::AsyncLoadCfg([&] { called = true; }));
    ASSERT_TRUE(h->RunUntil([&] { return called; }, 10));
    EXPECT_EQ(SystemConfig::AppVersion, 3);
    EXPECT_TRUE(h->Console().Contains(engine::LogType::Log, "==SyscfgPath==>syscfg"));

    fs::remove(resources / "syscfg.txt");
    called = false;
    host->StartCoroutine(SystemConfig::AsyncLoadCfg([&] { called = true; }));
    h->Step(1.0f / 60, 3);
    EXPECT_FALSE(called);  // an empty document has no AppVersion
    EXPECT_TRUE(h->Console().Contains(engine::LogType::Log, "=Syscfg load failed"));
}

}  // namespace
