/*
 * Checks which calls ZeStatAnalysisTrack passes on to the engine's analytics package, by comparing
 * the package's record of calls with an expected list. Tracking is open only when both the app id
 * and the server are set; before that, EnableLog alone gets through. Properties come in as JSON
 * text and must hold an object to be passed on. One fixed session is made natively and again from
 * Lua, and both must leave the same record.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "boot/Util/BootScriptTypes.h"
#include "boot/Util/SystemConfig.h"
#include "engine/analytics/Analytics.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/testing/ScriptRuntime.h"
#include "foundation/Util/FoundationScriptTypes.h"
#include "net/Net/NetScriptTypes.h"
#include "net/SendLose/ZeStatAnalysisTrack.h"
#include "net/tests/NetWorld.h"

namespace engine {
// googletest finds PrintTo through the argument's namespace, so it has to stay in engine. A failed
// comparison then reads like UserAdd["gold",5.5].
void PrintTo(const AnalyticsCall& call, std::ostream* out) { *out << call.method << call.args.dump(); }
}  // namespace engine

namespace {

using engine::AnalyticsCall;
using nettest::json;
using Qy::SystemConfig;
using Qy::ZeStatAnalysisTrack;
using Calls = std::vector<AnalyticsCall>;

class ZeStatAnalysisTrackTest : public nettest::NetWorld, public engine::testing::ScriptFixture {
protected:
    // Fills both settings, as one alone keeps tracking closed.
    void Open() {
        SystemConfig::SetStatAnalysisAppId("app-7");
        SystemConfig::SetStatAnalysisServer("https://stat.test");
    }
    engine::Analytics& Package() { return engine::Analytics::Of(h.GetEngine()); }

    // Every operation once, as the scripts make them after logging in.
    static void Session() {
        ZeStatAnalysisTrack::Init();
        ZeStatAnalysisTrack::SetUid("u-1");
        // Milliseconds: 1767225600 seconds and 123 more. The value does not fit in 32 bits and
        // must come through whole, from Lua as well.
        ZeStatAnalysisTrack::CheckTimestamp(1767225600123);
        // An empty object goes before a filled one, so the record shows which of the two was
        // skipped.
        ZeStatAnalysisTrack::SetProperties("{}");
        ZeStatAnalysisTrack::SetProperties(R"({"server":12,"vip":true})");
        ZeStatAnalysisTrack::SetUserProperties("{}");
        ZeStatAnalysisTrack::SetUserProperties(R"({"name":"n"})");
        ZeStatAnalysisTrack::UserAdd("gold", 5.5);
        ZeStatAnalysisTrack::Track("login", "{}");
        ZeStatAnalysisTrack::Track("pay", R"({"amount":6})");
    }
    // Mirrors Session call for call. The last test compares the two records, so a line added to
    // one needs its twin in the other.
    static constexpr const char* kLuaSession = R"(
        local T = Qy.ZeStatAnalysisTrack
        T.Init()
        T.SetUid("u-1")
        T.CheckTimestamp(1767225600123)
        T.SetProperties("{}")
        T.SetProperties('{"server":12,"vip":true}')
        T.SetUserProperties("{}")
        T.SetUserProperties('{"name":"n"}')
        T.UserAdd("gold", 5.5)
        T.Track("login", "{}")
        T.Track("pay", '{"amount":6}')
    )";
};

TEST_F(ZeStatAnalysisTrackTest, UntilBothSettingsAreFilledOnlyEnableLogReachesThePackage) {
    const struct {
        const char* appId;
        const char* server;
    } cases[] = {{"", ""}, {"app-7", ""}, {"", "https://stat.test"}};
    for (const auto& c : cases) {
        // Each case starts from an empty record, or the EnableLog of the case before would be
        // counted too.
        Package().ClearCalls();
        SystemConfig::SetStatAnalysisAppId(c.appId);
        SystemConfig::SetStatAnalysisServer(c.server);
        ZeStatAnalysisTrack::EnableLog(true);
        Session();
        ZeStatAnalysisTrack::UserAdd("gold", 1);
        // This text is not JSON, but the settings are checked before it is parsed, so no error
        // line appears either.
        ZeStatAnalysisTrack::SetProperties("x");
        EXPECT_EQ(Package().Calls(), (Calls{{"EnableLog", json::array({true})}})) << c.appId << "/" << c.server;
    }
    EXPECT_EQ(ConsoleCount("ZeStatAnalysisTrack"), 0u) << "nothing is even parsed";
}

TEST_F(ZeStatAnalysisTrackTest, OpenTrackingPassesEveryCallOnAndSkipsEmptyProperties) {
    Open();
    Session();
    // Ten calls leave nine records: Init makes two, and the two empty property sets make none.
    // Track is different, as its empty object is passed on with the event.
    EXPECT_EQ(Package().Calls(), (Calls{{"Init", json::array({"app-7", "https://stat.test", "Asia/Shanghai"})},
                                        {"EnableAutoTrack", json::array({json::array({"all"})})},
                                        {"Login", json::array({"u-1"})},
                                        {"CalibrateTime", json::array({1767225600123})},
                                        {"SetSuperProperties", json::array({json{{"server", 12}, {"vip", true}}})},
                                        {"UserSet", json::array({json{{"name", "n"}}})},
                                        {"UserAdd", json::array({"gold", 5.5})},
                                        {"Track", json::array({"login", json::object()})},
                                        {"Track", json::array({"pay", json{{"amount", 6}}})}}));
}

TEST_F(ZeStatAnalysisTrackTest, TextThatIsNoJsonObjectIsAnErrorLineAndReachesNothing) {
    Open();
    // Covers text that does not parse, such as "x", and valid JSON that is no object, such as [1]
    // and null.
    for (const char* text : {"[1]", "x", "", "null"}) {
        ZeStatAnalysisTrack::SetProperties(text);
        ZeStatAnalysisTrack::SetUserProperties(text);
        ZeStatAnalysisTrack::Track("e", text);
    }
    EXPECT_TRUE(Package().Calls().empty());
    for (const char* operation :
         {"ZeStatAnalysisTrack.SetProperties", "ZeStatAnalysisTrack.SetUserProperties", "ZeStatAnalysisTrack.Track"}) {
        // Four texts give one line each for an operation. The class name in front keeps
        // SetProperties from also matching the SetUserProperties lines.
        EXPECT_EQ(ConsoleCount(operation), 4u) << operation;
    }
}

TEST_F(ZeStatAnalysisTrackTest, ScriptsLeaveTheSameRecordAsNativeCalls) {
    Open();
    Session();
    const Calls native = Package().Calls();
    // Cleared so that the scripts' record starts empty, as the native one did. Init is expected in
    // it again, so a second Init must be passed on like the first.
    Package().ClearCalls();

    // The types are registered before the runtime starts, so that the script finds
    // Qy.ZeStatAnalysisTrack.
    engine::reflect::RegisterEngineCoreTypes(registry);
    Qy::RegisterFoundationScriptTypes(registry);
    Qy::RegisterBootScriptTypes(registry);
    Qy::RegisterNetScriptTypes(registry);
    StartRuntime();
    // Qualified because testing::Test has a Run of its own, which would make the bare name
    // ambiguous between the two bases.
    ASSERT_TRUE(ScriptFixture::Run(kLuaSession)) << AllErrors();
    EXPECT_EQ(Package().Calls(), native);
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

}  // namespace
