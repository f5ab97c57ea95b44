#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform_sdk/JxSdk/Adapter/JxSDKAdapterBase.h"
#include "platform_sdk/JxSdk/JxSDKCompletionStatus.h"
#include "platform_sdk/JxSdk/LoginResult.h"
#include "platform_sdk/JxSdk/RoleInfo.h"
#include "platform_sdk/JxSdk/Tool/JxToolHandle.h"

namespace Jx::SDK::Interface {

// The single entry to the maker's platform SDK. It picks its adapter once, at the first read of
// Instance (the device adapter when SystemConfig::SDKMode is on, else the editor adapter),
// forwards every call with a console line, and folds every native result into one status
// callback. All state is static: every JxSDK object is the same facade, so the scripts' copies of
// Instance behave as the instance itself. Main thread only.
class JxSDK {
public:
    static std::shared_ptr<JxSDK> Instance();
    static void SetInstance(std::shared_ptr<JxSDK> instance);
    static LoginResult& GetLoginResult();
    static void SetLoginResult(LoginResult result);

    // A null callback keeps the current one.
    void InitSDK(JxSDKActivityCompletion callback);
    void SetCompletionDelegate(JxSDKActivityCompletion callback);
    // Delivers the init success to scripts that started after it arrived.
    void OnLogicReady();
    void Login();
    void Logout();
    // cpOrderid must be a decimal 64-bit integer (Qy::FormatException otherwise, before the adapter
    // is called); it is the current order id until the pay status has been delivered.
    void Pay(int32_t prodoutId, const std::string& sdkOrderId, const std::string& cpOrderid, double prodoutPrice,
             const std::string& prodoutName, const std::string& prodoutExtension, const std::string& sdkParam,
             const std::string& serverId, const std::string& roleId, const std::string& callbackUrl);
    // eventName may be null.
    void Submit(int32_t eventType, const char* eventName);
    // role may be null.
    void Submit(const RoleInfo* role, int32_t eventType, const std::string& eventName, const std::string& cpDetail);
    void HandleException(const std::string& exp);
    void ShowAccountCenter();
    void Share(const std::string& title, const std::vector<uint8_t>& imageData, const std::string& content,
               const std::string& shareUrl);
    std::string GetPurchaseParams();
    bool IsSupportShowAccountCenter();
    bool IsCpDebug();
    void ShowAgreement(const std::string& key);
    void ShowWebActivities(const std::string& activityId, const std::string& roleId, const std::string& serverId,
                           const std::string& fromArea, bool isActivity);
    void LoadRewardVideo(const std::string& adId);
    void ShowRewardVideo(const std::string& adId);
    bool IsSupportAd();
    bool IsRewardVideoReady();
    int64_t getCurrentOrderId() const { return currentOrderId; }
    void Release();
    std::string GetCurrency() const { return "TWD"; }
    // "" before any currency table arrived; the key's text otherwise ("" for a JSON null). A key the
    // table lacks raises KeyNotFoundException, a value that is not text InvalidCastException.
    std::string GetValueFromCurrency(const std::string& key) const;

    // The native results, as the adapters report them.
    static void PlatformInitCompletion(bool success);
    static void PlatformLoginCompletion(PlatformSDKLoginStatus status, const char* message);
    static void PlatformPayCompletion(bool success);
    static void PlatformShareCompletion(bool success);
    // Replaces the currency table with the JSON object text (empty text: an empty table); text that
    // is not an object raises Qy::FormatException and keeps the old table.
    static void PlatfromCurrencyCallback(const std::string& message);
    static void PlatfromAdShow(const std::string& message);
    static void PlatfromAdClose(const std::string& message);
    static void PlatfromAdReward(const std::string& message);

    // The chosen adapter (null before the first Instance).
    static JxSDKAdapterBase* Adapter() { return sdk.get(); }

    // Forgets the facade, its adapter and every result, as a new process starts; for tests.
    static void ResetForTests();

    static bool hasInit;
    static int64_t currentOrderId;

private:
    static void Deliver(JxSDKCompletionStatus status, const char* message);
    static JxSDKAdapterBase& Sdk();

    static std::shared_ptr<JxSDK> _instance;
    static std::optional<LoginResult> _loginResult;
    static std::optional<nlohmann::ordered_json> currencyDic;
    static JxToolHandle handle;
    static JxSDKAdapterBase::PlatformSDKCompletion InitCompletionFunc;
    static JxSDKAdapterBase::PlatformSDKCompletion PayCompletionFunc;
    static JxSDKAdapterBase::PlatformSDKCompletion ShareCompletionFunc;
    static JxSDKAdapterBase::PlatformSDKLoginCompletion LoginCompletionFunc;
    static JxSDKAdapterBase::PlatformSDKCurrencyCallback CurrencyCallbackFunc;
    static std::unique_ptr<JxSDKAdapterBase> sdk;
    static JxSDKActivityCompletion sdkCompletionDelegate;
    static JXSDKADCompletion sdkAdCompletionDelegate;
};

}  // namespace Jx::SDK::Interface
