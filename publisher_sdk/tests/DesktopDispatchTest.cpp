#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "engine/testing/HttpServer.h"
#include "engine/web/WebManager.h"
#include "publisher_sdk/TQSDKPC/TQSDKPC.h"
#include "publisher_sdk/TQSDKPC_Core/TQCfgManager.h"
#include "publisher_sdk/TQSDKPC_Core/TQGlobalData.h"
#include "publisher_sdk/TQSDKPC_Core/TQInnerKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQLogManager.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCConfigUrl.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCGlobalBehaviour.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCTimeManager.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCUtil.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

namespace {

using engine::LogType;
using engine::reflect::Value;
using TQSDK::TQParam;
using Param = std::shared_ptr<TQParam>;

// Percent-decoding of a query, "+" as a space.
std::string Decoded(const std::string& query) {
    std::string out;
    for (size_t i = 0; i < query.size(); ++i) {
        if (query[i] == '%' && i + 2 < query.size()) {
            out += static_cast<char>(std::stoi(query.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += query[i] == '+' ? ' ' : query[i];
        }
    }
    return out;
}

struct Answer {
    int32_t code;
    std::string msg, data;
};

// What the probes saw, in call order: "Probe<N>.<api>" and the param's "_keep_".
struct Seen {
    std::string call;
    std::optional<std::string> keep;
};
std::vector<Seen> seen;

// Plug-in adapters with scripted answers per api; each N registers its own methods.
template <int N>
class Probe : public TQPCAbsPluginAdapter {
public:
    static inline std::map<std::string, std::string> answers;
    static inline std::string throwOn;

    std::string Call(const std::string& api, const Param& param) {
        seen.push_back({"Probe" + std::to_string(N) + "." + api, param->get(TQParam::KEY_KEEP)});
        if (api == throwOn) throw std::runtime_error("probe " + std::to_string(N) + " broke");
        return answers[api];
    }
    // Has no registration under Probe<3>: unregistered methods are not apis.
    std::string Login(Param param) { return Call("Login", param); }
};

template <int N, class... Apis>
void RegisterProbe(engine::reflect::Registry& registry, Apis... apis) {
    auto builder = registry.Class<Probe<N>, TQPCAbsPluginAdapter>("TQSDKPC.Probe" + std::to_string(N));
    (builder.Method(apis, [api = std::string(apis)](Probe<N>& self, Param p) { return self.Call(api, p); }), ...);
}

// A wrapper of its own that supports "echo" alone and answers it itself.
class EchoWrapper : public AdapterWrapper {
public:
    using AdapterWrapper::AdapterWrapper;
    InvokeResult Invoke(const std::string& apiName, const std::string&) override {
        if (!IsSupport(apiName)) return {};
        return {true, "custom"};
    }
    bool IsSupport(const std::string& apiName) override { return apiName == "echo"; }
};

// A platform adapter that answers init with the code of `initCode`, or keeps the request while it is unset.
class TQPlatTest : public TQPCAbsPlatformAdapter {
public:
    static inline std::string VERSION = "7.1";
    static inline std::optional<int32_t> initCode = 1;
    static inline Param heldInit;
    static inline int beforeInits = 0;

    void init(Param param) {
        if (initCode) {
            DoCallback(param.get(), *initCode, "init " + std::to_string(*initCode), nullptr);
        } else {
            heldInit = param;
        }
    }
    void beforeInit(Param) { ++beforeInits; }
};
class TQPlatOther : public TQPCAbsPlatformAdapter {
public:
    static inline std::string VERSION = "9.0";
};

class DesktopDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        auto& registry = engine::reflect::Registry::Global();
        RegisterTQSDKPCTypes(registry);
        RegisterProbe<1>(registry, "pay", "setCallbackLoginState", "SetCallbackAny", "setLoginListener",
                         "setListenerAny", "Init", "beforeInit", "setCallbackInitState");
        RegisterProbe<2>(registry, "pay");
        RegisterProbe<3>(registry, "payInject");
        registry.Class<Probe<4>, TQPCAbsPluginAdapter>("TQSDKPC.Probe4").Method("Login", &Probe<4>::Login);
        registry.Class<EchoWrapper, AdapterWrapper>("TQSDKPC.EchoWrapper");
        registry.Class<Probe<5>, TQPCAbsPluginAdapter>("TQSDKPC.Probe5")
            .Method("GetAdapterWrapper",
                    [](Probe<5>& self) { return std::make_shared<EchoWrapper>(self.shared_from_this()); });
        registry.Class<Probe<6>, TQPCAbsPluginAdapter>("TQSDKPC.Probe6")
            .Method("pay", [](Probe<6>& self, Param p) { return self.Call("pay", p); })
            .Method("getAdapterWrapper", [](Probe<6>&) { return std::string("nope"); });
        registry.Class<TQPlatTest, TQPCAbsPlatformAdapter>("TQSDKPC.TQPlatTest")
            .StaticField("VERSION", &TQPlatTest::VERSION)
            .Method("init", &TQPlatTest::init)
            .Method("beforeInit", &TQPlatTest::beforeInit);
        registry.Class<TQPlatOther, TQPCAbsPlatformAdapter>("TQSDKPC.TQPlatOther")
            .StaticField("VERSION", &TQPlatOther::VERSION);
        Reset();
        TQPCLog::isLog = true;
    }
    void TearDown() override {
        Reset();
        TQPCLog::isLog = false;
    }
    static void Reset() {
        TQSDKApiPC::ResetForTests();
        TQSDKClientPCImpl::ResetForTests();
        TQSDKPC::ResetForTests();
        TQGlobalData::ResetForTests();
        TQPCGlobalBehaviour::ResetForTests();
        TQLogManager::ResetForTests();
        TQPCConfigUrl::ResetForTests();
        seen.clear();
        Probe<1>::answers.clear();
        Probe<2>::answers.clear();
        Probe<3>::answers.clear();
        Probe<6>::answers.clear();
        Probe<1>::throwOn.clear();
        Probe<2>::throwOn.clear();
        TQPlatTest::initCode = 1;
        TQPlatTest::heldInit.reset();
        TQPlatTest::beforeInits = 0;
    }

    TQSDK::TQBack Back(std::vector<Answer>& into) {
        return [&into](int32_t code, const std::optional<std::string>& msg, const std::optional<std::string>& data) {
            into.push_back({code, msg.value_or(""), data.value_or("")});
        };
    }
    // Wraps the adapters as an init does (the first dispatch stage), without the SDK's own start-up.
    void Start(std::initializer_list<std::shared_ptr<TQPCAbsAdapter>> adapters) {
        for (const auto& adapter : adapters) TQSDKClientPCImpl::Add(adapter);
        TQSDKApiPC::invoke("init");
        seen.clear();
    }
    static Param With(std::initializer_list<std::pair<std::string, std::string>> pairs) {
        auto param = std::make_shared<TQParam>();
        for (const auto& [key, value] : pairs) param->put(key, value);
        return param;
    }
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const Seen& s : seen) calls.push_back(s.call);
        return calls;
    }
    // An init through the SDK's start-up with the test platform adapter named in the param.
    void InitWithPlatform(std::vector<Answer>& answers) {
        TQSDKPC::init(With({{TQPCStored::Get(TQPCText::MainAdapterKey), "TQPlatTest"}}), Back(answers));
    }

    engine::testing::Harness h;
};

