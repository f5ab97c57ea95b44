/*
 * Turns the native SDK's messages into calls on the JxSDK facade's static completion methods. A
 * message arrives as a method call on the listener, which writes a console line and, for nearly
 * every message, passes on a success flag, a login status or the raw text. The facade then decides
 * what the game hears. The listener keeps no result itself; its only shared state is the static
 * pair that Instance uses to find or make a listener.
 */
#include "platform_sdk/JxSdk/JxOriginalActionListener.h"

#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/Console.h"
#include "platform_sdk/JxSdk/JxSDK.h"
#include "platform_sdk/JxSdk/Tool/JxToolHandle.h"

namespace Jx::SDK::Interface {

using engine::Console;
using Login = PlatformSDKLoginStatus;

// Written by the constructor; Instance takes a null Get() as a sign that there is no listener to
// use.
engine::Ref<JxOriginalActionListener> JxOriginalActionListener::_instance;
// Owns the fallback listener that Instance makes, since no scene object holds it.
std::unique_ptr<JxOriginalActionListener> JxOriginalActionListener::_detached;

// The newest listener replaces any earlier one, and this also holds for the detached one, because
// make_unique runs this constructor too.
JxOriginalActionListener::JxOriginalActionListener() { _instance = this; }

JxOriginalActionListener::~JxOriginalActionListener() = default;

JxOriginalActionListener* JxOriginalActionListener::Instance() {
    if (JxOriginalActionListener* listener = _instance.Get()) return listener;
    Console::Log("JxOriginalActionListener _instance android");
    _detached = std::make_unique<JxOriginalActionListener>();
    return _detached.get();
}

namespace {

// As the platform converts an object to int: a whole number in range, or decimal text.
int32_t ToInt32(const nlohmann::ordered_json& value) {
    // Only JSON integers pass here; a number written as 3.0 is a float to the parser and ends in
    // the throw at the bottom.
    if (value.is_number_integer()) {
        const int64_t n = value.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX)
            throw std::out_of_range("Value was either too large or too small for an Int32.");
        return static_cast<int32_t>(n);
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        size_t used = 0;
        // stoll skips leading blanks, stops at the first non-digit and reports how far it read.
        // For "12a" it returns 12 with used = 2 against a size of 3, so the text is rejected; "
        // 12" passes with used = 3. Text without digits makes stoll itself throw.
        const long long n = std::stoll(text, &used);
        if (used != text.size() || n < INT32_MIN || n > INT32_MAX) throw std::invalid_argument("not an Int32: " + text);
        return static_cast<int32_t>(n);
    }
    // Booleans, nulls, floats, arrays and objects end here.
    throw std::invalid_argument("not convertible to Int32: " + value.dump());
}

}  // namespace

// Fields are filled in the order written, and the first failure stops the rest without undoing the
// earlier ones. With "gameId" missing, userId, token and sdkParam are set while the three numbers
// keep their initial values. The caller gets no error flag, only the console line. childGameId and
// bindPhone are not read from the text.
LoginResult JxOriginalActionListener::loginResultForUserInfo(const std::string& userInfo) {
    LoginResult result;
    try {
        const nlohmann::ordered_json dic = JxToolHandle().DeserializeStringToDictionary(userInfo);
        result.userId = dic.at("userId").get<std::string>();
        result.token = dic.at("token").get<std::string>();
        result.sdkParam = dic.at("sdkParam").get<std::string>();
        result.gameId = ToInt32(dic.at("gameId"));
        result.channelId = ToInt32(dic.at("channelId"));
        result.identityStatus = ToInt32(dic.at("identityStatus"));
    } catch (const std::exception& e) {
        Console::Log(std::string("Exception：") + e.what());
    }
    return result;
}

void JxOriginalActionListener::OnInitSuccess() {
    Console::Log("JxOriginalActionListener onInitSuccess android");
    JxSDK::PlatformInitCompletion(true);
}

void JxOriginalActionListener::OnInitFail(const std::string& error) {
    Console::Log("JxOriginalActionListener onInitFail:" + error);
    JxSDK::PlatformInitCompletion(false);
}

