#pragma once
// The world of the platform SDK layer's tests: an engine, the default Java side, a fresh facade,
// the entry object "Main" with the listener the native side answers, and a recorder of statuses.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/java/JavaRegistry.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "platform_sdk/JxSdk/Adapter/JxAndroidAdapter.h"
#include "platform_sdk/JxSdk/Adapter/JxEngineAdapter.h"
#include "platform_sdk/JxSdk/JxOriginalActionListener.h"
#include "platform_sdk/JxSdk/JxSDK.h"
#include "platform_sdk/JxSdk/JxSdkScriptTypes.h"
#include "platform_sdk/JxSdk/Tool/JxSDKUtils.h"

namespace jx_test {

using Jx::SDK::Interface::JxSDK;
using Jx::SDK::Interface::JxSDKCompletionStatus;

// One delivered status; the message is absent where the facade passed null.
struct Heard {
    JxSDKCompletionStatus status;
    std::optional<std::string> message;
    int64_t orderIdInside = 0;

    friend bool operator==(const Heard& a, const Heard& b) { return a.status == b.status && a.message == b.message; }
};

inline std::ostream& operator<<(std::ostream& out, const Heard& h) {
    return out << static_cast<int>(h.status) << "/" << (h.message ? "\"" + *h.message + "\"" : "null");
}

inline Heard S(int status, std::optional<std::string> message = std::nullopt) {
    return Heard{static_cast<JxSDKCompletionStatus>(status), std::move(message), 0};
}

constexpr const char* kActivity = engine::kAndroidActivityClass;
constexpr const char* kEntryObject = "Main";

class JxSdkWorld : public ::testing::Test {
protected:
    // sdkMode picks the device adapter (over the Java stand-in) or the editor adapter.
    explicit JxSdkWorld(bool sdkMode) : _sdkMode(sdkMode) {}

    void SetUp() override {
        Clean();
        Jx::SDK::Interface::RegisterJxSdkScriptTypes(engine::reflect::Registry::Global());
        Qy::SystemConfig::SDKMode = _sdkMode;
        entry = engine::GameObject::Create(kEntryObject);
        entry->AddComponent<Jx::SDK::Interface::JxOriginalActionListener>();
    }
    void TearDown() override { Clean(); }

    static void Clean() {
        JxSDK::ResetForTests();
        Jx::SDK::Interface::JxEngineAdapter::dialogHandler = nullptr;
        Jx::SDK::Interface::JxSDKUtils::fastGameUrl.clear();
        Qy::SystemConfig::SaveExtCfg(Jx::SDK::Interface::JxEngineAdapter::kDialogAnswerSetting, "");
        Qy::SystemConfig::SDKMode = false;
        engine::JavaRegistry::Reset();
    }

    // The facade's callback, recording each status with the order id it could read then.
    Jx::SDK::Interface::JxSDKActivityCompletion Recorder() {
        return [this](JxSDKCompletionStatus status, const char* message) {
            Heard h{status, message ? std::optional<std::string>(message) : std::nullopt,
                    JxSDK::Instance()->getCurrentOrderId()};
            heard.push_back(std::move(h));
        };
    }

    // A message from the native side, delivered at the next frame.
    void Native(const std::string& method, const std::string& text = "") {
        engine::SendMessage(kEntryObject, method, text);
        h.Step();
    }

    std::vector<std::string> ConsoleLines() {
        std::vector<std::string> lines;
        for (const engine::ConsoleEntry& e : h.Console().Entries()) lines.push_back(e.message);
        return lines;
    }
    bool Logged(const std::string& line) {
        for (const std::string& l : ConsoleLines()) {
            if (l == line) return true;
        }
        return false;
    }
    size_t CountLogged(const std::string& line) {
        size_t n = 0;
        for (const std::string& l : ConsoleLines()) n += l == line;
        return n;
    }

    engine::testing::Harness h;
    engine::GameObject* entry = nullptr;
    std::vector<Heard> heard;

private:
    bool _sdkMode;
};

}  // namespace jx_test
