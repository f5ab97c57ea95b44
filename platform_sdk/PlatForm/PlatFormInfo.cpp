/*
 * Gathers device facts from two separate Java objects and copies some of them into SystemConfig's
 * static fields. Most queries go through JavaIosBridge, which answers neutral values off Android,
 * while the "AndCall" queries use an object that JavaUser fetches and caches here. Errors are
 * treated in two ways: the plain size, model and version queries let them through, while the
 * battery, image and "AndCall" queries turn them into a fallback value. IniPlatInfo is the
 * start-up entry and ends in InitInfo on every platform.
 */
#include "platform_sdk/PlatForm/PlatFormInfo.h"

#include <charconv>
#include <exception>
#include <system_error>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Application.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "net/Net/WebUtil.h"
#include "platform_sdk/PlatForm/JavaIosBridge.h"
#include "resources/Loader/Theme/QyImageUtil.h"
#include "resources/Loader/Theme/ThemeUtils.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;
using Assets::Plugins::Scripts::Util::JavaIosBridge;
using Bytes = std::vector<uint8_t>;

// Empty until JavaUser first succeeds, then shared by the three "AndCall" queries.
// JavaIosBridge::DestroyInstance does not touch it.
engine::AndroidJavaObject PlatFormInfo::mAndroidJavaUser;

namespace {

// GetSystemInfo's info ids.
constexpr int32_t kInfoDeviceId = 1;
constexpr int32_t kInfoMachine = 2;

// The whole text must be one number: "1500" gives 1500, while "1500ms" stops at the "m", short of
// the end, and throws. Leading spaces, a leading "+" and values beyond int64_t are refused too; a
// leading "-" is accepted.
int64_t ParseSplashTime(const std::string& text) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        throw FormatException("splash show time " + text + " is not a whole number");
    }
    return value;
}

}  // namespace

void PlatFormInfo::IniPlatInfo() {
    if (JavaIosBridge::IsAndroid()) {
        JavaIosBridge& bridge = JavaIosBridge::Instance();
        std::string id = bridge.CallJava<std::string>("GetSystemInfo", kInfoDeviceId);
        if (id.empty()) id = SystemConfig::GetAllCfg("deviceId");
        // When neither the phone nor the configuration has an id, nothing is saved, so an empty
        // text does not replace what SystemConfig already holds.
        if (!id.empty()) {
            SystemConfig::SaveExtCfg("deviceId", id);
            SystemConfig::deviceId = id;
        }
        SystemConfig::mMachine = bridge.CallJava<std::string>("GetSystemInfo", kInfoMachine);
    }
    InitInfo();
}

void PlatFormInfo::InitInfo() {
    try {
        // If this throws, the next assignment is skipped as well and both fields keep their
        // earlier values; the error goes no further than the log.
        SystemConfig::ipAddress = WebUtil::GetLocalIp();
        SystemConfig::idfa = "";
    } catch (const std::exception& e) {
        GLog::Info(std::string("platForm init error:") + e.what());
    }
}

std::string PlatFormInfo::GetIdfa() { return ""; }

bool PlatFormInfo::IsIphoneX() { return false; }

int64_t PlatFormInfo::GetAvailableInternalMemorySize() {
    return JavaIosBridge::Instance().CallJava<int64_t>("getAvailableInternalMemorySize");
}

int64_t PlatFormInfo::GetTotalInternalMemorySize() {
    return JavaIosBridge::Instance().CallJava<int64_t>("getTotalInternalMemorySize");
}

int64_t PlatFormInfo::GetAvailableExternalMemorySize() {
    return JavaIosBridge::Instance().CallJava<int64_t>("getAvailableExternalMemorySize");
}

int64_t PlatFormInfo::GetTotalMemorySize() { return JavaIosBridge::Instance().CallJava<int64_t>("getTotalMemorySize"); }

int64_t PlatFormInfo::GetAvailableMemory() {
    // Answers before the bridge is touched, so the editor makes no instance and logs no call.
    if (engine::Application::IsEditor()) return 0;
    return JavaIosBridge::Instance().CallJava<int64_t>("getAvailableMemory");
}

std::string PlatFormInfo::GetPhoneModel() { return JavaIosBridge::Instance().CallJava<std::string>("getPhoneModel"); }

