#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform_sdk/JxSdk/RoleInfo.h"

namespace Jx::SDK::Interface {

// The adapters' login-family results.
enum class PlatformSDKLoginStatus : int32_t {
    PLATFORMSDKLOGINSTATUS_LOGIN_SUCCESS = 0,
    PLATFORMSDKLOGINSTATUS_LOGIN_FAIL = 1,
    PLATFORMSDKLOGINSTATUS_LOGOUT_SUCCESS = 2,
    PLATFORMSDKLOGINSTATUS_LOGOUT_FAIL = 3,
    PLATFORMSDKLOGINSTATUS_REALNAMEAUTH_SUCCESS = 4,
    PLATFORMSDKLOGINSTATUS_BINDPHONE_SUCCESS = 5,
    PLATFORMSDKLOGINSTATUS_SHOW_EXIT = 6,
    PLATFORMSDKLOGINSTATUS_EXIT_FINISH = 7,
};

// The contract of every adapter: one operation per SDK call, answering later through the shared
// static handlers, which the facade points at its own result handlers. Main thread only.
class JxSDKAdapterBase {
public:
    using PlatformSDKCompletion = std::function<void(bool success)>;
    // The message may be null; it is only valid during the call.
    using PlatformSDKLoginCompletion = std::function<void(PlatformSDKLoginStatus status, const char* message)>;
    using PlatformSDKCurrencyCallback = std::function<void(const std::string& message)>;
    using PlatformSDKAd = std::function<void()>;

    virtual ~JxSDKAdapterBase() = default;

    virtual void PreLoad() {}
    virtual void InitSDK() {}
    virtual void Login() {}
    virtual void Exit() {}
    virtual void Pay(const std::string& orderId, const std::string& cpOrderId, int32_t prodoutId, double prodoutPrice,
                     const std::string& prodoutExtension, const std::string& prodoutName, const std::string& sdkParam,
                     const std::string& currency, const std::string& serverId, const std::string& roleId,
                     const std::string& callbackUrl);
    // eventName and role may be null.
    virtual void Submit(int32_t eventType, const char* eventName, const RoleInfo* role, const std::string& cpDetail);
    virtual void UploadException(const std::string& exp);
    virtual bool isSupportLogout() { return false; }
    virtual void Logout() {}
    virtual void ShowBindPhone() {}
    virtual void ShowAccountCenter() {}
    virtual void ShowRealNameAuth() {}
    virtual void Share(const std::string& title, const std::vector<uint8_t>& imageData, const std::string& content,
                       const std::string& shareUrl);
    virtual std::string GetPurchaseParams() { return ""; }
    virtual bool IsSupportBindPhone() { return true; }
    virtual bool IsSupportRealNameAuth() { return true; }
    virtual bool IsSupportShowAccountCenter() { return false; }
    virtual bool IsCpDebug() { return true; }
    virtual void ShowAgreement(const std::string& key);
    virtual void Release() {}
    virtual void ShowWebActivities(const std::string& activityId, const std::string& roleId,
                                   const std::string& serverId, const std::string& fromArea, bool isActivity);
    virtual bool IsSupportAd() { return true; }
    virtual bool IsRewardVideoReady() { return true; }
    virtual void LoadRewardVideo(const std::string& adId);
    virtual void ShowRewardVideo(const std::string& adId);

    // Asks the native side to initialise, once per adapter however often it is called.
    void InitOriginalActionListener();

    static void SetSDKCompletionOnInit(PlatformSDKCompletion handler);
    static void SetSDKCompletionOnPay(PlatformSDKCompletion handler);
    static void SetSDKCompletionOnShare(PlatformSDKCompletion handler);
    static void SetSDKCompletionOnLogin(PlatformSDKLoginCompletion handler);
    static void SetSDKCompletionOnCurrencyCallback(PlatformSDKCurrencyCallback handler);
    static void SetSDKCompletionOnAd(PlatformSDKAd handler);

    // The handlers shared by every adapter; an adapter calls them through the Call... helpers,
    // which do nothing while a handler is unset.
    static PlatformSDKCompletion initCompletionHandler;
    static PlatformSDKCompletion payCompletionHandler;
    static PlatformSDKCompletion shareCompletionHandler;
    static PlatformSDKLoginCompletion loginCompletionHandler;
    static PlatformSDKCurrencyCallback currencyCallbackHandler;
    static PlatformSDKAd adHandler;

    bool hasInit = false;

protected:
    static void CallInit(bool success);
    static void CallPay(bool success);
    static void CallShare(bool success);
    static void CallLogin(PlatformSDKLoginStatus status, const char* message);
};

}  // namespace Jx::SDK::Interface
