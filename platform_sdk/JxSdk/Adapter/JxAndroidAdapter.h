#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/java/AndroidJava.h"
#include "platform_sdk/JxSdk/Adapter/JxSDKAdapterBase.h"
#include "platform_sdk/JxSdk/Tool/JxToolHandle.h"

namespace Jx::SDK::Interface {

// The device adapter: every operation is a call, by method name, of the maker's Java SDK activity
// object ("m_instance" of com.zenz.sdk.AndroidActivity). The Java side answers later with engine
// messages to JxOriginalActionListener. Java errors, and calls before the object is known (except
// Submit, which skips), are raised to the caller.
class JxAndroidAdapter : public JxSDKAdapterBase {
public:
    static inline const std::string androidObjectPackageName = "com.zenz.sdk.AndroidActivity";
    static inline const std::string androidJavaObjectName = "m_instance";

    static inline const std::string initMethodName = "initSDK";
    static inline const std::string loginMethodName = "login";
    static inline const std::string payMethodName = "pay";
    static inline const std::string submitMethodName = "submit";
    static inline const std::string shareMethodName = "share";
    static inline const std::string logoutMethodName = "logout";
    static inline const std::string exitMethodName = "exit";
    static inline const std::string isSupportLogoutMethodName = "isSupportLogout";
    static inline const std::string isSupportBindPhoneMethodName = "isSupportBindPhone";
    static inline const std::string showBindPhoneMethodName = "showBindPhone";
    static inline const std::string isShowAccountCenterMethodName = "isSupportShowAccountCenter";
    static inline const std::string showAccountCenterMethodName = "showAccountCenter";
    static inline const std::string isSupportRealNameAuthMethodName = "isSupportRealNameAuth";
    static inline const std::string showRealNameAuthMethodName = "showRealNameAuth";
    static inline const std::string getPurchaseParamsMethodName = "getPurchaseParams";
    static inline const std::string releaseMethodName = "release";
    static inline const std::string isCpDebugMethodName = "isCpDebug";
    static inline const std::string showAgreementMethodName = "showAgreement";
    static inline const std::string uploadExpMethodName = "cpSaveCrashInfo";
    static inline const std::string showWebActivitiesName = "showWebActivities";
    static inline const std::string isSupportAdName = "isSupportAd";
    static inline const std::string isRewardVideoReadyName = "isRewardVideoReady";
    static inline const std::string loadRewardVideoName = "loadRewardVideo";
    static inline const std::string showRewardVideoName = "showRewardVideo";

    // What "exception_class_name" says of every crash this adapter uploads.
    static inline const std::string managedExceptionMarker =
        "VeskClientException (raised in the game client's own code)";

    void PreLoad() override;
    void InitSDK() override;
    void Login() override;
    void Exit() override;
    void Pay(const std::string& orderId, const std::string& cpOrderId, int32_t prodoutId, double prodoutPrice,
             const std::string& prodoutExtension, const std::string& prodoutName, const std::string& sdkParam,
             const std::string& currency, const std::string& serverId, const std::string& roleId,
             const std::string& callbackUrl) override;
    void Submit(int32_t eventType, const char* eventName, const RoleInfo* role, const std::string& cpDetail) override;
    void UploadException(const std::string& exp) override;
    bool isSupportLogout() override;
    void Logout() override;
    void ShowBindPhone() override;
    void ShowAccountCenter() override;
    void ShowRealNameAuth() override;
    void Share(const std::string& title, const std::vector<uint8_t>& imageData, const std::string& content,
               const std::string& shareUrl) override;
    std::string GetPurchaseParams() override;
    bool IsSupportBindPhone() override;
    bool IsSupportRealNameAuth() override;
    bool IsSupportShowAccountCenter() override;
    bool IsCpDebug() override;
    void ShowAgreement(const std::string& key) override;
    void Release() override;
    void ShowWebActivities(const std::string& activityId, const std::string& roleId, const std::string& serverId,
                           const std::string& fromArea, bool isActivity) override;
    bool IsSupportAd() override;
    bool IsRewardVideoReady() override;
    void LoadRewardVideo(const std::string& adId) override;
    void ShowRewardVideo(const std::string& adId) override;

    // The role map of Submit: the role's fields as text, "ext" carrying the detail; empty without a role.
    static JxStringMap RoleMap(const RoleInfo* role, const std::string& cpDetail);
    // The crash map of UploadException.
    static JxStringMap CrashMap(const std::string& exp);
    // The price as "pay" takes it: truncated toward zero, clamped to int; NaN gives 0.
    static int32_t PriceToInt(double price);

    static std::optional<engine::AndroidJavaClass> andPluginClass;
    static engine::AndroidJavaObject javaObject;
};

}  // namespace Jx::SDK::Interface
