#pragma once

#include <cstdint>
#include <string>

#include "platform_sdk/Sdk/SdkInterface.h"

namespace Qy {

// The branch for other platforms, never created: every command answers neutrally.
class SdkInterfaceDefault : public SdkInterface {
public:
    void DoAction(const std::string& callType, const std::string& jsonStr) override;
    int32_t GetInt(const std::string& callType, const std::string& jsonStr) override;
    bool GetBool(const std::string& callType, const std::string& jsonStr) override;
    std::string GetString(const std::string& callType, const std::string& jsonStr) override;
    void DoActionAsyn(const std::string& callType, const std::string& jsonStr, ScriptCallback callback) override;
};

}  // namespace Qy