TEST_F(DesktopDispatch, CallbackKeepingNamesMarkTheRequest) {
    Start({std::make_shared<Probe<1>>()});
    struct Case {
        const char* api;
        bool keeps;
    };
    for (const Case& c : {Case{"setCallbackLoginState", true}, Case{"SetCallbackAny", true},
                          Case{"setLoginListener", true}, Case{"setListenerAny", false}}) {
        seen.clear();
        TQSDKApiPC::invoke(c.api, std::make_shared<TQParam>());
        ASSERT_EQ(seen.size(), 1u) << c.api;
        EXPECT_EQ(seen[0].keep, c.keeps ? std::optional<std::string>("true") : std::nullopt) << c.api;
    }
}

TEST_F(DesktopDispatch, EverySupportingAdapterRunsAndTheLastNonEmptyResultCounts) {
    Start({std::make_shared<Probe<1>>(), std::make_shared<Probe<2>>()});
    Probe<1>::answers["pay"] = "a";
    EXPECT_EQ(TQSDKApiPC::invoke("pay"), "a");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Probe1.pay", "Probe2.pay"}));
    Probe<2>::answers["pay"] = "b";
    EXPECT_EQ(TQSDKApiPC::invoke("pay"), "b");
}

TEST_F(DesktopDispatch, AnInjectTwinTakesTheCallUnlessSwitchedOff) {
    Start({std::make_shared<Probe<1>>(), std::make_shared<Probe<3>>()});
    TQSDKApiPC::invoke("pay", std::make_shared<TQParam>());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Probe3.payInject"}));
    EXPECT_TRUE(h.Console().Contains(LogType::Log, "#has Inject api, turn to invoke payInject"));
    seen.clear();
    TQSDKApiPC::invoke("pay", With({{"disableInject", "1"}}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Probe1.pay"}));
    EXPECT_TRUE(h.Console().Contains(
        LogType::Log, "#has Inject api, but config param[\"disableInject\"] = \"true\"; not turn to invoke pay"));
}

TEST_F(DesktopDispatch, AnUnsupportedApiIsAnsweredMinusTwoAndGivesNothing) {
    Start({std::make_shared<Probe<2>>()});
    std::vector<Answer> answers;
    EXPECT_EQ(TQSDKApiPC::invoke("foo", std::make_shared<TQParam>(), Back(answers)), std::nullopt);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, -2);
    EXPECT_EQ(answers[0].msg, "not support api: foo");
    EXPECT_EQ(answers[0].data, "{}");
}

TEST_F(DesktopDispatch, NamesMatchExactlyThenWithAnUpperFirstLetterAndOnlyRegisteredMethodsCount) {
    Start({std::make_shared<Probe<1>>(), std::make_shared<Probe<4>>()});
    // "Init" is an ordinary api: dispatched, but no before-init stage.
    TQSDKApiPC::invoke("Init");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Probe1.Init"}));
    Probe<4>::answers["Login"] = "login";
    EXPECT_EQ(TQSDKApiPC::invoke("login"), "login");

    Reset();
    // Probe<3> has the same C++ method, unregistered.
    Start({std::make_shared<Probe<3>>()});
    std::vector<Answer> answers;
    EXPECT_EQ(TQSDKApiPC::invoke("login", std::make_shared<TQParam>(), Back(answers)), std::nullopt);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, -2);
}

