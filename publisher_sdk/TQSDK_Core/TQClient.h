#pragma once

#include <optional>
#include <string>

namespace TQSDK {

// A platform's way to the native SDK: the call by name with the parameter's JSON text, the support
// query, and where the native side sends its answers (a receiver's method and object).
class TQClient {
public:
    TQClient() = default;
    TQClient(const TQClient&) = delete;
    TQClient& operator=(const TQClient&) = delete;
    virtual ~TQClient() = default;

    // The native side's immediate answer; none when it gives none.
    virtual std::optional<std::string> invoke(const std::string& apiName, const std::string& jsonStr) = 0;
    virtual bool isSupport(const std::string& apiName) = 0;
    virtual bool setCallbackDefault(const std::string& callbackFuncName, const std::string& callbackObjectName) = 0;
};

}  // namespace TQSDK
