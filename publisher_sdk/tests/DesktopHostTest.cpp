#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/AllocationCount.h"
#include "engine/testing/Harness.h"
#include "publisher_sdk/TQSDKPC_Core/TQAbsSingleton.h"
#include "publisher_sdk/TQSDKPC_Core/TQCfgGlobalData.h"
#include "publisher_sdk/TQSDKPC_Core/TQGlobalData.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCGlobalBehaviour.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDKPC_Core/TQSDKPCCoreTypes.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

namespace {

using engine::LogType;
using TQSDK::TQParam;

struct Firing {
    float time;
    int32_t code;
    std::optional<std::string> msg, data;
};

class DesktopHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::reflect::RegisterEngineCoreTypes(engine::reflect::Registry::Global());
        RegisterTQSDKPCCoreTypes(engine::reflect::Registry::Global());
    }
    void SetUp() override { TQPCGlobalBehaviour::ResetForTests(); }
    void TearDown() override { TQPCGlobalBehaviour::ResetForTests(); }

    static TQParam Timer(const std::string& name, std::optional<std::string> interval, bool onGameClock = false) {
        TQParam param;
        param.put(TQPCStored::Get(TQPCText::TimerName), name);
        param.put(TQPCStored::Get(TQPCText::TimerInterval), std::move(interval));
        if (onGameClock) param.put(TQPCStored::Get(TQPCText::TimerStopOnPause), "true");
        return param;
    }
    // Registers a timer that records its firings at the real time since start-up.
    void Record(const TQParam& param) {
        TQPCGlobalBehaviour::Instance()->AddTimerListener(
            &param,
            [this](int32_t code, const std::optional<std::string>& msg, const std::optional<std::string>& data) {
                firings.push_back({h.GetEngine().RealtimeSinceStartup(), code, msg, data});
            });
    }
    std::vector<float> Times() const {
        std::vector<float> times;
        for (const Firing& f : firings) times.push_back(f.time);
        return times;
    }

    engine::testing::Harness h;
    std::vector<Firing> firings;
};

TEST_F(DesktopHost, TheHostIsOneKeptObjectMadeAgainAfterItIsDestroyed) {
    TQPCGlobalBehaviour* host = TQPCGlobalBehaviour::Instance();
    EXPECT_EQ(TQPCGlobalBehaviour::Instance(), host);
    EXPECT_TRUE(host->GetGameObject()->KeepAcrossScenes());
    EXPECT_EQ(host->GetGameObject()->Name(), TQPCStored::Get(TQPCText::HostObjectName));
    h.GetEngine().ClearScene();
    EXPECT_EQ(TQPCGlobalBehaviour::Instance(), host);
    engine::Object::DestroyImmediate(host->GetGameObject());
    TQPCGlobalBehaviour* again = TQPCGlobalBehaviour::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->GetGameObject()->KeepAcrossScenes());
}

TEST_F(DesktopHost, ShortIntervalsActAsThreeTenthsAndFireAtMostOnceAFrame) {
    Record(Timer("fast", "0.1"));
    h.Step(0.25f, 6);
    EXPECT_EQ(Times(), (std::vector<float>{0.5f, 1.0f, 1.5f}));
}

TEST_F(DesktopHost, ARealTimeTimerFiresOnTheNextFrameAfterItsIntervalThenEveryInterval) {
    h.Step(1.0f, 20);
    Record(Timer("late", "5"));
    h.Step(1.0f, 8);
    EXPECT_EQ(Times(), (std::vector<float>{21.0f, 27.0f}));
}

TEST_F(DesktopHost, AGameClockTimerStandsStillWhileTheGameIsPaused) {
    h.GetEngine().SetTimeScale(0);
    Record(Timer("paused", "0.5", true));
    h.Step(1.0f, 5);
    EXPECT_TRUE(firings.empty());
    h.GetEngine().SetTimeScale(1);
    h.Step(1.0f);
    EXPECT_EQ(firings.size(), 1u);
}

