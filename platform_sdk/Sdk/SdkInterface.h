#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform_sdk/Sdk/ScriptCallback.h"

namespace Qy {

// The string-command bridge to the native side: a call type (a command name) and a JSON text go
// to the maker's client-user object; native answers come back as engine messages to the scene
// object "SdkCallBack" (SdkCallBack). One process-wide instance, the scripts' "C_SdkInterface".
class SdkInterface {
public:
    virtual ~SdkInterface() = default;

    virtual void DoAction(const std::string& callType, const std::string& jsonStr) = 0;
    virtual int32_t GetInt(const std::string& callType, const std::string& jsonStr) = 0;
    virtual bool GetBool(const std::string& callType, const std::string& jsonStr) = 0;
    virtual std::string GetString(const std::string& callType, const std::string& jsonStr) = 0;
    // Every branch raises NotImplementedException.
    virtual void DoActionAsyn(const std::string& callType, const std::string& jsonStr, ScriptCallback callback) = 0;

    // The Android branch on every platform, made on first use. Holders of the shared handle keep a
    // destroyed instance alive, as the scripts' global does.
    static std::shared_ptr<SdkInterface> Instance();
    // Forgets the instance; the next Instance() is a new bridge with a fresh Java handle.
    static void DestroyInstance();

    // Creates the receiver object "SdkCallBack"; the scripts call it before they expect answers.
    void Init();

    // Installs what lower layers read through this bridge: the HTTP utility's channel id, which is
    // GetString("GetGameId", ""). Called once at start-up.
    static void Install();

protected:
    SdkInterface() = default;

private:
    static std::shared_ptr<SdkInterface> _instance;
};

}  // namespace Qy
