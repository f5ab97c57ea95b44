/*
 * Declares a platform adapter as a JxSDKAdapterBase subclass, so code holding a base reference can
 * drive it like the other adapters.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform_sdk/JxSdk/Adapter/JxSDKAdapterBase.h"

namespace Jx::SDK::Interface {

// The iOS adapter: it only logs. Nothing chooses it in this build.
class JxiOSAdapter : public JxSDKAdapterBase {
public:
    // An empty override, so a preload step has no effect on this adapter.
    void PreLoad() override {}
    void InitSDK() override;
    void Login() override;
    // The extension text comes before the product name here, while JxSDK::Pay takes them the other
    // way round. Both are strings, so a swapped pair still compiles.
    void Pay(const std::string& orderId, const std::string& cpOrderId, int32_t prodoutId, double prodoutPrice,
             const std::string& prodoutExtension, const std::string& prodoutName, const std::string& sdkParam,
             const std::string& currency, const std::string& serverId, const std::string& roleId,
             const std::string& callbackUrl) override;
    void Submit(int32_t eventType, const char* eventName, const RoleInfo* role, const std::string& cpDetail) override;
    void UploadException(const std::string&) override {}
    void Logout() override;
    void ShowBindPhone() override;
    void ShowAccountCenter() override;
    void ShowRealNameAuth() override;
    void Share(const std::string& title, const std::vector<uint8_t>& imageData, const std::string& content,
               const std::string& shareUrl) override;
    // Empty text means this adapter has no purchase parameters to offer.
    std::string GetPurchaseParams() override { return ""; }
    bool IsSupportShowAccountCenter() override;
    void ShowWebActivities(const std::string&, const std::string&, const std::string&, const std::string&,
                           bool) override {}
};

}  // namespace Jx::SDK::Interface