TEST_F(DesktopDispatch, AnAdapterMayGiveItsOwnWrapperAndAWrongOneFallsBackToTheDefault) {
    h.Console().Clear();
    Start({std::make_shared<Probe<5>>(), std::make_shared<Probe<6>>()});
    EXPECT_TRUE(
        h.Console().Contains(LogType::Log, "use custom AdapterWrapper: TQSDKPC.EchoWrapper for TQSDKPC.Probe5"));
    EXPECT_TRUE(h.Console().Contains(
        LogType::Error, "found GetAdapterWrapper(), but return obj is not the sub class of AdapterWrapper"));
    EXPECT_EQ(TQSDKApiPC::invoke("echo"), "custom");
    Probe<6>::answers["pay"] = "six";
    EXPECT_EQ(TQSDKApiPC::invoke("pay"), "six");
}

TEST_F(DesktopDispatch, AThrowingAdapterIsLoggedAndTheOthersStillAnswer) {
    Start({std::make_shared<Probe<1>>(), std::make_shared<Probe<2>>()});
    Probe<1>::throwOn = "pay";
    Probe<2>::answers["pay"] = "ok";
    h.Console().Clear();
    EXPECT_EQ(TQSDKApiPC::invoke("pay"), "ok");
    EXPECT_EQ(h.Console().Count(LogType::Error), 1u);
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "probe 1 broke"));

    Reset();
    Start({std::make_shared<Probe<1>>()});
    Probe<1>::throwOn = "pay";
    std::vector<Answer> answers;
    EXPECT_EQ(TQSDKApiPC::invoke("pay", std::make_shared<TQParam>(), Back(answers)), std::nullopt);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, -1);
    EXPECT_EQ(answers[0].msg, "probe 1 broke");
}

