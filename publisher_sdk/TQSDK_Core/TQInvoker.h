#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Random.h"
#include "publisher_sdk/TQSDK_Core/TQBack.h"
#include "publisher_sdk/TQSDK_Core/TQClient.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

namespace TQSDK {

// Drives one client: sends calls by api name, keeps each call's callback under an id written into
// the parameter as "_id_", and routes the native side's answers back by that id. Main thread only.
class TQInvoker {
public:
    struct InvokeItem {
        std::string ApiName;
        TQBack Callback;
        bool oneShot = false;                    // not a listener: counts towards MAX_ONE_SHOT_BACKS
        std::list<std::string>::iterator order;  // its place among the one-shot ids, oldest first
    };

    // Called with every call's api name and parameter exactly as given, before any check.
    static std::function<void(const std::optional<std::string>& apiName, const std::shared_ptr<TQParam>& param)>
        ObserveOnInvoke;
    // Called with each answer that finds its callback: its "_api_", code, message and data JSON.
    static std::function<void(const std::optional<std::string>& apiName, int32_t code,
                              const std::optional<std::string>& msg, const std::optional<std::string>& dataStr)>
        ObserveOnCallback;

    // Answers that never come would keep their callbacks for the process; past this many one-shot
    // entries the oldest goes. Listeners ("setcallback" apis and calls with "_keep_") are never dropped.
    static constexpr size_t MAX_ONE_SHOT_BACKS = 1000;

    // When the client's registered run-time type has a method "setInvoker" taking one TQInvoker
    // (by pointer), it is called with this invoker.
    explicit TQInvoker(std::shared_ptr<TQClient> client);
    TQInvoker(const TQInvoker&) = delete;
    TQInvoker& operator=(const TQInvoker&) = delete;

    bool isSupport(std::optional<std::string_view> apiName) const;
    // The client's immediate answer; none for a missing or empty name or without a client. A given
    // callback waits under a new id; "setcallback…" apis and a parameter with "_keep_" true replace
    // the callbacks of the same api (ignoring case) first.
    std::optional<std::string> invoke(std::optional<std::string_view> apiName, std::shared_ptr<TQParam> param,
                                      TQBack callback);
    bool setCallbackDefault(std::optional<std::string_view> callbackFuncName,
                            std::optional<std::string_view> callbackObjectName);
    // Routes one answer to the callback under its "_id_", which stays only while the answer's
    // "_keep_" is "true" (any case).
    void onCallbackDefault(std::optional<std::string_view> jsonStr);
    void RemoveBack(const std::string& id);
    // Local ticks (100 ns since year 1) "_" a draw from 1000000 to 1999999.
    std::string CreateCallbackId();

    size_t BackCount() const { return _backs.size(); }
    bool HasBack(const std::string& id) const { return _backs.contains(id); }
    const std::shared_ptr<TQClient>& Client() const { return _client; }

private:
    std::unordered_map<std::string, InvokeItem> _backs;
    std::list<std::string> _oneShotOrder;
    engine::RandomGenerator _random;
    const std::shared_ptr<TQClient> _client;
};

}  // namespace TQSDK
