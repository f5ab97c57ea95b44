/*
 * Simulates the SDK's answers without calling a native one. InitSDK, Login, Pay and Share give
 * ShowMsg a confirm and a cancel action; ShowMsg hands both to dialogHandler or presses one
 * according to a setting, and the action reports through the base class's Call... helpers. A
 * confirmed login first goes through TestLogin. Logout, phone binding and real-name authentication
 * report success before they return.
 */
#include "platform_sdk/JxSdk/Adapter/JxEngineAdapter.h"

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Console.h"
#include "foundation/Comlib/Exceptions.h"
#include "platform_sdk/JxSdk/Tool/JxSDKWithEngine.h"

namespace Jx::SDK::Interface {

using engine::Console;
using Login = PlatformSDKLoginStatus;

std::function<void(JxTestDialog)> JxEngineAdapter::dialogHandler;

namespace {

// The captions read "test succeeded" and "test failed".
constexpr const char* kSure = "测试成功";
constexpr const char* kCancel = "测试失败";

// A pressed button's action fails as it would in the engine's UI: logged, and the game goes on.
void Press(const std::function<void()>& action, const std::string& dialog) {
    // Calling an empty std::function would throw std::bad_function_call, so a button without an
    // action simply does nothing.
    if (!action) return;
    try {
        action();
    } catch (...) {
        Console::Error(dialog + ": " + Qy::ExceptionMessage(std::current_exception()));
    }
}

}  // namespace

void JxEngineAdapter::ShowMsg(const std::string& message, const std::string& sureBtnInfo,
                              const std::string& cancleBtnInfo, OnSure sure, OnCancel cancel) {
    if (dialogHandler) {
        // The actions are moved into the dialog, so the return must follow: sure and cancel may no
        // longer be used. They run without Press, so an exception goes to whoever calls them.
        dialogHandler(JxTestDialog{message, sureBtnInfo, cancleBtnInfo, std::move(sure), std::move(cancel)});
        return;
    }
    const std::string answer = Qy::SystemConfig::GetAllCfg(kDialogAnswerSetting);
    // The match is exact and case-sensitive, and the setting is read at each showing, so it can
    // change between two dialogs.
    if (answer == "sure") {
        Press(sure, message);
    } else if (answer == "cancel") {
        Press(cancel, message);
    }
}

std::string JxEngineAdapter::LoginResultJson(const JxLoginResultFastGame& user) {
    // ordered_json keeps insertion order, so the text lists the keys as assigned below; plain
    // nlohmann::json would sort them.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["userId"] = user.userId;
    json["token"] = user.token;
    json["sdkParam"] = user.sdkParam;
    json["channelId"] = user.channelId;
    json["gameId"] = user.gameId;
    json["childGameId"] = user.childGameId;
    json["identityStatus"] = user.identityStatus;
    json["bindPhone"] = false;
    return json.dump();
}

void JxEngineAdapter::TestLogin() {
    auto login = std::make_shared<JxSDKWithEngine>();
    login->Login(
        [](const JxLoginResultFastGame& user) {
            const std::string text = LoginResultJson(user);
            // The handler gets a pointer into the local text, so it must copy what it wants to
            // keep after the call.
            CallLogin(Login::PLATFORMSDKLOGINSTATUS_LOGIN_SUCCESS, text.c_str());
        },
        [] { CallLogin(Login::PLATFORMSDKLOGINSTATUS_LOGIN_FAIL, nullptr); },
        [](const std::string& error) { Console::Error("test login failed: " + error); });
}

void JxEngineAdapter::InitSDK() {
    Console::Log("initSDK");
    // With the setting in use, CallInit runs before InitSDK returns, so the init handler must be
    // set beforehand.
    ShowMsg(
        "测试初始化", kSure, kCancel, [] { CallInit(true); }, [] { CallInit(false); });
}

void JxEngineAdapter::Login() {
    Console::Log("Login");
    // In the cancel action, Login:: means the status alias, as name lookup before :: ignores the
    // method Login.
    ShowMsg(
        "测试登录", kSure, kCancel, [] { TestLogin(); },
        [] { CallLogin(Login::PLATFORMSDKLOGINSTATUS_LOGIN_FAIL, nullptr); });
}

// The order data is ignored; only the pressed button decides the result.
void JxEngineAdapter::Pay(const std::string&, const std::string&, int32_t, double, const std::string&,
                          const std::string&, const std::string&, const std::string&, const std::string&,
                          const std::string&, const std::string&) {
    ShowMsg(
        "测试支付", kSure, kCancel, [] { CallPay(true); }, [] { CallPay(false); });
}

void JxEngineAdapter::Share(const std::string&, const std::vector<uint8_t>&, const std::string&, const std::string&) {
    Console::Log("share");
    ShowMsg(
        "测试分享", kSure, kCancel, [] { CallShare(true); }, [] { CallShare(false); });
}

void JxEngineAdapter::Submit(int32_t, const char*, const RoleInfo*, const std::string&) { Console::Log("Submit"); }

void JxEngineAdapter::Logout() {
    Console::Log("logout");
    CallLogin(Login::PLATFORMSDKLOGINSTATUS_LOGOUT_SUCCESS, nullptr);
}

void JxEngineAdapter::ShowBindPhone() {
    Console::Log("showBindPhone");
    CallLogin(Login::PLATFORMSDKLOGINSTATUS_BINDPHONE_SUCCESS, nullptr);
}

void JxEngineAdapter::ShowRealNameAuth() {
    Console::Log("showRealNameAuth");
    CallLogin(Login::PLATFORMSDKLOGINSTATUS_REALNAMEAUTH_SUCCESS, nullptr);
}

// Logs only, as PlatformSDKLoginStatus has no value for the account center.
void JxEngineAdapter::ShowAccountCenter() { Console::Log("showAccountCenter"); }

}  // namespace Jx::SDK::Interface
