#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/java/AndroidJava.h"
#include "engine/java/JavaRegistry.h"
#include "publisher_sdk/TQSDK_Core/TQClient.h"

namespace TQSDK {

// The client over the Java bridge: three static methods of the publisher's bridge class, named by
// the built-in setting "TQSDKJavaClass". Every Java failure is logged and gives a neutral answer.
class TQSDKClientAndroid : public TQClient {
public:
    static constexpr const char* kJavaClassSetting = "TQSDKJavaClass";
    static constexpr const char* kDefaultJavaClass = engine::kTQSDKEngineClass;

    // Loads the class once; when it is missing every call gives none or false.
    TQSDKClientAndroid();

    std::optional<std::string> invoke(const std::string& apiName, const std::string& jsonStr) override;
    bool isSupport(const std::string& apiName) override;
    // The Java side then sends every answer to that object's method.
    bool setCallbackDefault(const std::string& callbackFuncName, const std::string& callbackObjectName) override;

    bool HasJavaClass() const { return _javaClass.has_value(); }

private:
    std::optional<engine::AndroidJavaClass> _javaClass;
};

}  // namespace TQSDK
