#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "engine/testing/HttpServer.h"
#include "engine/web/WebManager.h"
#include "nlohmann/json.hpp"
#include "publisher_sdk/TQSDKPC_Core/TQCfgManager.h"
#include "publisher_sdk/TQSDKPC_Core/TQGlobalData.h"
#include "publisher_sdk/TQSDKPC_Core/TQInnerKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQLogManager.h"
#include "publisher_sdk/TQSDKPC_Core/TQOrderManager.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCConfigUrl.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCGlobalBehaviour.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCSettings.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCTimeManager.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCUtil.h"
#include "publisher_sdk/TQSDKPC_Core/TQSDKPCCoreTypes.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

namespace {

using engine::testing::HttpFault;
using engine::testing::HttpReply;
using engine::testing::HttpRequestRecord;
using engine::testing::HttpServer;
using TQSDK::TQParam;
using Text = std::optional<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

constexpr int64_t kHour = 3'600'000;
constexpr int64_t kDay = 24 * kHour;
// 2026-01-01 00:00:00 UTC.
constexpr int64_t kStartMs = 1'767'225'600'000;

const std::string& Stored(TQPCText id) { return TQPCStored::Get(id); }

struct Heard {
    int32_t code;
    Text msg, data;
};

// A query as sent, decoded, in its order.
Pairs Decode(const std::string& query) {
    Pairs pairs;
    size_t at = 0;
    while (at < query.size()) {
        size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        const std::string part = query.substr(at, end - at);
        const size_t eq = part.find('=');
        pairs.emplace_back(TQPCUtil::UrlDecode(part.substr(0, eq)),
                           eq == std::string::npos ? "" : TQPCUtil::UrlDecode(part.substr(eq + 1)));
        at = end + 1;
    }
    return pairs;
}

std::optional<std::string> Find(const Pairs& pairs, const std::string& key) {
    for (const auto& [k, v] : pairs) {
        if (k == key) return v;
    }
    return std::nullopt;
}

std::shared_ptr<TQParam> Param(std::initializer_list<std::pair<std::string, std::string>> pairs) {
    auto param = std::make_shared<TQParam>();
    for (const auto& [key, value] : pairs) param->put(key, value);
    return param;
}

HttpServer::Handler Answers(std::string body) {
    return [body = std::move(body)](const HttpRequestRecord&) {
        HttpReply reply;
        reply.body = body;
        return reply;
    };
}

// The desktop client against a TLS loopback server whose address every host setting names. The wall
// clock stands still unless a test moves it.
class DesktopConfig : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTQSDKPCCoreTypes(engine::reflect::Registry::Global());
        h.GetEngine().SetWallClock([this] { return nowMs; });
        engine::WebManager::Of(h.GetEngine()).SetTrustedCaFile(server.CaFile());
        Configure(nlohmann::json::object());
        Reset();
        TQGlobalData::Put(TQKey::KEY_deviceId, "D1");
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        TQPCGlobalBehaviour::ResetForTests();
        TQGlobalData::ResetForTests();
        TQPCConfigUrl::ResetForTests();
        TQCfgManager::ResetForTests();
        TQInitCfgManager::ResetForTests();
        TQPCTimeManager::ResetForTests();
        TQLogManager::ResetForTests();
        TQOrderManager::ResetForTests();
        TQConfigAll::Instance().HasLoad = false;
    }

    // The built-in settings: every host the server, plus `extra`.
    void Configure(nlohmann::json extra) {
        nlohmann::json doc = {{"AppVersion", "1"},
                              {"ResVersion", "1"},
                              {"PatchVersion", "0"},
                              {"ChatMuteTime", "0"},
                              {"TQPC_HOST_TQAPI", server.Url("/api")},
                              {"TQPC_HOST_TQSDK", server.Url("/sdk")},
                              {"TQPC_HOST_TEST", server.Url("/test")},
                              {"TQPC_LOG_KP_URL", server.Url("/report/")},
                              {"TQPC_LOG_KP_URL_EXTERNAL", server.Url("/external/")},
                              {"TQPC_LOG_KP_URL_TEST", server.Url("/report-test/")},
                              {"TQPC_MJ_HOST_1", server.Url("/brand")},
                              {"TQPC_MJ_LOG_KP_URL_1", server.Url("/brand/datacf/api/push/")}};
        doc.update(extra);
        Qy::SystemConfig::Init(doc.dump());
        TQPCConfigUrl::ResetForTests();
    }

    TQSDK::TQBack Recorder(std::vector<Heard>& into) {
        return [&into](int32_t code, const Text& msg, const Text& data) { into.push_back({code, msg, data}); };
    }
    TQSDK::TQBack Recorder() { return Recorder(heard); }
    // Until `count` answers, on real work only: engine time, and so the wall clock, stand still.
    void Await(size_t count = 1) {
        ASSERT_TRUE(h.PumpUntil([&] { return heard.size() >= count; })) << "answers: " << heard.size();
    }
    // Server errors fail after five attempts, with waits between them on engine time.
    void AwaitAcrossRetries(size_t count = 1) {
        ASSERT_TRUE(h.RunUntil([&] { return heard.size() >= count; })) << "answers: " << heard.size();
    }
    std::vector<HttpRequestRecord> RequestsTo(const std::string& path) const {
        std::vector<HttpRequestRecord> found;
        for (const HttpRequestRecord& r : server.Log()) {
            if (r.path == path) found.push_back(r);
        }
        return found;
    }
    static std::string Path(TQPCText id, const std::string& host) { return host + Stored(id); }
    // The report's json as sent.
    static TQParam ReportData(const HttpRequestRecord& report) {
        return TQParam(Find(Decode(report.query), "data").value_or(""));
    }
    void ServeReports(std::string body = R"({"result":{"code":0,"message":"ok"}})") {
        server.Handle("GET", "/report/", Answers(std::move(body)));
    }

    HttpServer server{engine::testing::HttpServerOptions{.tls = true}};  // outlives the engine's connections
    engine::testing::Harness h;
    int64_t nowMs = kStartMs;
    std::vector<Heard> heard;
};

