/*
 * Feeds hand-written JSON replies to the router parser and checks the shared RouterInfo object it
 * fills, the archives it keeps and the loss codes it reports. The fixture configures 1.1.0 as the
 * installed version, clears the shared object around each test and records codes through a
 * process-wide hook. Reply and Zip build valid input that a test then spoils in one place. The
 * last test reads and changes the same object from Lua.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoseReportHook.h"
#include "resources/AppPackage/AppConst.h"
#include "resources/AppPackage/UpdateScriptTypes.h"

namespace {

using Assets::Plugins::Scripts::AppMgr::AppConst;
using Json = nlohmann::ordered_json;
using testing::ElementsAre;

class AppConstTest : public testing::Test {
protected:
    // The configuration comes before any parsing, because archives are compared with the installed
    // version it sets.
    void SetUp() override {
        Assets::Plugins::Scripts::Comlib::GLog::InitLog();
        // Installed 1.1.0: version number 11000.
        Qy::SystemConfig::Init(R"({"AppVersion": "1", "ResVersion": "1", "PatchVersion": "0", "ChatMuteTime": "0"})");
        AppConst::RouterInfo::SetInstance(nullptr);
        Qy::LoseReportHook::Install(
            [this](const std::string& code, const Json*, const std::string&) { codes.push_back(code); });
    }
    void TearDown() override {
        // The hook captures this fixture, so it is removed before the fixture is destroyed.
        Qy::LoseReportHook::Install(nullptr);
        AppConst::RouterInfo::SetInstance(nullptr);
        Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
    }

    // A reply with the three required ids. Members of extra are written last and replace equal
    // keys, so an extra agentId of "" spoils just that id.
    static Json Reply(Json extra) {
        Json reply = {{"agentId", 1}, {"pfId", 1}, {"upf", 1}};
        for (auto& [key, value] : extra.items()) reply[key] = value;
        return reply;
    }
    static Json Zip(const std::string& name, const std::string& version) {
        const std::string url = "http://cdn/p/" + name;
        return {{"version", version}, {"url", url}, {"url2", url}, {"size", "12"}, {"sign", "ab"}};
    }

    engine::testing::Harness h;
    std::vector<std::string> codes;
};

// Ids and apkVersion are read from numeric text too ("7" gives 7, "-3" gives -3), while ret, code
// and enterType take integers only. A member of the wrong kind leaves its field at the default:
// 200 for ret, 300 for code, 0 or empty text for the others.
TEST_F(AppConstTest, FieldsTakeOnlyMembersOfTheirKind) {
    const auto info = AppConst::ExplainRouterInfo(Json::parse(R"({
        "ret": "201", "code": 302.0, "srcIp": 5, "appResourceUrl": "app://x", "apkVersion": "12", "size": 99,
        "sign": "s", "newPacket": "n1", "newPacket2": "n2", "webStatic": "w", "resStatic": ["r"],
        "agentId": "7", "agentName": "an", "pfId": 8, "pfName": "pn", "upf": "-3",
        "incheck": 1, "enterType": "2", "whiteType": 4, "downloadRemoteRes": 1,
        "imgUploadUrl": "iu", "imgStaticUrl": "is", "loginInfo": "li", "gmUrl": "gm"})"));
    EXPECT_EQ(info, AppConst::RouterInfo::Instance());
    EXPECT_EQ(info->ret, 200) << "a string is no integer";
    EXPECT_EQ(info->code, 300) << "a float is no integer";
    EXPECT_EQ(info->srcIp, "");
    EXPECT_EQ(info->appResourceUrl, "app://x");
    EXPECT_EQ(info->apkVersion, 12);
    EXPECT_EQ(info->size, 0) << "only a string member is read";
    EXPECT_EQ(info->resStatic, "");
    EXPECT_EQ(info->agentId, 7);
    EXPECT_EQ(info->pfId, 8);
    EXPECT_EQ(info->upf, -3);
    EXPECT_EQ(info->inLying, 1);
    EXPECT_EQ(info->enterType, 0);
    EXPECT_EQ(info->whiteType, 4);
    EXPECT_EQ(info->downloadRemoteRes, 1);
    EXPECT_EQ(info->gmUrl, "gm");
    EXPECT_TRUE(info->UpdateList.empty());
}

TEST_F(AppConstTest, AReplyThatDoesNotReadLeavesTheInstanceAsItWas) {
    // Code 301 differs from the default 300 and is in none of the bad replies, so reading it back
    // shows that a failed parse replaced nothing.
    AppConst::ExplainRouterInfo(Reply({{"code", 301}}));
    // Each entry breaks one rule: a missing or fractional id, text beyond the 32-bit range, empty
    // or non-numeric text, an archive name without three numbers, or an archive version that is no
    // number.
    const std::vector<Json> bad = {
        Json::parse(R"({"pfId": 1, "upf": 1})"),
        Reply({{"pfId", 1.5}}),
        Reply({{"upf", "12345678901"}}),
        Reply({{"agentId", ""}}),
        Reply({{"apkVersion", "v2"}}),
        Reply({{"UpdateList", {Zip("pat.zip", "2")}}}),
        Reply({{"UpdateList", {Zip("patch1_x_2.zip", "2")}}}),
        Reply({{"UpdateList", {Zip("patch1_1.zip", "2")}}}),
        Reply({{"UpdateList", {Zip("patch1_1_3.zip", "three")}}}),
    };
    for (const Json& reply : bad) {
        EXPECT_ANY_THROW(AppConst::ExplainRouterInfo(reply)) << reply.dump();
        EXPECT_EQ(AppConst::RouterInfo::Instance()->code, 301) << reply.dump();
    }
}

TEST_F(AppConstTest, TheUpdateListKeepsNewerArchivesInTheirOrder) {
    Json reviewer = Zip("patch1_1_7.zip", "7");
    reviewer["isReviewer"] = "1";
    // With 1.1.0 counting as 11000, 1.1.2 (11002), 2.0.0 (20000) and 1.1.1 (11001) are newer and
    // stay; 1.1.0 is equal and 1.0.999 (10999) is older. 1.1.7 is newer too, but marked for
    // reviewers. The kept ones are not sorted.
    Json list = {Zip("patch1_1_2.zip?token=1", "2"), Zip("patch1_1_0.zip", "0"), Zip("patch1_0_999.zip", "9"), reviewer,
                 Zip("patch2_0_0.zip", "20"),        Zip("patch1_1_1.zip", "1")};
    std::vector<AppConst::ResZipVO> kept;
    AppConst::ExplainUpdateList(kept, Json{{"L", list}}, "L");
    std::vector<int32_t> versions;
    for (const auto& zip : kept) versions.push_back(zip.version);
    EXPECT_THAT(versions, ElementsAre(2, 20, 1));
    EXPECT_EQ(kept[0].size, 12);
    EXPECT_EQ(kept[0].sign, "ab");
    EXPECT_TRUE(codes.empty());
    // Each archive skipped for its version says so, naming both versions; the reviewer's says nothing.
    std::vector<std::string> skipped;
    for (const auto& entry : h.Console().Entries()) {
        if (entry.type == engine::LogType::Warning && entry.message.find("已跳过") != std::string::npos) {
            skipped.push_back(entry.message.substr(0, entry.message.find('\n')));
        }
    }
    EXPECT_THAT(skipped, ElementsAre(testing::HasSubstr("patch1_1_0.zip（更新包版本 1.1.0，已安装版本 1.1.0）"),
                                     testing::HasSubstr("patch1_0_999.zip（更新包版本 1.0.999，已安装版本 1.1.0）")));

    // A missing key adds nothing; an empty required text is reported as a JSON error.
    AppConst::ExplainUpdateList(kept, Json::object(), "L");
    // Still 3: a call appends to the list and does not empty it first.
    EXPECT_EQ(kept.size(), 3u);
    Json noUrl2 = Zip("patch1_1_4.zip", "4");
    noUrl2.erase("url2");
    // The archive without url2 is kept all the same, so the count rises to 4 while the code
    // reports the gap.
    AppConst::ExplainUpdateList(kept, Json{{"L", {noUrl2}}}, "L");
    EXPECT_EQ(kept.size(), 4u);
    EXPECT_THAT(codes, ElementsAre("3102"));
}

TEST_F(AppConstTest, NamesAndVersions) {
    // 1 * 10000 + 2 * 1000 + 3.
    EXPECT_EQ(AppConst::GetVersionNum(1, 2, 3), 12003);
    // The name starts after the last slash, even one inside the query, so "b.zip?x=1/2" gives "2";
    // without that slash it ends at the question mark.
    EXPECT_EQ(AppConst::GetUrlFileName("http://h/a/b.zip?x=1/2"), "2");
    EXPECT_EQ(AppConst::GetUrlFileName("http://h/a/b.zip?x=1"), "b.zip");
    for (const char* bad : {"", ".", "..", "a..b", "a\\b", "a/b"}) EXPECT_FALSE(AppConst::IsPlainFileName(bad)) << bad;
    EXPECT_TRUE(AppConst::IsPlainFileName("patch1_0_1.zip"));
    EXPECT_EQ(AppConst::ParseArchiveVersion("patch1_0_10.zip"), (std::array<int32_t, 3>{1, 0, 10}));
    // Every occurrence of the first five characters goes.
    EXPECT_EQ(AppConst::ParseArchiveVersion("res__3_res__4_5"), (std::array<int32_t, 3>{3, 4, 5}));
    EXPECT_EQ(AppConst::ParseArchiveVersion("pat.zip"), std::nullopt);
    EXPECT_EQ(AppConst::ParseArchiveVersion("patch1_2_3_4.zip"), std::nullopt);
}

TEST_F(AppConstTest, ScriptsReadAndWriteTheRouterInfo) {
    AppConst::ExplainRouterInfo(Reply({{"code", 302}, {"pfName", "pf"}, {"UpdateList", {Zip("patch1_1_5.zip", "5")}}}));
    engine::reflect::Registry registry;
    engine::reflect::RegisterEngineCoreTypes(registry);
    Assets::Plugins::Scripts::AppMgr::RegisterUpdateScriptTypes(registry);
    std::vector<std::string> errors;
    engine::lua::LuaRuntimeOptions options;
    // The options hold a plain pointer to the registry and a reference to errors, so both are
    // declared before the runtime and outlive it.
    options.registry = &registry;
    options.hooks.error = [&errors](std::string_view message) { errors.emplace_back(message); };
    engine::lua::LuaRuntime runtime(std::move(options));
    ASSERT_TRUE(runtime.SetGlobal("C_RouterInfo", AppConst::RouterInfo::Instance()));
    // Lua lists start at 1. AllUpdateList joins UpdateList and FirstUpdateList, so the zip made by
    // the script appears there as the second element.
    ASSERT_TRUE(runtime.DoString(R"(
        local R = Assets.Plugins.Scripts.AppMgr.AppConst.RouterInfo.Instance
        assert(R.code == 302 and R.pfName == "pf" and C_RouterInfo.pfName == "pf")
        assert(#R.UpdateList == 1 and R.UpdateList[1].version == 5 and R.UpdateList[1].size == 12)
        assert(#R.AllUpdateList == 1)
        R.code = 300
        R.gmUrl = "http://gm"
        local zip = Assets.Plugins.Scripts.AppMgr.AppConst.ResZipVO()
        zip.version = 6
        R.FirstUpdateList = { zip }
        assert(#R.AllUpdateList == 2 and R.AllUpdateList[2].version == 6)
    )",
                                 "=test"))
        << (errors.empty() ? "" : errors.front());
    // Read back in C++: the script's writes reached the shared object itself and not a copy.
    EXPECT_EQ(AppConst::RouterInfo::Instance()->code, 300);
    EXPECT_EQ(AppConst::RouterInfo::Instance()->gmUrl, "http://gm");
    ASSERT_EQ(AppConst::RouterInfo::Instance()->FirstUpdateList.size(), 1u);
    EXPECT_EQ(AppConst::RouterInfo::Instance()->FirstUpdateList[0].version, 6);
}

}  // namespace