TEST_F(DesktopDispatch, InitStateObserversAreAnsweredOnceTheInitIsOver) {
    TQSDKClientPCImpl::Add(std::make_shared<Probe<1>>());
    TQPlatTest::initCode.reset();
    std::vector<Answer> early, init;
    EXPECT_EQ(TQSDKApiPC::invoke("setCallbackInitState", std::make_shared<TQParam>(), Back(early)), "");
    InitWithPlatform(init);
    ASSERT_TRUE(TQPlatTest::heldInit);
    EXPECT_TRUE(early.empty());
    EXPECT_EQ(TQSDKClientPCImpl::GetInitChecker().InitCode(), -99);
    // Before any answer the request waits and reaches no adapter.
    seen.clear();
    std::vector<Answer> waiting;
    EXPECT_EQ(TQSDKApiPC::invoke("setCallbackInitState", std::make_shared<TQParam>(), Back(waiting)), "");
    EXPECT_TRUE(seen.empty());

    TQPCAbsPlatformAdapter& platform =
        *std::dynamic_pointer_cast<TQPCAbsPlatformAdapter>(TQSDKClientPCImpl::Adapters().back());
    platform.DoCallback(TQPlatTest::heldInit.get(), 3, "late", nullptr);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].code, 3);
    // The later request replaced the earlier one; both are listeners of the same api.
    EXPECT_TRUE(early.empty());
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].code, 3);

    std::vector<Answer> after;
    TQSDKApiPC::invoke("setCallbackInitState", std::make_shared<TQParam>(), Back(after));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].code, 3);
    EXPECT_EQ(after[0].msg, "late");
}

TEST_F(DesktopDispatch, InitWithoutAdaptersFailsAtOnceAndStillRunsTheAfterInitStage) {
    std::vector<std::string> invoked;
    TQSDK::TQInvoker::ObserveOnInvoke = [&invoked](const std::optional<std::string>& api, const Param&) {
        invoked.push_back(api.value_or(""));
    };
    std::vector<Answer> answers;
    TQSDKPC::init(nullptr, Back(answers));
    TQSDK::TQInvoker::ObserveOnInvoke = nullptr;
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, -1);
    EXPECT_EQ(answers[0].msg, TQPCStored::Get(TQPCText::AdaptersMissing));
    EXPECT_EQ(invoked, (std::vector<std::string>{"afterInitFinish"}));
    EXPECT_EQ(TQSDKClientPCImpl::GetInitChecker().InitCode(), -1);
}

TEST_F(DesktopDispatch, TwoPlatformAdapterObjectsAreBothRegisteredAndTheLastGivesTheVersion) {
    auto first = std::make_shared<TQPlatTest>();
    auto second = std::make_shared<TQPlatOther>();
    auto param = std::make_shared<TQParam>();
    const auto* registry = &engine::reflect::Registry::Global();
    param->putObj(TQPCStored::Get(TQPCText::AdapterObjectsKey),
                  Value::List({Value::Shared(first, registry->Of<TQPlatTest>()),
                               Value::Shared(second, registry->Of<TQPlatOther>())}));
    EXPECT_EQ(TQSDKPC::LoadAdapters(*param), "");
    const auto& adapters = TQSDKClientPCImpl::Adapters();
    EXPECT_EQ(std::count(adapters.begin(), adapters.end(), first), 1);
    EXPECT_EQ(std::count(adapters.begin(), adapters.end(), second), 1);
    EXPECT_EQ(TQGlobalData::Get(TQKey::KEY_platVersion), "9.0");
    EXPECT_EQ(TQGlobalData::Get(TQKey::KEY_sdkVersion), "pc_1.3.3_9.0");
    EXPECT_EQ(TQGlobalData::Get(TQKey::KEY_sdkVersionRaw), "pc_1.3.3_9.0");
}