TEST_F(DesktopHost, EachFiringCarriesItsCountWithCodeOneAndAnEmptyMessage) {
    Record(Timer("count", std::nullopt));  // default interval: 1 s
    h.Step(1.5f, 3);
    ASSERT_EQ(firings.size(), 3u);
    EXPECT_EQ(firings[2].code, 1);
    EXPECT_EQ(firings[2].msg, "");
    EXPECT_EQ(firings[2].data, R"({")" + TQPCStored::Get(TQPCText::TimerCount) + R"(":"3"})");
}

TEST_F(DesktopHost, RegistrationRefusesDuplicatesEmptyNamesAndNullListeners) {
    TQPCGlobalBehaviour* host = TQPCGlobalBehaviour::Instance();
    Record(Timer("t", "1"));
    int second = 0;
    const TQParam same = Timer("t", "1");
    EXPECT_THROW(host->AddTimerListener(&same, [&](int32_t, const auto&, const auto&) { ++second; }),
                 std::invalid_argument);
    const TQParam unnamed = Timer("", "1");
    host->AddTimerListener(&unnamed, [&](int32_t, const auto&, const auto&) { ++second; });
    const TQParam noListener = Timer("quiet", "1");
    host->AddTimerListener(&noListener, nullptr);
    host->AddTimerListener(nullptr, [&](int32_t, const auto&, const auto&) { ++second; });
    h.Step(1.5f);
    EXPECT_EQ(firings.size(), 1u);  // the first "t" stays
    EXPECT_EQ(second, 0);

    host->RemoveTimerListener(&same);
    h.Step(1.5f);
    EXPECT_EQ(firings.size(), 1u);
}

TEST_F(DesktopHost, AListenerRemovingItselfNeverFiresAgainAndAFailingOneDoesNotStopTheOthers) {
    TQPCGlobalBehaviour* host = TQPCGlobalBehaviour::Instance();
    int once = 0, failing = 0;
    const TQParam self = Timer("self", "0.3");
    host->AddTimerListener(&self, [&](int32_t, const auto&, const auto&) {
        ++once;
        host->RemoveTimerListener(&self);
    });
    const TQParam bad = Timer("bad", "0.3");
    host->AddTimerListener(&bad, [&](int32_t, const auto&, const auto&) {
        ++failing;
        throw std::runtime_error("listener broke");
    });
    Record(Timer("good", "0.3"));
    h.Step(0.5f, 4);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(failing, 4);
    EXPECT_EQ(firings.size(), 4u);
    EXPECT_EQ(h.Console().Count(LogType::Error), 4u);
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "listener broke"));
}

TEST_F(DesktopHost, QueuedActionsRunOnTheMainThreadOnceEachInOrder) {
    TQPCGlobalBehaviour::Instance();
    std::vector<std::string> ran;
    TQPCGlobalBehaviour::RunOnMainThread([&] {
        ran.push_back("first");
        // Queued by an action: later in the same frame.
        TQPCGlobalBehaviour::RunOnMainThread([&] { ran.push_back("nested"); });
        throw std::runtime_error("action broke");
    });
    TQPCGlobalBehaviour::RunOnMainThread([&] { ran.push_back("second"); });
    TQPCGlobalBehaviour::RunOnMainThread(nullptr);
    h.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "nested"}));
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "action broke"));

    ran.clear();
    std::thread::id where;
    std::thread other([&] { TQPCGlobalBehaviour::RunOnMainThread([&] { where = std::this_thread::get_id(); }); });
    other.join();
    EXPECT_EQ(where, std::thread::id());  // not before the next frame
    h.Step();
    EXPECT_EQ(where, std::this_thread::get_id());
    h.Step();
    EXPECT_TRUE(ran.empty());
}

TEST_F(DesktopHost, DelayedActionsWaitOnTheGameClock) {
    int ran = 0;
    TQPCGlobalBehaviour::Instance()->RunDelay(1.0f, [&] { ++ran; });
    h.GetEngine().SetTimeScale(0);
    h.Step(1.0f, 3);
    EXPECT_EQ(ran, 0);
    h.GetEngine().SetTimeScale(1);
    h.Step(0.5f, 3);
    EXPECT_EQ(ran, 1);
    h.Step(1.0f, 3);
    EXPECT_EQ(ran, 1);
}