// ---- URLs

TEST_F(DesktopConfig, OnlyHttpsOverridesAreTakenAndAProductionOverrideStaysTheDefault) {
    struct Case {
        std::string value;
        bool taken;
    };
    for (const Case& c : {Case{"http://x", false}, Case{"HTTPS://x", true}, Case{"httpsx", false}}) {
        SCOPED_TRACE(c.value);
        TQPCConfigUrl::ResetForTests();
        auto param = Param({{TQInnerKey::KEY_tqapiHost, c.value}, {TQInnerKey::KEY_tqcfgUrl, c.value}});
        TQPCConfigUrl::Init(param.get());
        EXPECT_EQ(TQPCConfigUrl::Current().HOST_TQAPI, c.taken ? c.value : server.Url("/api"));
        EXPECT_EQ(TQGlobalData::Get(TQInnerKey::KEY_tqcfgUrl), c.taken ? Text(c.value) : Text());
        TQGlobalData::ResetForTests();
    }
    const std::string host = "https://override.invalid";
    TQPCConfigUrl::Init(Param({{TQInnerKey::KEY_tqsdkHost, host}}).get());
    TQPCConfigUrl::Init(nullptr);
    EXPECT_EQ(TQPCConfigUrl::Current().HOST_TQSDK, host);
    EXPECT_EQ(TQPCConfigUrl::Current().TQ_ORDER_URL, host + Stored(TQPCText::PathOrder));
}

