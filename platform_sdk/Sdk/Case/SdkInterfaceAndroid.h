#pragma once

#include <cstdint>
#include <string>

#include "engine/java/AndroidJava.h"
#include "platform_sdk/Sdk/SdkInterface.h"

namespace Qy {

// The branch the client uses: every command is a call of the Java client-user object.
class SdkInterfaceAndroid : public SdkInterface {
public:
    static constexpr const char* JavaBridgeClass = "com.dunmere.kelsdk.JoinPlatform.QYRClientUser";

    void DoAction(const std::string& callType, const std::string& jsonStr) override;
    int32_t GetInt(const std::string& callType, const std::string& jsonStr) override;
    bool GetBool(const std::string& callType, const std::string& jsonStr) override;
    std::string GetString(const std::string& callType, const std::string& jsonStr) override;
    void DoActionAsyn(const std::string& callType, const std::string& jsonStr, ScriptCallback callback) override;

private:
    // The Java object, fetched on the first call; failing to fetch it is raised to the caller.
    const engine::AndroidJavaObject& JavaBridge();
    // A valued call: a Java failure is logged and gives the default.
    template <class T>
    T ExcJavaFunction(const char* method, const std::string& callType, const std::string& jsonStr, T defaultValue);

    engine::AndroidJavaObject _javaBridgeClass;
};

}  // namespace Qy