void JxOriginalActionListener::OnLoginSuccess(const std::string& loginText) {
    // The login text carries the player's token: the lines show its shape, never the token.
    const std::string shown = JxRedactForLog(loginText);
    Console::Log(shown);
    Console::Log("JxOriginalActionListener onLoginSuccess:" + shown);
    // The facade gets the full text, not the redacted one, because the game needs the token. The
    // pointer is valid only while loginText lives, so a receiver must copy what it keeps.
    JxSDK::PlatformLoginCompletion(Login::PLATFORMSDKLOGINSTATUS_LOGIN_SUCCESS, loginText.c_str());
}

// The error text goes to the console only; the game receives the failure status with a null
// message.
void JxOriginalActionListener::OnLoginFail(const std::string& error) {
    Console::Log("JxOriginalActionListener onLoginFail:" + error);
    JxSDK::PlatformLoginCompletion(Login::PLATFORMSDKLOGINSTATUS_LOGIN_FAIL, nullptr);
}

void JxOriginalActionListener::OnLogout() {
    Console::Log("JxOriginalActionListener onLogout");
    JxSDK::PlatformLoginCompletion(Login::PLATFORMSDKLOGINSTATUS_LOGOUT_SUCCESS, nullptr);
}

void JxOriginalActionListener::OnPaySuccess(const std::string& text) {
    Console::Log("JxOriginalActionListener onPaySuccess:" + text);
    JxSDK::PlatformPayCompletion(true);
}

void JxOriginalActionListener::OnPayFail(const std::string& error) {
    Console::Log("JxOriginalActionListener onPayFail:" + error);
    JxSDK::PlatformPayCompletion(false);
}

void JxOriginalActionListener::OnShareSuccess() {
    Console::Log("JxOriginalActionListener onShareSuccess");
    JxSDK::PlatformShareCompletion(true);
}

// A cancelled share reaches the game as a failed one, since the share result is a plain bool.
void JxOriginalActionListener::OnShareCancel() {
    Console::Log("JxOriginalActionListener onShareCancel");
    JxSDK::PlatformShareCompletion(false);
}

void JxOriginalActionListener::OnShowExit() {
    Console::Log("JxOriginalActionListener OnShowExit");
    JxSDK::PlatformLoginCompletion(Login::PLATFORMSDKLOGINSTATUS_SHOW_EXIT, nullptr);
}

void JxOriginalActionListener::OnExitFinish() {
    Console::Log("JxOriginalActionListener onExitFinish");
    JxSDK::PlatformLoginCompletion(Login::PLATFORMSDKLOGINSTATUS_EXIT_FINISH, nullptr);
}

// Cancelling the exit changes nothing for the game, so no status is sent.
void JxOriginalActionListener::OnExitCancel() { Console::Log("JxOriginalActionListener onExitCancel"); }

// The facade has no case for this status, so the result ends there and the game's callback does
// not run.
void JxOriginalActionListener::OnRealNameFinish(const std::string& userId) {
    Console::Log("JxOriginalActionListener onRealNameFinish:" + userId);
    JxSDK::PlatformLoginCompletion(Login::PLATFORMSDKLOGINSTATUS_REALNAMEAUTH_SUCCESS, nullptr);
}

void JxOriginalActionListener::OnBindPhoneSuccess(const std::string& userId) {
    Console::Log("JxOriginalActionListener onBindPhoneSuccess:" + userId);
    JxSDK::PlatformLoginCompletion(Login::PLATFORMSDKLOGINSTATUS_BINDPHONE_SUCCESS, nullptr);
}

// This path fills the facade's currency table and sends no status. Text that is not a JSON object
// raises an exception that passes through here.
void JxOriginalActionListener::OnCurrencyCallBack(const std::string& json) {
    Console::Log("JxOriginalActionListener OnCurrencyCallBack:" + json);
    JxSDK::PlatfromCurrencyCallback(json);
}

// The text is left out of the console line but handed on in full.
void JxOriginalActionListener::OnAdShow(const std::string& text) {
    Console::Log("JxOriginalActionListener OnAdShow:");
    JxSDK::PlatfromAdShow(text);
}

void JxOriginalActionListener::OnAdClose(const std::string& text) {
    Console::Log("JxOriginalActionListener OnAdClose:");
    JxSDK::PlatfromAdClose(text);
}

void JxOriginalActionListener::OnAdReward(const std::string& text) {
    Console::Log("JxOriginalActionListener OnAdReward:");
    JxSDK::PlatfromAdReward(text);
}

}  // namespace Jx::SDK::Interface