TEST_F(DesktopConfig, InitPicksTestServerThenBrandThenProduction) {
    const std::string brandKey = TQPCSettings::Get(TQPCSetting::BrandKey);
    const std::string brandCode = TQPCSettings::Get(TQPCSetting::BrandCode);
    struct Case {
        const char* name;
        Pairs global, param;
        std::string api, report;
    };
    const Case cases[] = {
        {"production", {}, {}, server.Url("/api"), server.Url("/report/")},
        {"external reports",
         {{Stored(TQPCText::UrlExternalKey), "1"}},
         {},
         server.Url("/api"),
         server.Url("/external/")},
        {"brand from the param",
         {},
         {{brandKey, brandCode}},
         server.Url("/brand"),
         server.Url("/brand/datacf/api/push/")},
        {"test server before the brand",
         {{TQInnerKey::KEY_isTestServer, "true"}},
         {{brandKey, brandCode}},
         server.Url("/test"),
         server.Url("/report-test/")},
        {"test server from the param",
         {},
         {{TQInnerKey::KEY_isTestServer, "true"}},
         server.Url("/test"),
         server.Url("/report-test/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQGlobalData::ResetForTests();
        TQPCConfigUrl::ResetForTests();
        for (const auto& [k, v] : c.global) TQGlobalData::Put(k, v);
        TQParam param;
        for (const auto& [k, v] : c.param) param.put(k, v);
        TQPCConfigUrl::Init(&param);
        EXPECT_EQ(TQPCConfigUrl::Current().HOST_TQAPI, c.api);
        EXPECT_EQ(TQPCConfigUrl::Current().LOG_KP_URL, c.report);
        EXPECT_EQ(TQPCConfigUrl::Current().TQ_TQCFG_URL, c.api + Stored(TQPCText::PathTqCfg));
    }
}

TEST_F(DesktopConfig, TestServerLookupsTakeTheTestVariantOnlyWhenItIsAUrl) {
    const std::string key = TQInnerKey::KEY_kpUrl;
    const std::string testKey = key + Stored(TQPCText::UrlTestSuffix);
    auto param = Param({{key, "https://plain"}, {testKey, "https://test"}, {TQInnerKey::KEY_isTestServer, "true"}});
    EXPECT_EQ(TQPCConfigUrl::GetUrlFromParamWithCheckTestServer(param.get(), key, "https://d"), "https://test");
    param->put(testKey, "nope");
    EXPECT_EQ(TQPCConfigUrl::GetUrlFromParamWithCheckTestServer(param.get(), key, "https://d"), "https://d");

    TQGlobalData::Put(key, "https://plain");
    TQGlobalData::Put(testKey, "nope");
    TQGlobalData::Put(TQInnerKey::KEY_isTestServer, "true");
    EXPECT_EQ(TQPCConfigUrl::GetUrlFromGlobalWithCheckTestServer(key, "https://d"), "https://plain");
    TQGlobalData::Put(testKey, "https://test");
    EXPECT_EQ(TQPCConfigUrl::GetUrlFromGlobalWithCheckTestServer(key, "https://d"), "https://test");
}

// ---- configuration

TEST_F(DesktopConfig, CallersDuringALoadWaitAndAllHearTheOneAnswerEvenWhenOneThrows) {
    const std::string path = Path(TQPCText::PathTqCfg, "/api");
    server.Handle("GET", path, Answers(R"({"a":"1"})"));
    TQGlobalData::Put(TQKey::KEY_tqgid, "G1");
    TQGlobalData::Put(TQKey::KEY_sdkBuild, "");
    std::vector<std::string> order;
    auto tagged = [&](std::string tag, bool throws) -> TQSDK::TQBack {
        return [&, tag, throws](int32_t code, const Text& msg, const Text& data) {
            order.push_back(tag);
            heard.push_back({code, msg, data});
            if (throws) throw std::runtime_error("listener");
        };
    };
    TQCfgManager& cfg = TQCfgManager::Instance();
    const TQParam extra(R"({"x":"7","n":{"k":1}})");
    cfg.GetCfg(tagged("first", true), &extra);
    EXPECT_EQ(cfg.State(), TQCfgLoader::STATE_LOADING);
    cfg.GetCfg(tagged("second", false));
    cfg.GetCfg(tagged("third", false));
    Await(3);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    for (const Heard& one : heard) {
        EXPECT_EQ(one.code, 1);
        EXPECT_EQ(one.data, R"({"a":"1"})");
    }
    EXPECT_EQ(cfg.State(), TQCfgLoader::STATE_LOADED);
    EXPECT_EQ(cfg.ResultParam().get("a"), "1");
    cfg.GetCfg(Recorder());
    ASSERT_EQ(heard.size(), 4u) << "a loaded configuration answers at once";

    const std::vector<HttpRequestRecord> sent = RequestsTo(path);
    ASSERT_EQ(sent.size(), 1u);
    const Pairs query = Decode(sent[0].query);
    EXPECT_EQ(Find(query, TQKey::KEY_tqgid), "G1");
    EXPECT_EQ(Find(query, TQKey::KEY_uid), "") << "present even when empty";
    EXPECT_EQ(Find(query, "x"), "7") << "a string entry of extra";
    EXPECT_EQ(Find(query, "n"), std::nullopt) << "an object entry of extra";
    EXPECT_EQ(Find(query, TQKey::KEY_sdkBuild), std::nullopt) << "an empty build";
}

TEST_F(DesktopConfig, AFailedLoadReloadsAndTheSkipSwitchYieldsToAnOverride) {
    const std::string path = Path(TQPCText::PathTqCfg, "/api");
    server.SetFault(path, HttpFault{.status = 500});
    TQCfgManager& cfg = TQCfgManager::Instance();
    cfg.GetCfg(Recorder());
    AwaitAcrossRetries();
    EXPECT_EQ(heard[0].code, -1);
    EXPECT_EQ(cfg.State(), TQCfgLoader::STATE_FAILED);
    const size_t failedAttempts = RequestsTo(path).size();
    server.ClearFault(path);
    server.Handle("GET", path, Answers(Stored(TQPCText::CfgMarker)));
    cfg.GetCfg(Recorder());
    Await(2);
    EXPECT_EQ(RequestsTo(path).size(), failedAttempts + 1) << "a second request";
    EXPECT_EQ(heard[1].code, 1);
    EXPECT_EQ(heard[1].data, Stored(TQPCText::CfgDefaultData)) << "the marker means the default data";

    // The skip switch: no request and code 1, for both managers.
    heard.clear();
    server.ClearLog();
    TQCfgManager::ResetForTests();
    TQGlobalData::Put(TQInnerKey::KEY_CONFIG_DISABLE_TQ_REQUEST, "true");
    TQCfgManager::Instance().GetCfg(Recorder());
    TQInitCfgManager::Instance().GetInitCfg(Recorder());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].code, 1);
    EXPECT_EQ(heard[0].msg, Stored(TQPCText::CfgSkipped));
    EXPECT_EQ(heard[0].data, Stored(TQPCText::CfgDefaultData));
    EXPECT_EQ(heard[1].msg, Stored(TQPCText::InitCfgSkipped));
    EXPECT_EQ(server.RequestCount(), 0u);

    // With an override the switch does not hold.
    TQCfgManager::ResetForTests();
    server.Handle("GET", "/override", Answers("{}"));
    TQGlobalData::Put(TQInnerKey::KEY_tqcfgUrl, server.Url("/override"));
    TQCfgManager::Instance().GetCfg(Recorder());
    Await(3);
    EXPECT_EQ(RequestsTo("/override").size(), 1u);
}