TEST_F(DesktopDispatch, AdapterLoadingStopsOnAPlatformAdapterAndSkipsAPlugIn) {
    EXPECT_NE(TQSDKPC::LoadAdapters(*With({{TQPCStored::Get(TQPCText::MainAdapterKey), "TQPlatMissing"}})), "");
    TQSDKClientPCImpl::ResetForTests();
    EXPECT_EQ(TQSDKPC::LoadAdapters(*With({{TQPCStored::Get(TQPCText::AdapterNamesKey), "Probe2|Gone"},
                                           {TQPCStored::Get(TQPCText::MainAdapterKeyAlt), "TQPlatTest"}})),
              "");
    std::vector<std::string> names;
    for (const auto& adapter : TQSDKClientPCImpl::Adapters()) names.push_back(adapter->TypeName());
    EXPECT_EQ(names, (std::vector<std::string>{"TQSDKPC.TQPlatTest", "TQSDKPC.Probe2"}));
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "Gone"));
    EXPECT_TRUE(TQSDKPC::IsPlatformAdapterName("tqplatX"));
    EXPECT_FALSE(TQSDKPC::IsPlatformAdapterName(""));
    EXPECT_FALSE(TQSDKPC::IsPlatformAdapterName("Probe2"));
}

TEST_F(DesktopDispatch, LoginStateAnswersSeeTheGlobalKeysAlreadyUpdated) {
    auto platform = std::make_shared<TQPlatTest>();
    Start({platform});
    for (const std::string* key : {&TQKey::KEY_uid, &TQKey::KEY_userName, &TQKey::KEY_serverId, &TQKey::KEY_serverName,
                                   &TQKey::KEY_roleId, &TQKey::KEY_roleName, &TQKey::KEY_roleLevel}) {
        TQGlobalData::Put(*key, "old");
    }
    platform->setOauthData(With({{TQPCStored::Get(TQPCText::OauthTextField), R"({"code":0,"token":"t"})"}}));
    ASSERT_TRUE(platform->GetOauthData());
    std::vector<std::string> seenKeys;
    bool oauthDropped = false;
    TQSDKApiPC::invoke("setCallbackLoginState", std::make_shared<TQParam>(),
                       [&](int32_t code, const std::optional<std::string>&, const std::optional<std::string>&) {
                           std::string keys = std::to_string(code) + ":";
                           for (const std::string* key :
                                {&TQKey::KEY_uid, &TQKey::KEY_userName, &TQKey::KEY_serverId, &TQKey::KEY_serverName,
                                 &TQKey::KEY_roleId, &TQKey::KEY_roleName, &TQKey::KEY_roleLevel}) {
                               keys += TQGlobalData::Get(*key).value_or("-") + ",";
                           }
                           seenKeys.push_back(keys);
                           oauthDropped = platform->GetOauthData()->getDictionary().size() == 0;
                       });
    platform->DoCallbackLoginState(TQPCAbsPlatformAdapter::TQCODE_LOGIN_STATE_LOGOUT_SUCC, "bye");
    platform->DoCallbackLoginState(TQPCAbsPlatformAdapter::TQCODE_LOGIN_STATE_LOGIN_SUCC, "hi", "u1", "ann", nullptr);
    // The kept request answers both; logout emptied seven keys first, login stored uid and name first.
    EXPECT_EQ(seenKeys, (std::vector<std::string>{"5:,,,,,,,", "1:u1,ann,,,,,,"}));
    EXPECT_TRUE(oauthDropped);
}

TEST_F(DesktopDispatch, OauthDataWithoutACodeIsRefusedAndTheLogLineIsRedacted) {
    auto platform = std::make_shared<TQPlatTest>();
    Start({platform});
    std::vector<Answer> answers;
    const std::string oauth = R"({"token":"secret-value"})";
    auto request = With({{TQPCStored::Get(TQPCText::OauthTextField), oauth}});
    TQSDKApiPC::invoke("setOauthData", request, Back(answers));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, -1);
    EXPECT_EQ(answers[0].msg, TQPCStored::Get(TQPCText::OauthUnusable) + oauth);
    EXPECT_FALSE(h.Console().Contains(LogType::Error, "secret-value"));
    EXPECT_FALSE(platform->GetOauthData());
}

