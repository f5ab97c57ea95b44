/*
 * Forwards each command as a call type and JSON text to one cached Java object. The valued getters
 * share ExcJavaFunction, which differs from DoAction in that it returns a default after a failure.
 * Both log the command before calling, so the log shows the arguments even when Java throws.
 */
#include "platform_sdk/Sdk/Case/SdkInterfaceAndroid.h"

#include <exception>

#include "foundation/Comlib/GLog.h"
#include "platform_sdk/Sdk/NotImplementedException.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;

// Stored only after a successful fetch, so a failure leaves the member empty and the next command
// tries again. The handle belongs to this instance, so a new instance fetches its own.
const engine::AndroidJavaObject& SdkInterfaceAndroid::JavaBridge() {
    if (_javaBridgeClass) return _javaBridgeClass;
    engine::AndroidJavaClass javaClass(JavaBridgeClass);
    try {
        _javaBridgeClass = javaClass.CallStatic<engine::AndroidJavaObject>("getInstance");
    } catch (...) {
        javaClass.Dispose();
        throw;
    }
    javaClass.Dispose();
    return _javaBridgeClass;
}

void SdkInterfaceAndroid::DoAction(const std::string& callType, const std::string& jsonStr) {
    // Stands before the try, so a failed fetch is raised to the caller; only errors of the command
    // itself are swallowed after logging.
    const engine::AndroidJavaObject bridge = JavaBridge();
    try {
        GLog::Info("==========>>>call  ExcJavaFunction:DoAction, callType:" + callType + ",jsonStr :" + jsonStr);
        bridge.Call("DoAction", callType, jsonStr);
    } catch (const std::exception& e) {
        GLog::Error(e.what(), true);
    }
}

// The method name picks the Java method and T its result type, so the two must agree, as in
// "GetInt" with int32_t.
template <class T>
T SdkInterfaceAndroid::ExcJavaFunction(const char* method, const std::string& callType, const std::string& jsonStr,
                                       T defaultValue) {
    const engine::AndroidJavaObject bridge = JavaBridge();
    try {
        GLog::Info(std::string("==========>>>call ExcJavaFunction T:") + method + ", callType:" + callType +
                   ",jsonStr :" + jsonStr);
        return bridge.Call<T>(method, callType, jsonStr);
    } catch (const std::exception& e) {
        GLog::Error(e.what(), true);
    }
    // Reached only after a caught error.
    return defaultValue;
}

int32_t SdkInterfaceAndroid::GetInt(const std::string& callType, const std::string& jsonStr) {
    return ExcJavaFunction<int32_t>("GetInt", callType, jsonStr, 0);
}

bool SdkInterfaceAndroid::GetBool(const std::string& callType, const std::string& jsonStr) {
    return ExcJavaFunction<bool>("GetBool", callType, jsonStr, false);
}

std::string SdkInterfaceAndroid::GetString(const std::string& callType, const std::string& jsonStr) {
    return ExcJavaFunction<std::string>("GetString", callType, jsonStr, "");
}

// Throws before anything is sent; the callback, taken by value, is released as the call unwinds.
void SdkInterfaceAndroid::DoActionAsyn(const std::string&, const std::string&, ScriptCallback) {
    throw NotImplementedException();
}

}  // namespace Qy