TEST_F(DesktopHost, AnIdleHostFrameAllocatesNothing) {
    TQPCGlobalBehaviour* host = TQPCGlobalBehaviour::Instance();
    Record(Timer("warm", "0.3"));
    TQPCGlobalBehaviour::RunOnMainThread([] {});
    h.Step(0.5f, 2);
    host->RemoveTimerListenerAll();
    engine::testing::AllocationCount allocations;
    for (int i = 0; i < 10; ++i) host->Update();
    EXPECT_EQ(allocations.Count(), 0);
}

// ---- global data

class DesktopGlobalData : public ::testing::Test {
protected:
    void SetUp() override { TQGlobalData::ResetForTests(); }
    void TearDown() override { TQGlobalData::ResetForTests(); }
};

TEST_F(DesktopGlobalData, TypedGettersReadTheStoredTexts) {
    const struct {
        std::optional<std::string> stored;
        bool withTrue;
        int32_t withSeven;
    } cases[] = {
        {"False", false, 7}, {"", true, 7},      {"TRUE", true, 7},       {"1", true, 1},
        {"12a", false, 7},   {" 12", false, 12}, {std::nullopt, true, 7},
    };
    for (const auto& c : cases) {
        TQGlobalData::Put("k", c.stored);
        EXPECT_EQ(TQGlobalData::Get("k", true), c.withTrue) << c.stored.value_or("none");
        EXPECT_EQ(TQGlobalData::Get("k", 7), c.withSeven) << c.stored.value_or("none");
    }
    TQGlobalData::Put("k", "v");
    EXPECT_EQ(TQGlobalData::Get("K"), "v");
    EXPECT_EQ(TQGlobalData::Get("missing", "d"), "d");
    EXPECT_EQ(TQGlobalData::Get("missing", nullptr), "");
    EXPECT_EQ(TQGlobalData::Get("", "d"), std::nullopt);
}

TEST_F(DesktopGlobalData, PutsRemoveOnNoneIgnoreEmptyKeysAndCopyFromParams) {
    TQGlobalData::Put("k", "v");
    TQGlobalData::Put("k", std::nullopt);
    EXPECT_FALSE(TQGlobalData::GetRawData().getDictionary().Contains("k"));
    TQGlobalData::Put("", "x");
    EXPECT_TRUE(TQGlobalData::GetRawData().getDictionary().empty());
    TQGlobalData::PutIfNotEmpty("e", "");
    EXPECT_EQ(TQGlobalData::Get("e"), std::nullopt);

    TQParam param;
    param.put("a", "1");
    param.put("empty", "");
    TQGlobalData::PutFromParamIfNotEmpty(&param, "a", "d");
    TQGlobalData::PutFromParamIfNotEmpty(&param, "empty", "");
    TQGlobalData::PutFromParamIfNotEmpty(&param, "none", std::nullopt);
    TQGlobalData::PutFromParamIfNotEmpty2(&param, "g", "a", std::nullopt);
    EXPECT_EQ(TQGlobalData::Get("a"), "1");
    EXPECT_EQ(TQGlobalData::Get("empty"), "");  // an empty default is stored
    EXPECT_EQ(TQGlobalData::Get("none"), std::nullopt);
    EXPECT_EQ(TQGlobalData::Get("g"), "1");

    TQParam out;
    out.put("drop", "x");
    TQGlobalData::FillFromGlobal(&out, "copy", "a");
    TQGlobalData::FillFromGlobal(&out, "drop", "missing");
    EXPECT_EQ(out.toJson(), R"({"copy":"1"})");
    EXPECT_EQ(TQGlobalData::GetFromParamOrGlobal(&param, "a"), "1");
    EXPECT_EQ(TQGlobalData::GetFromParamOrGlobal(&param, "empty"), "");
    EXPECT_EQ(TQGlobalData::GetFromParamOrGlobalGuess(&param, {"empty", "g"}), "1");
    EXPECT_EQ(TQGlobalData::GetFromParamOrGlobalGuess(nullptr, {"nothing"}), "");

    TQGlobalData::PutObj("o", engine::reflect::Value());
    EXPECT_TRUE(TQGlobalData::GetRawData().getDictionaryObj().Contains("o"));
    const std::shared_ptr<TQParam> copy = TQGlobalData::GetAll();
    copy->put("a", "changed");
    EXPECT_EQ(TQGlobalData::Get("a"), "1");
}