TEST_F(DesktopDispatch, PlatformInfoCopiesEmptyValuesButLeavesAbsentOnesOut) {
    std::vector<Answer> init;
    InitWithPlatform(init);
    TQGlobalData::Put(TQKey::KEY_tqgid, "");
    TQGlobalData::Put(TQKey::KEY_cid, std::nullopt);
    TQGlobalData::Put(TQKey::KEY_tqgkey, std::nullopt);
    const std::optional<std::string> json = TQSDKApiPC::invoke("getPlatformInfo");
    ASSERT_TRUE(json);
    const TQParam info(*json);
    EXPECT_EQ(info.get(TQKey::KEY_tqgid), "");
    EXPECT_EQ(info.get(TQKey::KEY_cid), std::nullopt);
    EXPECT_EQ(info.get(TQKey::KEY_tqgkey), std::nullopt);
}

TEST_F(DesktopDispatch, InitTwiceReachesEachAdapterOncePerBroadcast) {
    std::vector<Answer> first, second;
    InitWithPlatform(first);
    InitWithPlatform(second);
    EXPECT_EQ(TQPlatTest::beforeInits, 2);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].code, 1);
}

TEST_F(DesktopDispatch, InitFillsTheDeviceFactsWithTheWidestResolution) {
    h.GetEngine().GetFacts().screenResolutions = std::vector<engine::Resolution>{{800, 600}, {2560, 1440}};
    std::vector<Answer> init;
    InitWithPlatform(init);
    EXPECT_EQ(TQGlobalData::Get(TQKey::KEY_screen), "2560*1440");
    const std::string rid = TQGlobalData::Get(TQKey::KEY_rid).value_or("");
    EXPECT_EQ(rid.size(), std::to_string(TQPCUtil::GetMilliseconds()).size() + 7);
    const TQParam device(TQSDKApiPC::invoke("getDeviceInfo").value_or(""));
    EXPECT_EQ(device.get(TQKey::KEY_sdkVersion), "pc_1.3.3_7.1");
    EXPECT_EQ(device.get(TQKey::KEY_networkName), "");
    EXPECT_EQ(device.get(TQKey::KEY_sdkBuild), std::nullopt);
}

// The whole path: start-up, the init answer, then a report through the loopback TLS report server.
TEST_F(DesktopDispatch, EndToEndInitThenALoginReport) {
    engine::testing::HttpServer server({.tls = true});
    server.Handle("GET", "/report", [](const engine::testing::HttpRequestRecord&) {
        engine::testing::HttpReply reply;
        reply.body = R"({"result":{"code":0,"message":"saved"}})";
        return reply;
    });
    engine::WebManager::Of(h.GetEngine()).SetTrustedCaFile(server.CaFile());
    TQPCConfigUrl::Current().LOG_KP_URL = server.Url("/report");
    std::vector<Answer> init;
    InitWithPlatform(init);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].code, 1);
    EXPECT_EQ(TQSDKClientPCImpl::GetInitChecker().InitCode(), 1);

    server.ClearLog();
    std::vector<Answer> report;
    TQSDKApiPC::invoke("logLoginFinish", With({{TQKey::KEY_uid, "u1"}}), Back(report));
    ASSERT_TRUE(h.PumpUntil([&] { return !report.empty(); }));
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].code, 1);
    EXPECT_EQ(report[0].msg, "saved");
    const auto log = server.Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_NE(log[0].query.find("&sign="), std::string::npos);

    // A custom event's value: prefix and online time, the value with "&" and "=" replaced, the run id.
    server.ClearLog();
    TQPCAbsPlatformAdapter::LogCustomEvent("kind", "name", "v&x=1");
    ASSERT_TRUE(h.PumpUntil([&] { return server.RequestCount() == 1; }));
    const std::string data = Decoded(server.Log()[0].query);
    const std::string rid = TQGlobalData::Get(TQKey::KEY_rid).value_or("");
    EXPECT_NE(data.find(";v_x_1;rid:" + rid), std::string::npos) << data;
    EXPECT_NE(data.find("online:"), std::string::npos) << data;
}

}  // namespace
