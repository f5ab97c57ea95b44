/*
 * Forwards three calls to static methods of one Java class, whose handle is taken in the
 * constructor and kept for the client's life. Each call first checks for that handle and then runs
 * in a try block, so a std::exception on the way becomes a log line and a neutral answer.
 */
#include "publisher_sdk/TQSDK/Client/TQSDKClientAndroid.h"

#include <exception>

#include "boot/Util/SystemConfig.h"
#include "publisher_sdk/TQSDK/SDK/TQUtil.h"

namespace TQSDK {

namespace {

constexpr const char* kCallFailed = "调用SDK失败: ";

}  // namespace

TQSDKClientAndroid::TQSDKClientAndroid() {
    std::string className = Qy::SystemConfig::GetSysCfg(kJavaClassSetting);
    if (className.empty()) className = kDefaultJavaClass;
    try {
        // If this throws, the optional stays empty, which is the state the three calls test for.
        _javaClass.emplace(className);
    } catch (const std::exception& e) {
        TQUtil::LogError(std::string(kCallFailed) + "找不到类 " + className + "\n" + e.what());
    }
}

std::optional<std::string> TQSDKClientAndroid::invoke(const std::string& apiName, const std::string& jsonStr) {
    if (!_javaClass) return std::nullopt;
    try {
        // Taken as a plain value so that null can be told from text before the conversion. The
        // caller sees nullopt for null, a failure or a missing class alike; of these, only the
        // failure logs a line here.
        const engine::JavaValue answer = _javaClass->CallStatic<engine::JavaValue>("invoke", apiName, jsonStr);
        if (answer.IsNull()) return std::nullopt;
        return answer.AsString();
    } catch (const std::exception& e) {
        TQUtil::LogError(std::string(kCallFailed) + "invoke(" + apiName + ",...) " + e.what());
        return std::nullopt;
    }
}

bool TQSDKClientAndroid::isSupport(const std::string& apiName) {
    if (!_javaClass) return false;
    try {
        return _javaClass->CallStatic<bool>("isSupport", apiName);
    } catch (const std::exception& e) {
        TQUtil::LogError(std::string(kCallFailed) + "isSupport(" + apiName + ") " + e.what());
        return false;
    }
}

bool TQSDKClientAndroid::setCallbackDefault(const std::string& callbackFuncName,
                                            const std::string& callbackObjectName) {
    if (!_javaClass) return false;
    try {
        return _javaClass->CallStatic<bool>("setCallbackDefault", callbackFuncName, callbackObjectName);
    } catch (const std::exception& e) {
        TQUtil::LogError(std::string(kCallFailed) + "setCallbackDefault(" + callbackFuncName + "," +
                         callbackObjectName + ") " + e.what());
        return false;
    }
}

}  // namespace TQSDK
