#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "foundation/Comlib/LoseReportHook.h"
#include "foundation/Util/JsonUtil.h"
#include "net/SendLose/CheckPoint.h"
#include "net/SendLose/FunctionUtil.h"
#include "net/SendLose/GameSendLose.h"
#include "net/SendLose/SendLoseUtil.h"
#include "net/tests/NetWorld.h"

namespace {

using nettest::json;
using Qy::CheckPoint;
using Qy::FunctionUtil;
using Qy::GameSendLose;
using Qy::SendLoseUtil;
using Qy::SystemConfig;
using Strings = std::vector<std::string>;

class GameSendLoseTest : public nettest::NetWorld {
protected:
    void SetUp() override {
        NetWorld::SetUp();
        server.Handle("POST", "/log", [](const engine::testing::HttpRequestRecord&) {
            return engine::testing::HttpReply{200, {}, R"({"code":0})", "application/json"};
        });
    }

    // The loss codes that reached the endpoint, sorted: reports travel side by side.
    Strings PostedSteps() const {
        Strings steps;
        for (const json& record : Reports()) steps.push_back(record.value("step", ""));
        std::sort(steps.begin(), steps.end());
        return steps;
    }
};

// ---- the envelope, byte for byte

TEST_F(GameSendLoseTest, LossRecordGoesOutInItsEnvelopeExactly) {
    GameSendLose::SendLose(CheckPoint::START_GAME_SEND_LOSE, nullptr, "loseCode");
    ExpectRequests(1);
    const auto request = server.Log().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/log");
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(request.body,
              R"({"headers":{"app_id":30,"log_type":"log_client_loss","app_key":"AppSecret16Chars","v":"v1"},)"
              R"("logs":[{"step":"10101","step_name":" ","project":30,"mac":"","os":"Android OS 13",)"
              R"("device_name":"Model X","memory":8192,"remain_memory":0,"cpu_name":"ARM64 FP ASIMD AES",)"
              R"("cpu_count":8,"cpu_frequency":0,"disk_size":0,"remain_disk_size":0,"gd_device":"","gd_memory":0,)"
              R"("gd_driver":"","shader_level":0,"device_id":"dev-1","app_package_type":1,"idfa":"",)"
              R"("mtime":"1767225600","pf":5,"account_name":"","version":3,"ip":"10.0.0.9","is_first":true,)"
              R"("time_diff":1767254400000,"first_install":true,"role_id":"","resolution":"1280x720","agent_id":2,)"
              R"("server_id":12,"via":"2|5","dt":"2026-01-01"}]})");
    EXPECT_EQ(ConsoleCount(nettest::kAppSecret), 0u);
}

TEST_F(GameSendLoseTest, ActivationRecordGoesOutInItsEnvelopeExactly) {
    GameSendLose::SendDeviceLog("active", nullptr);
    ExpectRequests(1);
    EXPECT_EQ(server.Log().at(0).body,
              R"({"headers":{"app_id":30,"log_type":"activation","app_key":"AppSecret16Chars","v":"v1"},)"
              R"("logs":[{"platform":5,"device_id":"dev-1","device":"phone","resolution":"1080x1920",)"
              R"("os":"Android OS 13","memeory":8192,"is_first":true,"apk_version":"3","res_version":"7","idfa":"",)"
              R"("mac":"","ip":"","agent_id":2,"server_id":12,"mtime":"1767225600","dt":"2026-01-01"}]})");
    EXPECT_EQ(ConsoleCount("======> send device_id to web"), 1u);
    EXPECT_EQ(ConsoleCount("dev-1"), 0u) << "the device id stays out of the release log";
    EXPECT_EQ(ConsoleCount(nettest::kAppSecret), 0u);
}

// ---- loss records

TEST_F(GameSendLoseTest, StepNameComesFromTheScriptsTableForLossCodesOnly) {
    struct Case {
        bool withTable;
        const char* step;
        const char* type;
        const char* extra;  // a field of the caller's record, or null
        json expectedStep, expectedName;
    };
    const json none;
    const Case cases[] = {
        {false, "10101", "loseCode", nullptr, "10101", " "}, {true, "10101", "loseCode", nullptr, "10101", "启动"},
        {true, "10201", "loseCode", nullptr, "10201", " "},  {true, "10101", "other", nullptr, none, "10101"},
        {true, "10102", "loseCode", "v", "10102", "清理"},
    };
    for (const Case& c : cases) {
        GameSendLose::SetSendLoseDic(c.withTable ? GameSendLose::LoseConstDic{{"10101", "启动"}, {"10102", "清理"}}
                                                 : GameSendLose::LoseConstDic{});
        server.ClearLog();
        const json extra = {{"extra", c.extra ? c.extra : ""}};
        GameSendLose::SendLose(c.step, c.extra ? &extra : nullptr, c.type);
        ExpectRequests(1);
        const json record = Reports().at(0);
        EXPECT_EQ(record.value("step", json()), c.expectedStep) << c.step << " " << c.type;
        EXPECT_EQ(record.at("step_name"), c.expectedName) << c.step << " " << c.type;
        // The caller's fields come first, then the step, then the rest in their fixed order.
        auto it = record.begin();
        if (c.extra) {
            EXPECT_EQ((it++).value(), c.extra);
        }
        if (!c.expectedStep.is_null()) {
            EXPECT_EQ((it++).key(), "step");
        }
        EXPECT_EQ((it++).key(), "step_name");
        EXPECT_EQ(it.key(), "project");
    }
}

TEST_F(GameSendLoseTest, TimeDiffIsTheTimeSinceTheLastLossRecord) {
    GameSendLose::SendLose("10101", nullptr, "loseCode");
    h.Step(0.25f, 4);  // the harness clock moves 1000 ms
    GameSendLose::SendLose("10102", nullptr, "loseCode");
    ExpectRequests(2);
    for (const json& record : Reports()) {
        EXPECT_EQ(record.at("time_diff"), record.at("step") == "10101" ? 1767254400000 : 1000) << record.at("step");
    }
}

TEST_F(GameSendLoseTest, DeviceBlockFollowsDeviceFactsSetAfterTheFirstReport) {
    GameSendLose::SendLose("10101", nullptr, "loseCode");
    ExpectRequests(1);
    EXPECT_EQ(Reports().at(0).at("mac"), "");

    SystemConfig::macAddress = "02FC00000001";
    SystemConfig::ipAddress = "192.168.1.5";
    server.ClearLog();
    GameSendLose::SendDeviceLog("active", nullptr);
    ExpectRequests(1);
    EXPECT_EQ(Reports().at(0).at("mac"), "02FC00000001");
    EXPECT_EQ(Reports().at(0).at("ip"), "192.168.1.5");

    server.ClearLog();
    GameSendLose::SendLose("10102", nullptr, "loseCode");
    ExpectRequests(1);
    EXPECT_EQ(Reports().at(0).at("mac"), "02FC00000001");
    EXPECT_EQ(Reports().at(0).at("ip"), "10.0.0.9") << "a loss record's ip is the client ip";
}

TEST_F(GameSendLoseTest, AnEmptyEndpointSendsNothing) {
    SystemConfig::RouterUrl = "";
    GameSendLose::SendLose("10101", nullptr, "loseCode");
    GameSendLose::SendDeviceLog("active", nullptr);
    EXPECT_EQ(PendingRequests(), 0u);

    SystemConfig::RouterUrl = server.Url("/log");
    GameSendLose::SendLose("10102", nullptr, "loseCode");
    ExpectRequests(1);
    EXPECT_EQ(PostedSteps(), Strings{"10102"});
}

TEST_F(GameSendLoseTest, FoundationJsonErrorsArriveOnceInstalled) {
    const json doc = {{"present", 1}};
    Qy::JsonUtil::GetJsonString(&doc, "missing", Qy::JsonUtil::jsonNotNull);
    EXPECT_EQ(PendingRequests(), 0u) << "nothing installed yet";

    GameSendLose::Install();
    Qy::JsonUtil::GetJsonString(&doc, "missing", Qy::JsonUtil::jsonNotNull);
    ExpectRequests(1);
    EXPECT_EQ(PostedSteps(), Strings{CheckPoint::JSON_EXCEPTION});
}

TEST_F(GameSendLoseTest, ReportsFromOtherThreadsGoOutFromTheMainThread) {
    std::thread worker([] { GameSendLose::SendLose(CheckPoint::CHECK_DIFF_LIST, nullptr, "loseCode"); });
    worker.join();
    ExpectRequests(1);
    EXPECT_EQ(PostedSteps(), Strings{"10404"});
}

// ---- DoFunc

TEST_F(GameSendLoseTest, DoFuncWrapsAStepInItsCodes) {
    GameSendLose::Install();
    struct Case {
        const char* name;
        std::function<void()> action;
        const char *start, *end, *error;
        bool result;
        Strings posted;
    };
    const Case cases[] = {
        {"succeeds", [] {}, "10102", "10103", "10104", true, {"10102", "10103"}},
        {"throws",
         [] { throw std::runtime_error("purge failed"); },
         "10102",
         "10103",
         "10104",
         false,
         {"10102", "10104"}},
        {"missing", nullptr, "10201", "10203", "10205", false, {"10201"}},
        {"no codes", [] { throw std::runtime_error("quiet failure"); }, "", "", "", false, {}},
    };
    for (const Case& c : cases) {
        server.ClearLog();
        EXPECT_EQ(FunctionUtil::DoFunc(c.action, c.start, c.end, c.error), c.result) << c.name;
        ExpectRequests(c.posted.size());
        EXPECT_EQ(PostedSteps(), c.posted) << c.name;
    }
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "purge failed"));
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "quiet failure"));
}

