#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NetworkInterfaces.h"

namespace engine {

enum class RuntimePlatform : int32_t {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
    LinuxEditor = 16,
    WebGLPlayer = 17,
};

// One display mode of the screen, in pixels.
struct Resolution {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

enum class NetworkReachability : int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

// Sleep timeout meaning "never dim the screen".
inline constexpr int32_t kSleepTimeoutNeverSleep = -1;
inline constexpr int32_t kSleepTimeoutSystemSetting = -2;

// What the runtime reports about the application, its folders, the screen and the device.
// Every field is settable: the headless runtime emulates an Android phone unless told otherwise.
struct Facts {
    RuntimePlatform platform = RuntimePlatform::Android;
    bool isEditor = false;
    bool isDevelopmentBuild = false;
    bool isPlaying = true;
    int32_t targetFrameRate = -1;
    int32_t sleepTimeout = kSleepTimeoutSystemSetting;

    std::string productName = "vesk";
    std::string identifier = "com.vesk.client";
    std::string version = "1.0.0";

    std::string persistentDataPath;
    std::string streamingAssetsPath;
    std::string dataPath;
    std::string temporaryCachePath;

    int32_t screenWidth = 1920;
    int32_t screenHeight = 1080;
    float dpi = 440;
    int32_t screenRefreshRate = 60;  // Hz
    // The modes the screen supports; unset, only the current size.
    std::optional<std::vector<Resolution>> screenResolutions;

    std::string deviceUniqueIdentifier = "vesk-headless-0001";
    std::string deviceModel = "Vesk Headless Phone";
    std::string deviceName = "headless";
    std::string operatingSystem = "Android OS 13 / API-33";
    int32_t systemMemorySize = 8192;
    std::string processorType = "ARM64 FP ASIMD AES";
    int32_t processorCount = 8;
    std::string graphicsDeviceName = "Vesk Headless GPU";
    int32_t graphicsMemorySize = 2048;  // MB
    // Whether the device runs full-screen image effects.
    bool supportsImageEffects = true;
    // Whether the device streams texture mip levels (TextureStreaming.h).
    bool supportsMipStreaming = true;

    // The process's current directory as the system's code sees it; unset, the process's own.
    std::optional<std::string> currentDirectory;
    // The system language as a two-letter code ("en", "zh"); unset, the host's locale settings.
    std::optional<std::string> systemLanguage;

    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;

    // The network path. Unset, the interfaces are the host's, with the gateways of the kernel's
    // route table and the servers of the resolver file at these paths.
    std::optional<std::vector<NetworkInterfaceInfo>> networkInterfaces;
    std::string routeTablePath = "/proc/net/route";
    std::string resolverPath = "/etc/resolv.conf";
    // The device's host name; unset, the system's.
    std::optional<std::string> hostName;
    // Set, the host lookup asks this table alone (name, ignoring case, to numeric addresses in
    // order): a name it lacks is unknown, and the system's resolver is never asked.
    std::optional<std::map<std::string, std::vector<std::string>>> hostTable;

    // What a debug screen shows of the build, the screen and the graphics device.
    std::string companyName = "vesk";
    std::string engineVersion = "1.0.0";
    // The screen's safe area (x, y, width, height from the bottom left); unset, the whole screen.
    std::optional<std::array<float, 4>> safeArea;
    std::string graphicsDeviceType = "Vulkan";
    int32_t graphicsDeviceID = 0;
    std::string graphicsDeviceVendor = "Vesk";
    int32_t graphicsDeviceVendorID = 0;
    std::string deviceType = "Handheld";
    // The scriptable render pipeline's name; empty for the built-in one.
    std::string renderPipeline;
};

}  // namespace engine