TEST_F(DesktopGlobalData, SelectPutStoresOnlyWhileTheConditionHoldsExactly) {
    TQGlobalData::Put("b", "c ");
    TQGlobalData::PutToGlobalFromParamForSelectIfNotEmpty("a@@b=c", "value");
    EXPECT_EQ(TQGlobalData::Get("a"), std::nullopt);
    TQGlobalData::Put("b", "c");
    TQGlobalData::PutToGlobalFromParamForSelectIfNotEmpty(" a @@ b = c ", "value");
    EXPECT_EQ(TQGlobalData::Get("a"), "value");

    for (const char* key : {"x@@b", "x@@=c", "x@@b=C", "x", "@@b=c"}) {
        TQGlobalData::PutToGlobalFromParamForSelectIfNotEmpty(key, "v");
    }
    EXPECT_EQ(TQGlobalData::Get("x"), std::nullopt);
    EXPECT_EQ(TQGlobalData::Get("b"), "c");  // "@@b=c" has one piece: nothing

    TQParam param;
    param.put("y@@b=c", "from param");
    param.put("z@@b=d", "no");
    TQGlobalData::CheckAndPutToGlobalFromParamForSelectIfNotEmpty(&param);
    EXPECT_EQ(TQGlobalData::Get("y"), "from param");
    EXPECT_EQ(TQGlobalData::Get("z"), std::nullopt);
}

TEST_F(DesktopGlobalData, ConfigurationOverrideReplacesOrStandsIn) {
    const struct {
        std::optional<std::string> stored;
        std::optional<std::string> value;
        std::optional<std::string> expected;
    } cases[] = {
        {"[REPLACE]v", "caller", "v"},
        {"【replace】", "caller", ""},
        {"[Replace】x", std::nullopt, "x"},
        {"w", "caller", "caller"},
        {"w", "", "w"},
        {"", "", "default"},
        {std::nullopt, "", "default"},
        {std::nullopt, "caller", "caller"},
        {"[replace", "caller", "caller"},
    };
    for (const auto& c : cases) {
        TQGlobalData::Put("f#k", c.stored);
        EXPECT_EQ(TQCfgGlobalData::GetFromValueOrGlobal(c.value, "k", "f", "default"), c.expected)
            << c.stored.value_or("none") << " / " << c.value.value_or("none");
        EXPECT_EQ(TQCfgGlobalData::GetFromValueOrCfgGlobal(c.value, "k", "f", "default"), c.expected);
    }
    TQGlobalData::Put("f#k", "w");
    TQParam param;
    param.put("k", "mine");
    EXPECT_EQ(TQCfgGlobalData::GetFromParamOrGlobal(&param, "k", "f", std::nullopt), "mine");
    EXPECT_EQ(TQCfgGlobalData::GetFromParamOrCfgGlobal(nullptr, "k", "f", std::nullopt), "w");
}

struct Manager : TQAbsSingleton<Manager> {
    int calls = 0;
};

TEST(DesktopSingleton, OneInstanceUntilReset) {
    Manager::Instance().calls = 2;
    EXPECT_EQ(Manager::Instance().calls, 2);
    EXPECT_EQ(&Manager::Instance(), &Manager::Instance());
    Manager::ResetForTests();
    EXPECT_EQ(Manager::Instance().calls, 0);
}

}  // namespace
