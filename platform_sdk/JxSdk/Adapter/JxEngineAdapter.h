#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform_sdk/JxSdk/Adapter/JxSDKAdapterBase.h"
#include "platform_sdk/JxSdk/LoginResult.h"

namespace Jx::SDK::Interface {

struct JxLoginResultFastGame;

// The test dialog's two buttons.
using OnSure = std::function<void()>;
using OnCancel = std::function<void()>;

enum class JxOpenMessageType : int32_t { Sure = 0, SureandCancle = 1 };

// One showing of the test dialog: its text, button captions and actions.
struct JxTestDialog {
    std::string message;
    std::string sureBtnInfo;
    std::string cancleBtnInfo;
    OnSure sure;
    OnCancel cancel;
};

// The editor and test-build adapter: account operations answer at once; initialisation, payment,
// sharing and login ask the tester through a confirm/cancel dialog, and a confirmed login runs the
// signed test login. Results go through the adapters' shared handlers. Main thread only.
class JxEngineAdapter : public JxSDKAdapterBase {
public:
    // The dialog shows nothing in this build. It is answered by `dialogHandler` when one is set
    // (tests press the buttons through it), else by the setting "JxSdkTestDialog": "sure" presses
    // confirm, "cancel" presses cancel, anything else leaves the flow waiting.
    static constexpr const char* kDialogAnswerSetting = "JxSdkTestDialog";
    static std::function<void(JxTestDialog dialog)> dialogHandler;

    static void ShowMsg(const std::string& message, const std::string& sureBtnInfo, const std::string& cancleBtnInfo,
                        OnSure sure, OnCancel cancel);

    // The confirm action of the login dialog: posts the signed test login and, in a later frame,
    // reports LOGIN_SUCCESS with the LoginResult JSON or LOGIN_FAIL for a refusing reply. No address
    // raises Qy::ArgumentException; a network failure or a reply of another form is logged as an
    // error and reports nothing.
    static void TestLogin();
    // The LoginResult of a test-login user, as the JSON text the game receives.
    static std::string LoginResultJson(const JxLoginResultFastGame& user);

    void PreLoad() override {}
    void InitSDK() override;
    void Login() override;
    void Pay(const std::string& orderId, const std::string& cpOrderId, int32_t prodoutId, double prodoutPrice,
             const std::string& prodoutExtension, const std::string& prodoutName, const std::string& sdkParam,
             const std::string& currency, const std::string& serverId, const std::string& roleId,
             const std::string& callbackUrl) override;
    void Share(const std::string& title, const std::vector<uint8_t>& imageData, const std::string& content,
               const std::string& shareUrl) override;
    void Submit(int32_t eventType, const char* eventName, const RoleInfo* role, const std::string& cpDetail) override;
    void Logout() override;
    void ShowBindPhone() override;
    void ShowRealNameAuth() override;
    void ShowAccountCenter() override;
    std::string GetPurchaseParams() override { return "{\"childGameId\":1,\"channelId\":441122}"; }
    void UploadException(const std::string&) override {}
    void ShowWebActivities(const std::string&, const std::string&, const std::string&, const std::string&,
                           bool) override {}
};

}  // namespace Jx::SDK::Interface
