#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Console.h"
#include "engine/reflect/Registry.h"
#include "publisher_sdk/TQSDK_Core/TQBack.h"
#include "publisher_sdk/TQSDK_Core/TQInvoker.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

namespace TQSDK {

// The static front of the call model over one client type: one invoker over a new TClient, made on
// first use and kept for the process. Main thread only.
template <class TClient>
class TQSDKApi {
public:
    static constexpr std::string_view VERSION_CORE = "3.1.3.4";

    static std::optional<std::string> invoke(std::optional<std::string_view> apiName) {
        return Invoker().invoke(apiName, nullptr, nullptr);
    }
    static std::optional<std::string> invoke(std::optional<std::string_view> apiName, std::shared_ptr<TQParam> param) {
        return Invoker().invoke(apiName, std::move(param), nullptr);
    }
    static std::optional<std::string> invoke(std::optional<std::string_view> apiName, TQBack callback) {
        return Invoker().invoke(apiName, nullptr, std::move(callback));
    }
    static std::optional<std::string> invoke(std::optional<std::string_view> apiName, std::shared_ptr<TQParam> param,
                                             TQBack callback) {
        return Invoker().invoke(apiName, std::move(param), std::move(callback));
    }

    static bool isSupport(std::optional<std::string_view> apiName) { return Invoker().isSupport(apiName); }

    // Where the native side sends answers: the engine message `messageName` of the object
    // `callbackObjectName`. A C++ callable has no name to pass on, so the receiver is given by its
    // registered type and message; false when Receiver has no such message.
    template <class Receiver>
    static bool setCallbackDefault(std::string_view messageName, std::string_view callbackObjectName) {
        const engine::reflect::TypeInfo* type = engine::reflect::Registry::Global().Of<Receiver>();
        if (!type || !type->FindMessage(messageName)) {
            engine::Console::Error("TQSDKApi: no registered message " + std::string(messageName) + " for answers");
            return false;
        }
        return Invoker().setCallbackDefault(messageName, callbackObjectName);
    }

    static void onCallbackDefault(std::optional<std::string_view> jsonStr) { Invoker().onCallbackDefault(jsonStr); }

    static TQInvoker& Invoker() {
        std::unique_ptr<TQInvoker>& invoker = Slot();
        if (!invoker) invoker = std::make_unique<TQInvoker>(std::make_shared<TClient>());
        return *invoker;
    }
    // Tests: the next use makes a new client and invoker.
    static void ResetForTests() { Slot().reset(); }

private:
    static std::unique_ptr<TQInvoker>& Slot() {
        static std::unique_ptr<TQInvoker> invoker;
        return invoker;
    }
};

}  // namespace TQSDK