TEST_F(GameSendLoseTest, DoFuncLetsFailuresThroughInDebugBuilds) {
    GameSendLose::Install();
    SystemConfig::IsDebug = true;
    EXPECT_THROW(
        FunctionUtil::DoFunc([] { throw std::runtime_error("update check failed"); }, "10201", "10203", "10205"),
        std::runtime_error);
    ExpectRequests(1);
    EXPECT_EQ(PostedSteps(), Strings{"10201"});
    EXPECT_FALSE(h.Console().Contains(engine::LogType::Error, "update check failed"));
}

// ---- codes and values

TEST(CheckPoint, DescribesKnownCodesAndEchoesOthers) {
    const std::pair<std::string, std::string> cases[] = {
        {CheckPoint::START_GAME_SEND_LOSE, "启动流失率统计"},
        {CheckPoint::FOR_NEWEST_CONNECT_FAIL, "检查更新请求router失败"},
        {CheckPoint::CHECK_NET_WIFI, "WIFI"},
        {CheckPoint::DOWN_DIFF_CDN2_ERROR, "下载差异包CDN2失败"},
        {CheckPoint::JSON_EXCEPTION, "JSON_EXCEPTION"},
        {"10401", "10401"},
        {"", ""},
    };
    for (const auto& [code, description] : cases) EXPECT_EQ(CheckPoint::GetLostDes(code), description) << code;
    EXPECT_EQ(CheckPoint::LOAD_VESK_GAME, "10407");
}