std::string PlatFormInfo::GetOSVersion() { return JavaIosBridge::Instance().CallJava<std::string>("getOSVersion"); }

void PlatFormInfo::RestartApp() { JavaIosBridge::Instance().CallJava("restartApp"); }

float PlatFormInfo::GetBatteryLevel() {
    if (engine::Application::IsEditor()) return 1.0f;
    try {
        // Java gives a whole percentage, so 85 becomes 0.85. The cast comes before the division
        // because dividing as integers would turn everything below 100 into 0. A non-Android
        // player gets 0 from CallJava and so 0.0 here.
        return static_cast<float>(JavaIosBridge::Instance().CallJava<int32_t>("getBatterLevel")) / 100.0f;
    } catch (const std::exception&) {
        return 0.0f;
    }
}

std::optional<Bytes> PlatFormInfo::GetImage(const std::string& name) {
    try {
        Bytes bytes = JavaIosBridge::Instance().CallJava<Bytes>("getImage", name);
        // An empty array and a failed call look the same to the caller; only the failure is
        // logged. Off Android the array is empty every time.
        if (bytes.empty()) return std::nullopt;
        return bytes;
    } catch (const std::exception&) {
        GLog::Info("----------> has no getImage java func");
        return std::nullopt;
    }
}

std::shared_ptr<engine::Texture2D> PlatFormInfo::GetJavaTexture(const std::string& picName, int32_t width,
                                                                int32_t height) {
    // The extension is settled before the path is built, so "logo" is asked for as
    // "qy_image/logo.png", and the same full name labels the texture and the warning.
    const std::string name = QyImageUtil::WithImageExtension(picName);
    const std::optional<Bytes> bytes = GetImage(ThemeUtils::GetQyImagePath("qy_image/" + name));
    if (!bytes) return nullptr;
    // The picture's own size wins, as loading into a texture made at width x height gives; one
    // that does not decode gives no texture rather than a blank one.
    (void)width;
    (void)height;
    std::string error;
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::Decode(name, *bytes, error);
    if (!texture) GLog::Warning("--------->load " + name + " fail , check plugin qy_img res");
    return texture;
}

// The cache is assigned only when "getInstance" returns, so a failed fetch leaves it empty and the
// next query tries again. The class handle is needed just for the fetch and is disposed on both
// the normal and the throwing path.
const engine::AndroidJavaObject& PlatFormInfo::JavaUser() {
    if (mAndroidJavaUser) return mAndroidJavaUser;
    engine::AndroidJavaClass javaClass(ClientUserClass);
    try {
        mAndroidJavaUser = javaClass.CallStatic<engine::AndroidJavaObject>("getInstance");
    } catch (...) {
        javaClass.Dispose();
        throw;
    }
    javaClass.Dispose();
    return mAndroidJavaUser;
}

bool PlatFormInfo::GetIsInitSDK() {
    // Fetched outside the try on purpose of scope: a failed fetch reaches the caller, while a
    // failed "AndCall" is logged and answered with false. The other two queries are split the same
    // way.
    const engine::AndroidJavaObject user = JavaUser();
    try {
        // The answer comes as text and must match exactly; "True" or "1" counts as false.
        return user.Call<std::string>("AndCall", std::string("getIsInitSDK"), std::string()) == "true";
    } catch (const std::exception& e) {
        GLog::Error(e.what(), true);
        return false;
    }
}

std::string PlatFormInfo::GetGameChannelId() {
    const engine::AndroidJavaObject user = JavaUser();
    try {
        return user.Call<std::string>("AndCall", std::string("getGameChannelId"), std::string());
    } catch (const std::exception& e) {
        GLog::Error(e.what(), true);
        return {};
    }
}

int64_t PlatFormInfo::GetSplashShowTime() {
    const engine::AndroidJavaObject user = JavaUser();
    try {
        const std::string text = user.Call<std::string>("AndCall", std::string("getSplashShowTime"), std::string());
        // Empty text is a plain 0 with nothing logged. A text such as "1.5" throws in
        // ParseSplashTime, and the handler below logs it and answers 0.
        return text.empty() ? 0 : ParseSplashTime(text);
    } catch (const std::exception& e) {
        GLog::Error(e.what(), true);
        return 0;
    }
}

void PlatFormInfo::OutOpenAppWithId() {}

void PlatFormInfo::OpenUrl(const std::string&) {}

}  // namespace Qy
