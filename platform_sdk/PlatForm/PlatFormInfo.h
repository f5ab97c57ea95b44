#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/java/AndroidJava.h"

namespace Qy {

// The device facts the scripts ask for: most through the Java client-util object (JavaIosBridge),
// three through the client-user object's "AndCall". Fills SystemConfig's device fields at start.
// Static; main thread only.
class PlatFormInfo {
public:
    static constexpr const char* ClientUserClass = "com.dunmere.kelsdk.JoinPlatform.QYRClientUser";

    PlatFormInfo() = delete;

    // The client-user object, fetched on the first "AndCall".
    static engine::AndroidJavaObject mAndroidJavaUser;

    // On Android the device id (the configured "deviceId" when the phone has none) and machine,
    // then InitInfo everywhere.
    static void IniPlatInfo();
    // SystemConfig's address facts; an error is logged.
    static void InitInfo();
    static std::string GetIdfa();
    static bool IsIphoneX();

    // Java errors of these reach the caller.
    static int64_t GetAvailableInternalMemorySize();
    static int64_t GetTotalInternalMemorySize();
    static int64_t GetAvailableExternalMemorySize();
    static int64_t GetTotalMemorySize();
    static int64_t GetAvailableMemory();  // 0 in the editor
    static std::string GetPhoneModel();
    static std::string GetOSVersion();
    static void RestartApp();

    // From 0 to 1; 1 in the editor, 0 on any error.
    static float GetBatteryLevel();
    // The image packaged on the native side; none on any error (logged) or when there is none.
    static std::optional<std::vector<uint8_t>> GetImage(const std::string& name);
    // The themed image "qy_image/" + picName (".png" appended unless it has a picture extension)
    // decoded at its own size; none when there are no bytes or they do not decode (logged).
    static std::shared_ptr<engine::Texture2D> GetJavaTexture(const std::string& picName, int32_t width, int32_t height);

    // Client-user "AndCall" queries; an error of the call is logged with its stack and gives
    // false, "" or 0 (a splash time that is not a whole number too).
    static bool GetIsInitSDK();
    static std::string GetGameChannelId();
    static int64_t GetSplashShowTime();

    // Present for other builds; nothing here.
    static void OutOpenAppWithId();
    static void OpenUrl(const std::string& url);

private:
    // The client-user object; failing to fetch it is raised to the caller.
    static const engine::AndroidJavaObject& JavaUser();
};

}  // namespace Qy
