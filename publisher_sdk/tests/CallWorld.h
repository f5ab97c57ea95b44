#pragma once
// The world of the call model's tests: an engine, the default Java side with the publisher's bridge
// class, a fresh facade (new client, invoker and no receiver), and a recorder of callbacks.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "engine/java/JavaRegistry.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "publisher_sdk/TQSDK/SDK/ChannelApiUtil.h"
#include "publisher_sdk/TQSDK/TQSDK.h"
#include "publisher_sdk/TQSDK/TQSDKTypes.h"

namespace tq_test {

using Text = std::optional<std::string>;
using Sdk = TQSDK::TQSDK;

// One callback call.
struct Heard {
    int32_t code = 0;
    Text msg, data;
    friend bool operator==(const Heard&, const Heard&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Heard& h) {
    return out << h.code << "/" << h.msg.value_or("none") << "/" << h.data.value_or("none");
}

// One call of the Java bridge's "invoke": the api and the parameter's JSON.
struct JavaInvoke {
    std::string api, json;
    friend bool operator==(const JavaInvoke&, const JavaInvoke&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const JavaInvoke& c) { return out << c.api << " " << c.json; }

class CallWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TQSDK::RegisterTQSDKTypes(engine::reflect::Registry::Global()); }

    void SetUp() override {
        h = std::make_unique<engine::testing::Harness>();
        Clean();
    }
    void TearDown() override {
        Clean();
        h.reset();
    }

    static void Clean() {
        engine::JavaRegistry::Reset();
        Sdk::ResetForTests();
        TQSDK::Platform::SpecialApiUtil::ResetForTests();
        TQSDK::TQInvoker::ObserveOnInvoke = nullptr;
        TQSDK::TQInvoker::ObserveOnCallback = nullptr;
        Configure(nlohmann::json::object());
    }

    // The built-in settings document, with the versions it requires.
    static void Configure(nlohmann::json extra) {
        nlohmann::json doc = {{"AppVersion", "1"}, {"ResVersion", "1"}, {"PatchVersion", "0"}, {"ChatMuteTime", "0"}};
        doc.update(extra);
        Qy::SystemConfig::Init(doc.dump());
    }

    static TQSDK::TQInvoker& Invoker() { return Sdk::Invoker(); }

    // A callback that records what it is given.
    TQSDK::TQBack Recorder() {
        return [this](int32_t code, const Text& msg, const Text& data) { heard.push_back({code, msg, data}); };
    }

    // Every "invoke" the Java side received.
    static std::vector<JavaInvoke> JavaInvokes() {
        std::vector<JavaInvoke> calls;
        for (const engine::JavaCallRecord& call : engine::JavaRegistry::CallsTo("invoke")) {
            calls.push_back({call.args.at(0).AsString(), call.args.at(1).AsString()});
        }
        return calls;
    }

    static std::shared_ptr<TQSDK::TQParam> Param(std::string_view json) {
        return std::make_shared<TQSDK::TQParam>(json);
    }

    // The "_id_" a call wrote into its parameter.
    static std::string IdOf(const std::shared_ptr<TQSDK::TQParam>& param) {
        return param->get(TQSDK::TQParam::KEY_ID).value_or("");
    }

    std::unique_ptr<engine::testing::Harness> h;
    std::vector<Heard> heard;
};

}  // namespace tq_test