TEST_F(GameSendLoseTest, ValueSourceTypesNumbersAndCachesWhatIsSteady) {
    json record;
    SendLoseUtil::UpdateValue(record, {"is_first", "dt", "os", "server_id", "device_id", "mtime", "nonsense"});
    EXPECT_EQ(record.dump(),
              R"({"is_first":1,"dt":"2026-01-01","os":"","server_id":12,"device_id":"dev-1","mtime":1767225600,)"
              R"("nonsense":""})");

    // device_id is kept once read; ip is read afresh; an empty mac is read again until it has a value.
    EXPECT_EQ(SendLoseUtil::GetValue("mac"), "");
    SystemConfig::deviceId = "dev-2";
    SystemConfig::ipAddress = "192.168.1.5";
    SystemConfig::macAddress = "02FC00000001";
    EXPECT_EQ(SendLoseUtil::GetValue("device_id"), "dev-1");
    EXPECT_EQ(SendLoseUtil::GetValue("ip"), "192.168.1.5");
    EXPECT_EQ(SendLoseUtil::GetValue("mac"), "02FC00000001");
    SystemConfig::macAddress = "changed";
    EXPECT_EQ(SendLoseUtil::GetValue("mac"), "02FC00000001");
    EXPECT_EQ(SendLoseUtil::GetValue("imei"), "dev-2") << "the headless device is an Android phone";
    EXPECT_EQ(SendLoseUtil::GetValue("router"), server.Url("/api"));
    EXPECT_EQ(SendLoseUtil::GetValue("time_diff"), "0");
}

}  // namespace
