#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/Value.h"
#include "publisher_sdk/TQSDK_Core/TQInvoker.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

// The base of the desktop client's adapters: a registered class whose registered methods taking one
// TQParam answer the apis of their names (TQSDKClientPCImpl).
class TQPCAbsAdapter : public std::enable_shared_from_this<TQPCAbsAdapter> {
public:
    using Param = std::shared_ptr<TQSDK::TQParam>;

    TQPCAbsAdapter() = default;
    TQPCAbsAdapter(const TQPCAbsAdapter&) = delete;
    TQPCAbsAdapter& operator=(const TQPCAbsAdapter&) = delete;
    virtual ~TQPCAbsAdapter() = default;

    void SetInvoker(TQSDK::TQInvoker* invoker) { _invoker = invoker; }
    TQSDK::TQInvoker* Invoker() const { return _invoker; }

    void DoCallback(const TQSDK::TQParam* request, int32_t code, const std::optional<std::string>& msg,
                    const Param& data);
    // To the invoker; without one the answer is only logged.
    void SendResultJson(const std::string& json);
    static bool IsEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

    // The registered full name of the object's run-time type, or its C++ name when unregistered.
    std::string TypeName() const;

    // The adapter behind a live handle; null for anything else.
    static std::shared_ptr<TQPCAbsAdapter> FromValue(const engine::reflect::Value& value);

protected:
    TQSDK::TQInvoker* _invoker = nullptr;
};

// The base of the adapters of a publishing platform: login state, oauth data, custom events.
class TQPCAbsPlatformAdapter : public TQPCAbsAdapter {
public:
    static constexpr int32_t TQCODE_LOGIN_STATE_LOGIN_SUCC = 1;
    static constexpr int32_t TQCODE_LOGIN_STATE_LOGIN_FAIL = -1;
    static constexpr int32_t TQCODE_LOGIN_STATE_LOGIN_CANCEL = -2;
    static constexpr int32_t TQCODE_LOGIN_STATE_SWITCH_SUCC = 3;
    static constexpr int32_t TQCODE_LOGIN_STATE_SWITCH_FAIL = 4;
    static constexpr int32_t TQCODE_LOGIN_STATE_LOGOUT_SUCC = 5;
    static constexpr int32_t TQCODE_LOGIN_STATE_LOGOUT_FAIL = 6;
    static constexpr int32_t TQCODE_EXIT_DIALOG_EXIT_APP = 1;
    static constexpr int32_t TQCODE_EXIT_DIALOG_CANCEL_EXIT = -1;
    static constexpr int32_t TQCODE_EXIT_DIALOG_SHOW_GAME_DIALOG = 2;

    void SetPlatformInfo(const std::string& pid, const std::string& ptag) { InitPlatInfo(pid, ptag, pid, ptag); }
    static void InitPlatInfo(const std::string& pid, const std::string& ptag, const std::string& pidRaw,
                             const std::string& ptagRaw);

    // Keeps the request, marked to keep its callback, for every later login answer.
    void setCallbackLoginState(Param param);
    void DoCallbackLoginState(int32_t code, const std::optional<std::string>& msg) {
        DoCallbackLoginState(code, msg, "", "", nullptr);
    }
    // Success stores uid and name, logout clears the user, server and role keys, both before the answer.
    void DoCallbackLoginState(int32_t code, const std::optional<std::string>& msg, const std::string& uid,
                              const std::string& name, Param ext);
    static Param MakeLoginData(const std::string& uid, const std::string& name, Param ext);

    void setOauthData(Param param);
    const Param& GetOauthData() const { return _oauthData; }

    static void LogCustomEvent(const std::string& eventType, const std::string& eventName,
                               const std::string& eventValue);

protected:
    Param _loginStateParam;
    Param _oauthData;
};

class TQPCAbsPluginAdapter : public TQPCAbsAdapter {};