// ---- server time

TEST_F(DesktopConfig, ServerTimeTakesTenDigitSecondsOrThirteenDigitMilliseconds) {
    struct Case {
        std::string text;
        std::optional<int64_t> ms;  // none: unchanged
    };
    const Case cases[] = {{"1700000000", 1'700'000'000'000},
                          {"1700000000123", 1'700'000'000'123},
                          {"17000000001", std::nullopt},
                          {"17000000a0", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TQPCTimeManager::ResetForTests();
        TQGlobalData::ResetForTests();
        TQPCTimeManager& time = TQPCTimeManager::Instance();
        time.SetServerTime(c.text);
        EXPECT_EQ(time.HasServerTime(), c.ms.has_value());
        EXPECT_EQ(time.GetServerMilliseconds(), c.ms.value_or(nowMs));
        EXPECT_EQ(TQGlobalData::Get(Stored(TQPCText::TimeOffsetKey)),
                  c.ms ? Text(std::to_string(*c.ms - nowMs)) : Text());
    }
}

TEST_F(DesktopConfig, ServerOffsetFollowsTheLocalClockAndOnlineTimeUsesUnitsAboveTen) {
    TQPCTimeManager& time = TQPCTimeManager::Instance();
    time.SetServerTime(std::to_string(nowMs + 5'000));
    nowMs += 1'999;
    EXPECT_EQ(time.GetServerMilliseconds(), nowMs + 5'000);
    EXPECT_EQ(time.GetServerSeconds(), (nowMs + 5'000) / 1000);

    struct Case {
        int64_t onlineMs;
        std::string text;
    };
    const Case cases[] = {{10 * kDay, "240" + Stored(TQPCText::UnitHour)},
                          {11 * kDay, "11" + Stored(TQPCText::UnitDay)},
                          {10 * kHour, "600" + Stored(TQPCText::UnitMinute)},
                          {10 * 60'000, "600" + Stored(TQPCText::UnitSecond)},
                          {999, "0" + Stored(TQPCText::UnitSecond)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onlineMs);
        time.RecordOpenTime();
        EXPECT_FALSE(time.HasServerTime());
        nowMs += c.onlineMs;
        EXPECT_EQ(time.GetOnlineTimeMs(), c.onlineMs);
        EXPECT_EQ(time.GetOnlineTimeStr(), c.text);
    }
}

TEST_F(DesktopConfig, ServerTimeIsSignedAskedOnceAndAnyAnswerCallsBack) {
    const std::string path = Path(TQPCText::PathInit, "/api");
    server.Handle("GET", path, Answers(R"({")" + Stored(TQPCText::TimeField) + R"(":"1767225660"})"));
    TQGlobalData::Put(TQKey::KEY_uid, "u1");
    TQPCTimeManager& time = TQPCTimeManager::Instance();
    time.LoadServerTime(Recorder());
    Await();
    EXPECT_EQ(heard[0].code, 1);
    EXPECT_EQ(heard[0].msg, "");
    EXPECT_EQ(heard[0].data, std::nullopt);
    EXPECT_EQ(time.GetServerMilliseconds(), 1'767'225'660'000);
    time.LoadServerTime(Recorder());
    ASSERT_EQ(heard.size(), 2u) << "an accepted time answers at once";
    const std::vector<HttpRequestRecord> sent = RequestsTo(path);
    ASSERT_EQ(sent.size(), 1u);
    const Pairs query = Decode(sent[0].query);
    const std::string seconds = std::to_string(kStartMs / 1000);
    EXPECT_EQ(Find(query, Stored(TQPCText::TimeQuerySeconds)), seconds);
    EXPECT_EQ(Find(query, Stored(TQPCText::TimeQuerySign)),
              TQPCUtil::MD5(seconds + TQPCSettings::Get(TQPCSetting::TimeSalt)));
    EXPECT_EQ(Find(query, TQKey::KEY_uid), "u1");

    // A failed request still answers 1 and leaves the clock alone.
    TQPCTimeManager::ResetForTests();
    server.SetFault(path, HttpFault{.status = 500});
    TQPCTimeManager::Instance().LoadServerTime(Recorder());
    AwaitAcrossRetries(3);
    EXPECT_EQ(heard[2].code, 1);
    EXPECT_FALSE(TQPCTimeManager::Instance().HasServerTime());
}

// ---- event reports

TEST_F(DesktopConfig, ReportsAreSignedOverKeyTimeAndTheJsonExactlyAsSent) {
    ServeReports();
    TQGlobalData::Put(TQKey::KEY_projectId, "P 1");
    TQPCTimeManager::Instance().SetServerTime(std::to_string(nowMs + 7'000));
    TQLogManager::Instance().LogSelectServer(Param({{TQKey::KEY_serverId, "s1"}}), Recorder());
    Await();
    EXPECT_EQ(heard[0].code, 1);
    const std::vector<HttpRequestRecord> sent = RequestsTo("/report/");
    ASSERT_EQ(sent.size(), 1u);
    const Pairs query = Decode(sent[0].query);
    std::vector<std::string> keys;
    for (const auto& [k, v] : query) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"pid", "tid", "t", "sign", "data"}));
    const std::string t = std::to_string((nowMs + 7'000) / 1000);
    EXPECT_EQ(Find(query, "pid"), "P 1");
    EXPECT_EQ(Find(query, "tid"), TQPCSettings::Get(TQPCSetting::TidSelectServer));
    EXPECT_EQ(Find(query, "t"), t);
    const std::string json = *Find(query, "data");
    EXPECT_EQ(Find(query, "sign"), TQPCUtil::MD5(TQPCSettings::Get(TQPCSetting::ReportSignKey) + t + json));
    const TQParam data(json);
    EXPECT_EQ(data.get(Stored(TQPCText::LogTimeField)), t);
    EXPECT_EQ(data.get(TQKey::KEY_serverId), "s1");
    EXPECT_EQ(data.get(TQKey::KEY_deviceId), "D1");
    for (const std::string* key : {&TQKey::KEY_cid, &TQKey::KEY_oid, &TQKey::KEY_aid}) {
        EXPECT_EQ(data.get(*key), Stored(TQPCText::LogCommonDefault)) << *key;
    }
    EXPECT_EQ(data.get(TQKey::KEY_ip), "");
    EXPECT_EQ(TQGlobalData::Get(TQKey::KEY_serverId), "s1") << "stored for later reports";
}

TEST_F(DesktopConfig, UserFieldsFallBackToGlobalDataOnlyWhereTheRowSaysSo) {
    ServeReports();
    TQGlobalData::Put(TQKey::KEY_uid, "u1");
    TQLogManager& log = TQLogManager::Instance();
    log.LogLoginFinish(Param({{TQKey::KEY_userName, "n"}}), Recorder());
    Await(1);
    log.LogRegisterUser(Param({}), Recorder());
    Await(2);
    const std::vector<HttpRequestRecord> sent = RequestsTo("/report/");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ReportData(sent[0]).get(TQKey::KEY_uid), std::nullopt) << "login finish";
    EXPECT_EQ(ReportData(sent[1]).get(TQKey::KEY_uid), "u1") << "register";

    // Role level: its level under two names.
    log.LogRoleLevel(Param({{TQKey::KEY_roleLevel, "12"}}), Recorder());
    Await(3);
    const TQParam level = ReportData(RequestsTo("/report/").at(2));
    EXPECT_EQ(level.get(TQKey::KEY_roleLevel), "12");
    EXPECT_EQ(level.get(Stored(TQPCText::LogRoleLevelField)), "12");
}

TEST_F(DesktopConfig, OnceExtrasGoToTheNextReportEvenARefusedOneAndNullRemovesAGlobalExtra) {
    ServeReports();
    TQLogManager& log = TQLogManager::Instance();
    log.AddOnceExtraData("once", "1");
    log.AddGlobalExtraData("always", "a");
    log.AddGlobalExtraData("gone", "g");
    log.AddGlobalExtraData("gone", std::nullopt);
    log.AddGlobalExtraData("", "ignored");
    TQGlobalData::Put(TQKey::KEY_deviceId, std::nullopt);
    log.LogCustomEvent(Param({}), Recorder());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, -1);
    EXPECT_EQ(heard[0].msg, Stored(TQPCText::LogNoDevice));
    EXPECT_EQ(server.RequestCount(), 0u);

    TQGlobalData::Put(TQKey::KEY_deviceId, "D1");
    log.LogCustomEvent(Param({{TQKey::KEY_eventName, "boss"}}), Recorder());
    Await(2);
    const TQParam data = ReportData(RequestsTo("/report/").at(0));
    EXPECT_EQ(data.get("once"), std::nullopt);
    EXPECT_EQ(data.get("always"), "a");
    EXPECT_EQ(data.get("gone"), std::nullopt);
    EXPECT_EQ(data.get(""), std::nullopt);
    EXPECT_EQ(heard[1].msg, Stored(TQPCText::LogEventPrefix) + "boss" + Stored(TQPCText::LogEventSeparator) + "ok");
}

TEST_F(DesktopConfig, SwitchesAndAnEmptyTypeIdAnswerWithoutARequest) {
    ServeReports();
    TQLogManager& log = TQLogManager::Instance();
    log.LogEnterGame(Param({}), Recorder());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, 1);
    EXPECT_EQ(heard[0].msg, Stored(TQPCText::LogNoType));

    TQGlobalData::Put(TQInnerKey::KEY_CONFIG_DISABLE_KP_LOG, "true");
    log.LogGameEvent(Param({}), Recorder());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].code, -2);
    TQGlobalData::Put(TQInnerKey::KEY_CONFIG_DISABLE_KP_LOG, std::nullopt);

    TQGlobalData::Put(TQInnerKey::KEY_CONFIG_DISABLE_KP_LOGIN_FINISH_LOG, "1");
    log.LogLoginFinish(Param({{TQKey::KEY_uid, "u9"}}), Recorder());
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2].code, 1);
    EXPECT_EQ(heard[2].msg, Stored(TQPCText::LogEventOff));
    EXPECT_EQ(TQGlobalData::Get(TQKey::KEY_uid), "u9") << "stored before the switch is read";
    h.Step(0, 5);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(DesktopConfig, TheServiceZeroIsSuccessAndATransportFailureKeepsItsCodeAndMessage) {
    struct Case {
        int serviceCode;
        int32_t expected;
    };
    for (const Case& c : {Case{0, 1}, Case{3, -1}}) {
        SCOPED_TRACE(c.serviceCode);
        heard.clear();
        ServeReports(R"({"result":{"code":)" + std::to_string(c.serviceCode) + R"(,"message":"m"}})");
        TQLogManager::Instance().LogCustomEvent(Param({}), Recorder());
        Await();
        EXPECT_EQ(heard[0].code, c.expected);
        EXPECT_EQ(heard[0].msg, "m");
        const TQParam result(heard[0].data);
        EXPECT_EQ(result.get(Stored(TQPCText::CodeField)), std::to_string(c.serviceCode));
        EXPECT_EQ(result.get(Stored(TQPCText::MessageField)), "m");
    }
    heard.clear();
    server.SetFault("/report/", HttpFault{.status = 500});
    TQLogManager::Instance().LogCustomEvent(Param({}), Recorder());
    AwaitAcrossRetries();
    EXPECT_EQ(heard[0].code, -1);
    EXPECT_NE(heard[0].msg.value_or("").find(Stored(TQPCText::NetRequestFailed)), std::string::npos);
    EXPECT_EQ(TQParam(heard[0].data).get(Stored(TQPCText::MessageField)), Stored(TQPCText::LogTransportFailed));
}

TEST_F(DesktopConfig, OpenAppStartsTheFirstLoadsOnce) {
    ServeReports();
    server.Handle("GET", Path(TQPCText::PathTqCfg, "/api"), Answers("{}"));
    server.Handle("GET", Path(TQPCText::PathInit, "/api"), Answers("{}"));
    TQLogManager::Instance().LogOpenApp(Param({}), Recorder());
    EXPECT_TRUE(TQConfigAll::Instance().HasLoad) << "set before the answers";
    Await();
    ASSERT_TRUE(h.PumpUntil([&] { return TQCfgManager::Instance().State() == TQCfgLoader::STATE_LOADED; }));
    TQLogManager::Instance().LogOpenApp(Param({}), Recorder());
    Await(2);
    EXPECT_EQ(RequestsTo(Path(TQPCText::PathTqCfg, "/api")).size(), 1u);
    EXPECT_EQ(RequestsTo("/report/").size(), 2u);
}

// ---- order ids

TEST_F(DesktopConfig, OrderIdsShowTheServersUtcTimeAndDifferInTheirNumber) {
    const std::string& format = Stored(TQPCText::OrderDateFormat);
    const std::string& suffix = Stored(TQPCText::OrderIdSuffix);
    std::set<std::string> dates;
    std::set<int> numbers;
    for (int i = 0; i < 50; ++i) {
        const std::string id = TQOrderManager::Instance().MakeOrderId();
        ASSERT_EQ(id.size(), format.size() + 4 + suffix.size()) << id;
        dates.insert(id.substr(0, format.size()));
        const int number = std::stoi(id.substr(format.size(), 4));
        EXPECT_GE(number, 1000);
        EXPECT_LE(number, 9998);
        numbers.insert(number);
        EXPECT_EQ(id.substr(format.size() + 4), suffix);
    }
    EXPECT_EQ(dates.size(), 1u);
    EXPECT_GT(numbers.size(), 1u);
    EXPECT_EQ(*dates.begin(), TQPCUtil::FormatDateTime(engine::ToLocal(kStartMs, 0), format));

    TQPCTimeManager::Instance().SetServerTime(std::to_string(nowMs + kHour));
    const std::string id = TQOrderManager::Instance().MakeOrderId();
    EXPECT_EQ(id.substr(0, 10), "2026010101") << "the server's UTC hour";
}

TEST_F(DesktopConfig, OrderAnswersWrapTheCallbackInfoOrFailWithAnEmptyObject) {
    const std::string path = Path(TQPCText::PathOrder, "/sdk");
    TQGlobalData::Put(TQKey::KEY_serverId, "s1");
    const std::string& idField = Stored(TQPCText::OrderIdField);
    struct Case {
        std::string body;
        int32_t code;
    };
    for (const Case& c :
         {Case{R"({"message":"no stock"})", -1}, Case{R"({")" + idField + R"(":"X1","message":"ok"})", 1}}) {
        SCOPED_TRACE(c.body);
        heard.clear();
        server.ClearLog();
        server.Handle("GET", path, Answers(c.body));
        TQOrderManager::Instance().RequestOrder(Param({{TQKey::KEY_uid, "u1"}, {TQKey::KEY_callbackInfo, "cb"}}),
                                                Recorder());
        Await();
        EXPECT_EQ(heard[0].code, c.code);
        const std::vector<HttpRequestRecord> sent = RequestsTo(path);
        ASSERT_EQ(sent.size(), 1u);
        const Pairs query = Decode(sent[0].query);
        EXPECT_EQ(Find(query, TQKey::KEY_serverId), "s1") << "from global data";
        EXPECT_EQ(Find(query, Stored(TQPCText::OrderPayKey)), Stored(TQPCText::OrderPayDefault));
        const std::string localId = Find(query, Stored(TQPCText::OrderLocalIdField)).value_or("");
        const TQParam info(Find(query, Stored(TQPCText::OrderCallbackField)));
        const std::string& sep1 = Stored(TQPCText::OrderSep1);
        const std::string& sep2 = Stored(TQPCText::OrderSep2);
        const std::string& sep3 = Stored(TQPCText::OrderSep3);
        EXPECT_EQ(info.get(Stored(TQPCText::OrderInfoField)), localId + sep1 + "cb" + sep2 + "s1" + sep3 + "u1");
        EXPECT_EQ(info.get(TQKey::KEY_deviceId), "D1");
        if (c.code == 1) {
            EXPECT_EQ(heard[0].msg, "ok");
            const TQParam answer(heard[0].data);
            EXPECT_EQ(answer.get(TQInnerKey::KEY_orderId), "X1");
            EXPECT_EQ(answer.get(TQInnerKey::KEY_callbackInfoWrap), "X1" + sep1 + "cb" + sep2 + "s1" + sep3 + "u1");
        } else {
            EXPECT_EQ(heard[0].msg, Stored(TQPCText::OrderFailed) + "no stock");
            EXPECT_EQ(heard[0].data, "{}");
        }
    }
}

TEST_F(DesktopConfig, GetOrderIdAsksTheServerTimeBeforeTheOrder) {
    const std::string timePath = Path(TQPCText::PathInit, "/api");
    const std::string orderPath = Path(TQPCText::PathOrder, "/sdk");
    server.Handle("GET", timePath, Answers("{}"));
    server.Handle("GET", orderPath, Answers(R"({")" + Stored(TQPCText::OrderIdField) + R"(":"X2"})"));
    TQOrderManager::Instance().GetOrderId(Param({}), Recorder());
    Await();
    EXPECT_EQ(heard[0].code, 1);
    const std::vector<HttpRequestRecord> log = server.Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].path, timePath);
    EXPECT_EQ(log[1].path, orderPath);
}

}  // namespace
