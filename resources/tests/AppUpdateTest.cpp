/*
 * Drives the whole start-up update over real HTTP on loopback: asking the router, downloading,
 * checking signs, unpacking, saving versions and entering the game. A test publishes archives and
 * a router reply, calls Check, steps the engine until the update enters or shows a sign of having
 * stopped, and then steps on a little before asserting. What the update reports through its hooks
 * gathers in Seen, while requests, files and console lines are read from the server, the disk and
 * the harness. The managers, hooks and configuration are process-wide, so the fixture sets them up
 * and takes them down around each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/testing/DiskBudget.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Comlib/LoseReportHook.h"
#include "foundation/Util/Md5Util.h"
#include "foundation/Util/RoutineUtil.h"
#include "foundation/tests/ZipFixture.h"
#include "net/Net/InstallUpdateHooks.h"
#include "net/Net/WebUtil.h"
#include "resources/ApkUpdate/PackDownload.h"
#include "resources/AppPackage/AppConst.h"
#include "resources/AppPackage/AppResMgr.h"
#include "resources/AppPackage/AppUpdateMgr.h"
#include "resources/AppPackage/UpdateHooks.h"
#include "tools/vesk-devserver/DevServer.h"

namespace {

namespace fs = std::filesystem;
using Assets::Plugins::Scripts::AppMgr::AppConst;
using Assets::Plugins::Scripts::AppMgr::AppResMgr;
using Assets::Plugins::Scripts::AppMgr::AppUpdateMgr;
using Assets::Plugins::Scripts::AppMgr::UpdateHooks;
using engine::LogType;
using engine::testing::HttpReply;
using engine::testing::HttpRequestRecord;
using Json = nlohmann::ordered_json;
using Qy::SystemConfig;
using testing::ElementsAre;
using vesk::devserver::ContentFault;
using vesk::devserver::DevServer;
using zipfixture::ZipEntry;

// The entry object's part: it ticks the scheduler each frame and hosts the routines.
struct Ticker : engine::Component {
    void Update() override { Qy::LoopManager::Loop(); }
};

std::string ReadFile(const fs::path& path) { return zipfixture::ReadFile(path); }

HttpReply Answer(int status, std::string body) {
    HttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// Relative paths with forward slashes, sorted because directory iteration has no fixed order.
// Empty folders do not show, and a missing folder gives an empty list, so tests that care about
// the folder itself check it separately.
std::vector<std::string> FilesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(folder).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// What the update told the world outside it, in order.
struct Seen {
    std::vector<std::string> codes;
    std::vector<int32_t> events;
    std::vector<std::pair<std::string, std::string>> actions;
    std::vector<std::string> tips;     // the loading screen's message line
    std::vector<std::string> screens;  // ShowMainInfo texts
    // A count and not a flag, so that entering the game twice is noticed.
    int entered = 0;
};

// A live client with the update wired as at start-up: the real HTTP utility asks the development router and
// content server on loopback; loss codes, SDK calls and the loading screen are recorded.
class AppUpdateTest : public testing::Test {
protected:
    // Starts from an emptied scheduler, then configures before creating the host, since the
    // addresses and paths used later come from the configuration. The host component is then
    // handed to both utilities that run routines on it.
    void SetUp() override {
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::InitLog();
        Configure({});
        host = engine::GameObject::Create("Main")->AddComponent<Ticker>();
        Plugins::Scripts::Util::RoutineUtil::Init(host);
        Qy::WebUtil::Init(host);
        Qy::InstallUpdateHooks();
        Qy::PackDownload::Clear();
        Qy::LoseReportHook::Install(
            [this](const std::string& code, const Json*, const std::string&) { seen.codes.push_back(code); });
        UpdateHooks::InstallSdk(
            [this](int32_t type) { seen.events.push_back(type); },
            [this](const std::string& type, const std::string& arg) { seen.actions.emplace_back(type, arg); });
        UpdateHooks::InstallLoadingScreen(
            {.ShowMainInfo = [this](const std::string& msg, float, float, bool) { seen.screens.push_back(msg); },
             .SetProgressTxt = [](const std::string&) {},
             .SetTxtBottomTips = [this](const std::string& msg) { seen.tips.push_back(msg); }});
        AppConst::RouterInfo::SetInstance(nullptr);
        fs::create_directories(Content());
    }

    // The managers go first, while the hooks and the HTTP utility they use are still in place. The
    // hooks capture this fixture, so they must be gone before its members are destroyed.
    void TearDown() override {
        AppUpdateMgr::DestroyInstance();
        AppResMgr::DestroyInstance();
        AppConst::RouterInfo::SetInstance(nullptr);
        UpdateHooks::Reset();
        Qy::LoseReportHook::Install(nullptr);
        Qy::PackDownload::Clear();
        Qy::WebUtil::Stop();
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
    }

    // Installed 1.1.0 (version number 11000), routed to the development server.
    void Configure(Json extra) {
        Json cfg = {{"AppVersion", "1"},
                    {"ResVersion", "1"},
                    {"PatchVersion", "0"},
                    {"ChatMuteTime", "0"},
                    {"Router", server.RouterUrl()}};
        // Extra members win over the defaults above. Tests also call this again midway to change
        // one setting, which puts the installed version back to 1.1.0 unless extra says otherwise.
        for (auto& [key, value] : extra.items()) cfg[key] = value;
        SystemConfig::Init(cfg.dump());
    }

    fs::path Content() const { return dir.Path() / "content"; }
    fs::path PackOut() const { return SystemConfig::ResPathPackOut; }
    fs::path Down() const { return SystemConfig::DownPath; }

    void Publish(const std::string& name, const std::vector<ZipEntry>& entries) {
        // The name may hold folders, as in "pkg/game.zip", so the parent is made first. The rescan
        // has to follow the write, or the server would not know the new bytes.
        fs::create_directories((Content() / name).parent_path());
        zipfixture::BuildZip(Content() / name, entries);
        server.Rescan();
    }
    void PublishBytes(const std::string& name, const std::string& bytes) {
        zipfixture::WriteFile(Content() / name, bytes);
        server.Rescan();
    }
    // The router's reply; UpdateList elements naming a "file" get its address, size and sign.
    void Route(Json reply) {
        // Only absent ids are filled in, so a test can pass its own, such as a pfId of "22".
        for (const char* key : {"agentId", "pfId", "upf"}) {
            if (!reply.contains(key)) reply[key] = 1;
        }
        // The temporary stream closes at the end of this statement, so the reply is completely on
        // disk before a test starts the check.
        std::ofstream(RouterFile()) << reply.dump();
    }
    // The version goes out as text. The "file" member names published content, from which the
    // server completes the element.
    static Json Archive(const std::string& file, int version) {
        return {{"version", std::to_string(version)}, {"file", file}};
    }
    std::string RouterFile() const { return (dir.Path() / "router.json").string(); }

    // Only starts the update; nothing waits here. The callback runs during later engine steps and
    // counts each entry into the game.
    void Check() {
        AppUpdateMgr::Instance().CheckUpdate([this] { ++seen.entered; });
    }
    // Runs the update until it entered the game or the condition says it stopped.
    bool RunUntil(const std::function<bool()>& done) { return h.RunUntil(done); }
    bool RunToEnter() {
        return RunUntil([this] { return seen.entered > 0; });
    }
    // Looks through all codes gathered so far. A test that loops over cases must therefore reset
    // seen before each pass, or a code left from the pass before would end the wait at once.
    bool RunToCode(const std::string& code) {
        return RunUntil(
            [this, code] { return std::find(seen.codes.begin(), seen.codes.end(), code) != seen.codes.end(); });
    }
    bool RunToLog(const std::string& text) {
        return RunUntil([this, text] { return Logged(text); });
    }
    // Searches the whole console, which resetting seen does not clear.
    bool Logged(const std::string& text) {
        for (const auto& entry : h.Console().Entries()) {
            if (entry.message.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // The first console line holding the text, -1 when none.
    long LogIndex(const std::string& text) {
        const auto entries = h.Console().Entries();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].message.find(text) != std::string::npos) return static_cast<long>(i);
        }
        return -1;
    }
    // The path must match exactly and starts with a slash, as in "/patch1_1_1.zip".
    std::vector<HttpRequestRecord> Requests(const std::string& method, const std::string& path) {
        std::vector<HttpRequestRecord> out;
        for (HttpRequestRecord& r : server.Http().Log()) {
            if (r.method == method && r.path == path) out.push_back(std::move(r));
        }
        return out;
    }
    // Counts whatever was asked besides the router, HEAD requests included, so one archive fetched
    // without trouble counts as 2.
    size_t ContentRequests() {
        size_t n = 0;
        for (const HttpRequestRecord& r : server.Http().Log()) n += r.path != "/router" ? 1 : 0;
        return n;
    }
    // Steps on, so a second entry or a late callback would show.
    void Settle() { h.Step(1.0f / 60, 30); }

    // The order of these members matters: the server is built from paths inside dir, and members
    // are destroyed in reverse, so the server is gone before its folder is removed.
    engine::testing::TempDir dir{"vesk-update"};
    DevServer server{{.root = (dir.Path() / "content").string(), .routerFile = (dir.Path() / "router.json").string()}};
    engine::testing::Harness h;
    Ticker* host = nullptr;
    Seen seen;
};

TEST_F(AppUpdateTest, DiffUpdateDownloadsUnpacksSavesVersionsAndEntersOnce) {
    // Both archives are newer than the installed 1.1.0. They share ui/a.ab, so its final content
    // tells which was applied last, while the "ui/" entry is a bare folder that must not turn into
    // a file.
    Publish("patch1_1_1.zip", {{"ui/", ""}, {"ui/a.ab", "A1"}, {"cfg/x.json", "{}"}});
    Publish("patch1_1_2.zip", {{"ui/a.ab", "A2"}, {"ui/b.ab", "B2"}});
    // Ids come once as text and once as a number, because the parser takes both forms.
    Route({{"code", 302},
           {"UpdateList", {Archive("patch1_1_1.zip", 1), Archive("patch1_1_2.zip", 2)}},
           {"srcIp", "10.0.0.7"},
           {"pfId", "22"},
           {"agentId", 33},
           {"resStatic", "http://res/"},
           {"incheck", 1},
           {"enterType", 2}});
    Check();
    ASSERT_TRUE(RunToEnter());
    Settle();

    EXPECT_EQ(seen.entered, 1);
    // The list must match exactly, so an additional, repeated or misplaced code fails the test.
    EXPECT_THAT(seen.codes, ElementsAre("10402", "10202", "10404", "10405", "10406"));
    // Both events appear after a completed unpack; where the archive is refused, only 320 is seen.
    EXPECT_THAT(seen.events, ElementsAre(320, 321));
    EXPECT_TRUE(seen.actions.empty());
    EXPECT_THAT(FilesUnder(PackOut()), ElementsAre("cfg/x.json", "ui/a.ab", "ui/b.ab"));
    EXPECT_EQ(ReadFile(PackOut() / "ui/a.ab"), "A2") << "the later archive is applied last";
    EXPECT_TRUE(FilesUnder(Down()).empty()) << "the download folder is emptied";
    EXPECT_EQ(seen.screens.back(), "资源处理完毕");

    // Versions: every entry holds the largest archive version, saved to disk before any quit.
    for (const char* entry : {"ui/a.ab", "ui/b.ab", "cfg/x.json"}) EXPECT_EQ(engine::Prefs::GetInt(entry), 2) << entry;
    // Parsed from the file and not asked of Prefs, which could answer from memory without anything
    // having been saved.
    const Json prefs = Json::parse(ReadFile(fs::path(h.PersistentPath()) / "prefs.json"));
    EXPECT_NE(prefs.dump().find("ui/b.ab"), std::string::npos) << prefs.dump();
    EXPECT_EQ(SystemConfig::PatchVersion, 2);
    // The external configuration stores the version as text, hence "2" here and the number 2
    // above.
    const Json ext = Json::parse(ReadFile(SystemConfig::ExtSyscfgPath));
    EXPECT_EQ(ext["PatchVersion"], "2");

    // The reply reached the configuration.
    EXPECT_EQ(SystemConfig::clientIp, "10.0.0.7");
    EXPECT_EQ(SystemConfig::resStaticAddr, "http://res/");
    EXPECT_EQ(SystemConfig::GetExtCfg("Om_PfNum"), "22");
    EXPECT_EQ(SystemConfig::GetExtCfg("Om_AgentId"), "33");
    EXPECT_EQ(SystemConfig::GetExtCfg("adult"), "1");
    EXPECT_TRUE(SystemConfig::IS_CHECKING_PRE);
    EXPECT_FALSE(SystemConfig::IS_IOS_CHECKING);
    EXPECT_EQ(AppConst::RouterInfo::Instance()->pfId, 22);
}

TEST_F(AppUpdateTest, NothingToFetchEntersAtOnceAndEmptiesTheDownloadFolder) {
    struct Case {
        const char* name;
        Json reply;
        engine::NetworkReachability reach;
        std::vector<std::string> codes;
    };
    const std::vector<Case> cases = {
        {"enter",
         {{"code", 300}, {"UpdateList", Json::array()}},
         engine::NetworkReachability::ReachableViaLocalAreaNetwork,
         {"10402", "10203"}},
        {"unknown code",
         {{"code", 303}},
         engine::NetworkReachability::ReachableViaCarrierDataNetwork,
         {"10403", "10203"}},
        // A diff reply whose archives are all installed or for reviewers acts as an enter.
        {"diff with nothing new",
         {{"code", 302},
          {"UpdateList",
           {Archive("patch1_1_0.zip", 1),
            Archive("patch1_0_9.zip", 1),
            {{"version", "5"}, {"file", "patch1_1_5.zip"}, {"isReviewer", "1"}}}}},
         engine::NetworkReachability::ReachableViaLocalAreaNetwork,
         {"10402", "10202", "10404"}},
    };
    // These archives really exist on the server, so the zero content requests below come from the
    // update's decision and not from missing files. Against the installed 11000, 1.1.0 is equal,
    // 1.0.9 (10009) is older and 1.1.5 is newer but only for reviewers.
    Publish("patch1_1_0.zip", {{"a.txt", "0"}});
    Publish("patch1_0_9.zip", {{"a.txt", "9"}});
    Publish("patch1_1_5.zip", {{"a.txt", "5"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Codes, entries and the request log would otherwise add up over the cases and spoil the
        // exact comparisons.
        seen = {};
        server.Http().ClearLog();
        h.GetEngine().GetFacts().internetReachability = c.reach;
        // A leftover inside a subfolder, to show that emptying goes below the top level.
        zipfixture::WriteFile(Down() / "left" / "over.zip", "old");
        Route(c.reply);
        Check();
        ASSERT_TRUE(RunToEnter());
        Settle();
        EXPECT_EQ(seen.entered, 1);
        EXPECT_EQ(seen.codes, c.codes);
        EXPECT_EQ(ContentRequests(), 0u);
        EXPECT_TRUE(FilesUnder(Down()).empty());
        EXPECT_TRUE(seen.events.empty());
        // No archive was applied, so the installed patch version stays at 0.
        EXPECT_EQ(SystemConfig::PatchVersion, 0);
    }
}

TEST_F(AppUpdateTest, NewPackageIsFetchedCheckedAndHandedToTheInstaller) {
    PublishBytes("pkg/game_2.apk", std::string(3000, 'p'));
    Route({{"code", 301}, {"newPacketFile", "pkg/game_2.apk"}});
    Check();
    // Waits for the installer call, since a package update does not enter the game.
    ASSERT_TRUE(RunUntil([this] { return !seen.actions.empty(); }));
    Settle();
    const std::string apk = (Down() / "game_2.apk").string();
    EXPECT_THAT(seen.actions, ElementsAre(std::pair<std::string, std::string>("InstallAPK", apk)));
    EXPECT_EQ(ReadFile(apk), std::string(3000, 'p'));
    // No unpack codes and no event 321: the package is handed over as one file and not opened.
    EXPECT_THAT(seen.codes, ElementsAre("10402", "10204", "10405"));
    EXPECT_THAT(seen.events, ElementsAre(320));
    EXPECT_EQ(seen.entered, 0) << "installing ends the step";
}

TEST_F(AppUpdateTest, APackageThatDoesNotMatchItsSignNeverReachesTheInstaller) {
    struct Case {
        const char* name;
        std::string sign;
        size_t gets;
    };
    // gets is the number of downloads expected. Without a sign no download could ever be
    // confirmed, so none is tried; with a sign that the bytes do not match, the package is fetched
    // three times before the update gives up.
    const std::vector<Case> cases = {
        // Already downloaded, the right bytes, but no usable sign: refused without fetching.
        {"no usable sign", "", 0},
        {"the sign of other bytes", Qy::Md5Util::CreateMd5(std::string_view("other")), 3},
    };
    PublishBytes("game_2.apk", std::string(2000, 'q'));
    const std::string apk = (Down() / "game_2.apk").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen = {};
        server.Http().ClearLog();
        // Written anew for each case, because a refusal deletes the local package.
        zipfixture::WriteFile(apk, std::string(2000, 'q'));
        Route({{"code", 301}, {"newPacketFile", "game_2.apk"}, {"sign", c.sign}});
        Check();
        ASSERT_TRUE(RunToCode("10409"));
        Settle();
        EXPECT_TRUE(seen.actions.empty());
        EXPECT_EQ(Requests("GET", "/game_2.apk").size(), c.gets);
        // The refused package is removed, so a later start cannot find it in the download folder.
        EXPECT_FALSE(fs::exists(apk));
        EXPECT_THAT(seen.codes, ElementsAre("10402", "10204", "10405", "10409"));
        EXPECT_EQ(seen.entered, 0);
    }
}

TEST_F(AppUpdateTest, RouterFailuresStopWithTheConnectFailCodeAndAMessage) {
    struct Case {
        const char* name;
        HttpReply reply;
        size_t requests;  // bad bodies and dead servers are asked three times in all
        const char* logged;
    };
    // A failed request or a body that is not JSON may pass, so it is asked for again, three times
    // in all. JSON that parses but cannot be used is final after one request. The last column is a
    // console text naming the cause; the player sees the same message in each case.
    const std::vector<Case> cases = {
        {"503", Answer(503, "busy"), 3, "连接不到服务器，是否重新连接"},
        {"not JSON", Answer(200, "<html>"), 3, "连接不到服务器，是否重新连接"},
        {"no agentId", Answer(200, R"({"code":300,"pfId":1,"upf":1})"), 1, "agentId==>"},
        {"no pfId", Answer(200, R"({"code":300,"agentId":1,"upf":1})"), 1, "pfId==>"},
        {"no upf", Answer(200, R"({"code":300,"agentId":1,"pfId":1})"), 1, "upf==>"},
        {"pfId not a number", Answer(200, R"({"code":300,"agentId":1,"pfId":"x1","upf":1})"), 1, "Router信息无法解析"},
        {"not an object", Answer(200, "[1,2]"), 1, "Router信息无法解析"},
        {"bad archive name", Answer(200, R"({"code":302,"agentId":1,"pfId":1,"upf":1,"UpdateList":[
             {"version":"2","url":"http://h/p.zip","url2":"http://h/p.zip","size":"1"}]})"),
         1, "更新包名称格式不正确"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen = {};
        server.Http().ClearLog();
        // Takes the place of the file-based router, which could not send a bad status or a body
        // that is not JSON. The reply is captured by copy, so the handler does not depend on the
        // loop variable.
        server.Http().Handle("GET", "/router", [reply = c.reply](const HttpRequestRecord&) { return reply; });
        Check();
        ASSERT_TRUE(RunToCode("10206"));
        Settle();
        EXPECT_THAT(seen.codes, ElementsAre("10402", "10206"));
        EXPECT_THAT(seen.tips, ElementsAre("连接不到服务器，是否重新连接"));
        EXPECT_EQ(Requests("GET", "/router").size(), c.requests);
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(seen.entered, 0);
        EXPECT_EQ(ContentRequests(), 0u);
    }
}

TEST_F(AppUpdateTest, WithNoWayToAskTheRouterTheCheckFailsAtOnce) {
    Route({{"code", 300}});
    for (const bool hookMissing : {false, true}) {
        SCOPED_TRACE(hookMissing ? "no GET installed" : "no HTTP host");
        seen = {};
        if (hookMissing) {
            UpdateHooks::InstallGet(nullptr);
        } else {
            Qy::WebUtil::mono = nullptr;
        }
        Check();
        // Stepping a fixed half second is enough here: with nothing to wait for, the failure has
        // to come without retries or timeouts.
        Settle();
        EXPECT_THAT(seen.codes, ElementsAre("10402", "10206"));
        EXPECT_THAT(seen.tips, ElementsAre("连接不到服务器，是否重新连接"));
        EXPECT_EQ(server.Http().RequestCount(), 0u);
        EXPECT_EQ(seen.entered, 0);
    }
}

TEST_F(AppUpdateTest, WithoutNetworkNothingIsAskedAndTheStepWaits) {
    // Must be set before the check starts, because reachability is looked at before the first
    // request and even before the first code is reported.
    h.GetEngine().GetFacts().internetReachability = engine::NetworkReachability::NotReachable;
    bool back = false;
    // The exchange returns the flag and clears it, so one press is reported once, like a key that
    // went down in a single frame.
    UpdateHooks::InstallBackKey([&back] { return std::exchange(back, false); });
    Route({{"code", 300}});
    Check();
    Settle();
    EXPECT_TRUE(Logged("网络异常,请检查网络"));
    EXPECT_EQ(server.Http().RequestCount(), 0u);
    EXPECT_TRUE(seen.codes.empty());
    EXPECT_EQ(seen.entered, 0);
    // The back key is only answered with a line while the update holds the screen.
    back = true;
    // One step is enough, as the key is polled every frame.
    h.Step();
    EXPECT_TRUE(Logged("确定停止更新，马上退出游戏？"));
}

TEST_F(AppUpdateTest, AnArchiveThatNeverMatchesItsMd5FailsAfterThreeTries) {
    Publish("patch1_1_1.zip", {{"a.txt", "1"}});
    // The archive itself is sound; the fault makes the advertised MD5 wrong, so each download
    // completes and then fails its check.
    server.SetFault("patch1_1_1.zip", ContentFault{.wrongMd5 = true});
    Route({{"code", 302}, {"UpdateList", {Archive("patch1_1_1.zip", 1)}}});
    Check();
    ASSERT_TRUE(RunToCode("10409"));
    Settle();
    EXPECT_EQ(Requests("GET", "/patch1_1_1.zip").size(), 3u);
    // Three downloads still give a single 10408, followed by the final 10409.
    EXPECT_THAT(seen.codes, ElementsAre("10402", "10202", "10404", "10405", "10408", "10409"));
    EXPECT_TRUE(Logged("下载差异包失败，是否重新下载"));
    EXPECT_EQ(seen.entered, 0);
    EXPECT_TRUE(FilesUnder(PackOut()).empty());
    EXPECT_EQ(SystemConfig::PatchVersion, 0);
}

TEST_F(AppUpdateTest, AnArchiveWithoutAUsableSignIsAppliedOnlyWhereUnsignedPatchesAreAllowed) {
    Publish("patch1_1_1.zip", {{"a.txt", "1"}});
    const std::string local = ReadFile(Content() / "patch1_1_1.zip");
    // The refusal runs first, under the default configuration; the second pass switches the
    // permission on and must then apply the very same bytes.
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "refused");
        seen = {};
        if (allowed) Configure({{"AllowUnsignedPatches", "true"}});
        // Already downloaded whole: without a sign nothing can vouch for it.
        zipfixture::WriteFile(Down() / "patch1_1_1.zip", local);
        // The sign "n/a" is given outright and is no MD5 text, so it counts as having no sign.
        Route({{"code", 302}, {"UpdateList", {{{"version", "1"}, {"file", "patch1_1_1.zip"}, {"sign", "n/a"}}}}});
        Check();
        if (allowed) {
            ASSERT_TRUE(RunToEnter());
            EXPECT_EQ(ReadFile(PackOut() / "a.txt"), "1");
        } else {
            ASSERT_TRUE(RunToCode("10409"));
            Settle();
            EXPECT_EQ(seen.entered, 0);
            EXPECT_TRUE(FilesUnder(PackOut()).empty());
        }
    }
}

TEST_F(AppUpdateTest, ArchivesAreAppliedInTheirNumbersOrder) {
    // Both archives hold a.txt, so its final content shows the order: applied by number, 9 comes
    // before 10 and "ten" remains.
    Publish("patch1_1_9.zip", {{"a.txt", "nine"}, {"nine.txt", "9"}});
    Publish("patch1_1_10.zip", {{"a.txt", "ten"}});
    // Listed newest first, and "patch1_1_10" sorts before "patch1_1_9" as text.
    Route({{"code", 302}, {"UpdateList", {Archive("patch1_1_10.zip", 10), Archive("patch1_1_9.zip", 9)}}});
    Check();
    ASSERT_TRUE(RunToEnter());
    EXPECT_EQ(ReadFile(PackOut() / "a.txt"), "ten");
    const long nine = LogIndex("开始解压单个文件：" + (Down() / "patch1_1_9.zip").string());
    const long ten = LogIndex("开始解压单个文件：" + (Down() / "patch1_1_10.zip").string());
    // A missing line would be -1 and pass the comparison below, so its presence is required first.
    ASSERT_GE(nine, 0);
    EXPECT_LT(nine, ten);
    // nine.txt comes only from archive 9 but is recorded as 10: every unpacked entry gets the
    // largest version of the run.
    EXPECT_EQ(engine::Prefs::GetInt("nine.txt"), 10);
    EXPECT_EQ(SystemConfig::PatchVersion, 10);
}

TEST_F(AppUpdateTest, AnArchiveLeavingThePackOutFolderIsRefusedWhole) {
    // From the pack-out folder, "../x" points to a file x next to it. The harmless entry comes
    // first, so its absence afterwards shows that nothing of the archive stays, not even what
    // precedes the bad entry.
    Publish("patch1_1_1.zip", {{"ok.txt", "fine"}, {"../x", "escaped"}});
    Route({{"code", 302}, {"UpdateList", {Archive("patch1_1_1.zip", 1)}}});
    Check();
    ASSERT_TRUE(RunToLog("解压资源失败: "));
    Settle();
    EXPECT_FALSE(fs::exists(PackOut().parent_path() / "x"));
    EXPECT_TRUE(FilesUnder(PackOut()).empty());
    EXPECT_EQ(seen.entered, 0);
    EXPECT_EQ(SystemConfig::PatchVersion, 0);
    EXPECT_FALSE(engine::Prefs::HasKey("ok.txt"));
    EXPECT_THAT(seen.events, ElementsAre(320));
}

TEST_F(AppUpdateTest, ArchiveAddressesWithoutAPlainFileNameAreRefused) {
    Publish("patch1_1_3.zip", {{"good.txt", "3"}});
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
    // After the last slash these leave "..", an empty name, a name with backslashes and a name
    // with two dots in a row. Each is refused as a file name, although the last two end like
    // ordinary archives.
    const char* bad[] = {"/dir/..", "/", "/a\\..\\patch1_1_4.zip", "/patch..1_1_5.zip"};
    Json list = Json::array();
    for (const char* path : bad) {
        list.push_back({{"version", "9"}, {"url", base + path}, {"url2", base + path}, {"size", "10"}, {"sign", ""}});
    }
    // The good archive stands last, so it is reached only if the refused ones are skipped without
    // stopping the update.
    list.push_back(Archive("patch1_1_3.zip", 3));
    Route({{"code", 302}, {"UpdateList", list}});
    Check();
    ASSERT_TRUE(RunToEnter());
    for (const char* path : bad) {
        EXPECT_TRUE(Logged("更新包地址中的文件名不合法，已拒绝：" + base + path)) << path;
    }
    EXPECT_EQ(AppConst::RouterInfo::Instance()->UpdateList.size(), 1u);
    EXPECT_THAT(FilesUnder(PackOut()), ElementsAre("good.txt"));
    EXPECT_EQ(SystemConfig::PatchVersion, 3);
    EXPECT_EQ(ContentRequests(), 2u) << "HEAD and GET of the good archive only";
}

TEST_F(AppUpdateTest, APackageAddressWithoutAPlainFileNameStopsTheStep) {
    // The address ends in a slash and so has no file name. Sign and size are well formed, which
    // leaves the name as the only reason to refuse.
    Route({{"code", 301}, {"newPacket", "http://127.0.0.1:1/pkg/"}, {"sign", std::string(32, 'a')}, {"size", "10"}});
    Check();
    ASSERT_TRUE(RunToLog("安装包地址中的文件名不合法，已拒绝："));
    Settle();
    EXPECT_EQ(seen.entered, 0);
    EXPECT_TRUE(seen.actions.empty());
    EXPECT_EQ(ContentRequests(), 0u);
}

// The local copies decide what is fetched: a partial file continues, a whole one that fails is fetched again.
TEST_F(AppUpdateTest, LocalFilesAreKeptContinuedOrFetchedAgain) {
    const std::string bytes(100, 'z');
    // Built outside the content folder, so the exact bytes are known before publishing and the
    // local copies can be cut from them. A zip with one entry needs at least 98 bytes for its
    // headers, so 40 bytes are always a partial file.
    zipfixture::BuildZip(dir.Path() / "scratch.zip", {{"p.txt", std::string(5000, 'k')}});
    const std::string zip = ReadFile(dir.Path() / "scratch.zip");
    struct Case {
        const char* name;
        std::string local;  // "" = no local file
        std::string range;  // of the GET; "" = not fetched
    };
    // Size decides first. A shorter file continues at its length, here byte 40, whatever it holds;
    // a file of full size is checked and, if wrong, fetched from 0; a longer one also starts over.
    // Only the right bytes avoid a download.
    const std::vector<Case> cases = {
        {"missing", "", "bytes=0-"},
        {"partial", zip.substr(0, 40), "bytes=40-"},
        {"partial and wrong", std::string(40, '!'), "bytes=40-"},
        {"whole and wrong", std::string(zip.size(), '!'), "bytes=0-"},
        {"too long", zip + "extra", "bytes=0-"},
        {"whole and right", zip, ""},
    };
    PublishBytes("patch1_1_1.zip", zip);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen = {};
        server.Http().ClearLog();
        // The pass before has installed 1.1.1. Without clearing its files and setting the patch
        // version back to 0, the archive would count as installed (11001 is not above 11001) and
        // be skipped.
        fs::remove_all(PackOut());
        if (!c.local.empty()) zipfixture::WriteFile(Down() / "patch1_1_1.zip", c.local);
        SystemConfig::PatchVersion = 0;
        Route({{"code", 302}, {"UpdateList", {Archive("patch1_1_1.zip", 1)}}});
        Check();
        // A continued file that still fails is fetched again from the start: the first range tells the decision.
        ASSERT_TRUE(RunToEnter());
        const auto gets = Requests("GET", "/patch1_1_1.zip");
        if (c.range.empty()) {
            EXPECT_TRUE(gets.empty());
        } else {
            ASSERT_FALSE(gets.empty());
            // Only the first request is checked, since "partial and wrong" goes on at 40, fails
            // its check and is then fetched again.
            EXPECT_EQ(gets[0].Header("Range"), c.range);
        }
        EXPECT_EQ(ReadFile(PackOut() / "p.txt"), std::string(5000, 'k'));
    }
}

TEST_F(AppUpdateTest, AnUnpackThatRunsOutOfRoomKeepsTheInstalledFilesAndTriesAgainAtTheNextStart) {
    zipfixture::WriteFile(PackOut() / "ui/a.ab", "installed A");
    // 262144 equal bytes shrink to a small archive, so the download fits into the 1000 bytes of
    // room but the unpacked file does not.
    const std::string big(256 * 1024, 'n');
    Publish("patch1_1_1.zip", {{"ui/a.ab", big}, {"ui/b.ab", "B1"}});
    Route({{"code", 302}, {"UpdateList", {Archive("patch1_1_1.zip", 1)}}});
    {
        // The download itself has room; the unpack does not.
        const engine::testing::DiskBudget room(1000);
        Check();
        // The budget lasts until the end of this block, so the failure must be reached inside it;
        // afterwards there is room again.
        ASSERT_TRUE(RunUntil([this] { return h.Console().Contains(engine::LogType::Error, "解压资源失败: "); }));
        Settle();
    }
    EXPECT_EQ(seen.entered, 0);
    // The archive would have replaced this file. Its old content shows that nothing is swapped in
    // before the whole archive is unpacked.
    EXPECT_EQ(ReadFile(PackOut() / "ui/a.ab"), "installed A");
    EXPECT_FALSE(fs::exists(PackOut() / "ui/b.ab"));
    // Temporary unpack folders would lie next to the pack-out folder with ".unzip-" in their
    // names; none may be left behind.
    for (const auto& entry : fs::directory_iterator(PackOut().parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find(".unzip-"), std::string::npos) << entry.path();
    }
    EXPECT_THAT(seen.codes, testing::Contains("10408"));
    EXPECT_EQ(seen.tips.back(), "解压游戏数据失败，请检查存储空间后重启游戏");
    EXPECT_EQ(SystemConfig::PatchVersion, 0);
    EXPECT_EQ(engine::Prefs::GetInt("ui/a.ab"), 0);
    EXPECT_TRUE(fs::exists(Down() / "patch1_1_1.zip")) << "kept for the next start";

    // The next start, with room: the kept archive is checked, unpacked and its version saved.
    AppUpdateMgr::DestroyInstance();
    seen = {};
    server.Http().ClearLog();
    // The router file is unchanged, and the patch version is still 0, so the same archive is
    // offered and accepted again.
    Check();
    ASSERT_TRUE(RunToEnter());
    // The kept file has the full size and the right MD5, so it is unpacked without being
    // downloaded again.
    EXPECT_TRUE(Requests("GET", "/patch1_1_1.zip").empty());
    EXPECT_EQ(ReadFile(PackOut() / "ui/a.ab"), big);
    EXPECT_EQ(ReadFile(PackOut() / "ui/b.ab"), "B1");
    EXPECT_EQ(SystemConfig::PatchVersion, 1);
    EXPECT_EQ(engine::Prefs::GetInt("ui/a.ab"), 1);
}

TEST_F(AppUpdateTest, ANewInstallPurgesDownloadedResourcesAndTheirVersions) {
    // The built-in values of the new install: patch 1 and resources 3. The calls below then save
    // the values an older install would have left, patch 7 and resources 5, under a different
    // install id.
    Configure({{"OID", "install-2"}, {"PatchVersion", "1"}, {"ResVersion", "3"}});
    SystemConfig::SaveExtCfg("OID", "install-1");
    SystemConfig::SaveExtCfg("PatchVersion", "7");
    SystemConfig::SaveExtCfg("ResVersion", "5");
    // Both versions are read again after saving, so the saved 7 takes effect over the built-in 1,
    // as the next check confirms.
    SystemConfig::InitPatchVersion();
    SystemConfig::InitResVersion();
    ASSERT_EQ(SystemConfig::PatchVersion, 7);
    zipfixture::WriteFile(PackOut() / "ui/a.ab", "old");
    zipfixture::WriteFile(PackOut() / "b.txt", "old");
    engine::Prefs::SetInt("ui/a.ab", 7);
    engine::Prefs::SetInt("b.txt", 7);
    // This key belongs to no file in the pack-out folder, so the purge must leave it alone.
    engine::Prefs::SetInt("unrelated", 1);

    std::vector<std::string> calls;
    AppResMgr::Instance().DelOldRes([&calls](const std::string& text) { calls.push_back(text); });
    EXPECT_THAT(calls, ElementsAre("资源检查完毕."));
    // Only the contents go; the folder itself has to be there for later unpacking.
    EXPECT_TRUE(fs::is_directory(PackOut()));
    EXPECT_TRUE(FilesUnder(PackOut()).empty());
    EXPECT_FALSE(engine::Prefs::HasKey("ui/a.ab"));
    EXPECT_FALSE(engine::Prefs::HasKey("b.txt"));
    EXPECT_EQ(engine::Prefs::GetInt("unrelated"), 1);
    // Versions fall back to the built-in ones. Keeping 7 would make the update skip patches whose
    // files have just been deleted.
    EXPECT_EQ(SystemConfig::PatchVersion, 1);
    EXPECT_EQ(SystemConfig::ResVersion, 3);
    const Json ext = Json::parse(ReadFile(SystemConfig::ExtSyscfgPath));
    EXPECT_EQ(ext["OID"], "install-2");
    EXPECT_EQ(ext["PatchVersion"], "1");
    EXPECT_EQ(ext["ResVersion"], "3");
    EXPECT_TRUE(Logged("检查出新的整包，准备删除外部资源"));

    // The same install again keeps everything.
    zipfixture::WriteFile(PackOut() / "c.txt", "new");
    // The saved id now equals the built-in one, so nothing is deleted, yet the callback still runs
    // and brings the calls to 2.
    AppResMgr::Instance().DelOldRes([&calls](const std::string& text) { calls.push_back(text); });
    EXPECT_THAT(FilesUnder(PackOut()), ElementsAre("c.txt"));
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(AppUpdateTest, NoBuiltInInstallIdOrTheEditorNeverPurges) {
    // The fixture's configuration has no OID. A saved id alone must not lead to a purge, as there
    // is nothing to compare it with.
    zipfixture::WriteFile(PackOut() / "keep.txt", "x");
    SystemConfig::SaveExtCfg("OID", "install-1");
    AppResMgr::Instance().DelOldRes(nullptr);
    EXPECT_THAT(FilesUnder(PackOut()), ElementsAre("keep.txt"));

    // Now the ids differ, which would purge on a device, so only the editor flag keeps the file.
    Configure({{"OID", "install-2"}});
    SystemConfig::SaveExtCfg("OID", "install-1");
    h.GetEngine().GetFacts().isEditor = true;
    AppResMgr::Instance().DelOldRes(nullptr);
    // The flag is cleared again so that the rest of the test and TearDown run as on a device.
    h.GetEngine().GetFacts().isEditor = false;
    EXPECT_THAT(FilesUnder(PackOut()), ElementsAre("keep.txt"));
}

}  // namespace
