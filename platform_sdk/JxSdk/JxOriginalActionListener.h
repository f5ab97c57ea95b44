#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "platform_sdk/JxSdk/LoginResult.h"

namespace Jx::SDK::Interface {

// The receiver of the native SDK's engine messages, on the scene object the SDK sends them to (the
// entry object). Each message logs its line and hands the result to the facade. Main thread only.
class JxOriginalActionListener : public engine::Component {
public:
    JxOriginalActionListener();
    ~JxOriginalActionListener() override;

    // The listener made last; when there is none, one that belongs to no scene object.
    static JxOriginalActionListener* Instance();

    // A login text as a record; a missing or mistyped key logs "Exception：" and ends the filling.
    LoginResult loginResultForUserInfo(const std::string& userInfo);

    // Engine messages.
    void OnInitSuccess();
    void OnInitFail(const std::string& error);
    void OnLoginSuccess(const std::string& loginText);
    void OnLoginFail(const std::string& error);
    void OnLogout();
    void OnPaySuccess(const std::string& text);
    void OnPayFail(const std::string& error);
    void OnShareSuccess();
    void OnShareCancel();
    void OnShowExit();
    void OnExitFinish();
    void OnExitCancel();
    void OnRealNameFinish(const std::string& userId);
    void OnBindPhoneSuccess(const std::string& userId);
    void OnCurrencyCallBack(const std::string& json);
    void OnAdShow(const std::string& text);
    void OnAdClose(const std::string& text);
    void OnAdReward(const std::string& text);

private:
    static engine::Ref<JxOriginalActionListener> _instance;
    static std::unique_ptr<JxOriginalActionListener> _detached;
};

}  // namespace Jx::SDK::Interface
