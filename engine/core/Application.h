#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Facts.h"
#include "engine/core/Math.h"

namespace engine {

// Static views of the running engine's facts, the way system code asks for them.
class Application {
public:
    static RuntimePlatform Platform();
    static bool IsEditor();
    static bool IsDevelopmentBuild();
    static bool IsPlaying();
    static bool IsMobilePlatform();
    static int32_t TargetFrameRate();
    static void SetTargetFrameRate(int32_t fps);
    static std::string Version();
    static std::string Identifier();
    static std::string ProductName();
    static std::string CompanyName();
    // The engine's own version.
    static std::string EngineVersion();
    static std::string PersistentDataPath();
    static std::string StreamingAssetsPath();
    static std::string DataPath();
    static std::string TemporaryCachePath();
    static NetworkReachability InternetReachability();
    // Asks the engine to stop after the current frame.
    static void Quit();
};

class Screen {
public:
    static int32_t Width();
    static int32_t Height();
    static float Dpi();
    // Hz.
    static int32_t RefreshRate();
    // The area clear of notches and rounded corners, from the bottom left.
    static Rect SafeArea();
    // The facts' supported modes when set, else the current size alone.
    static std::vector<Resolution> Resolutions();
    static int32_t SleepTimeout();
    static void SetSleepTimeout(int32_t timeout);
};

class SystemInfo {
public:
    static std::string DeviceUniqueIdentifier();
    static std::string DeviceModel();
    static std::string DeviceName();
    static std::string OperatingSystem();
    static std::string GraphicsDeviceType();
    static int32_t GraphicsDeviceID();
    static std::string GraphicsDeviceVendor();
    static int32_t GraphicsDeviceVendorID();
    // "Handheld", "Desktop", "Console" or "Unknown".
    static std::string DeviceType();
    // The render pipeline's name; empty for the built-in one.
    static std::string RenderPipelineName();
    static int32_t SystemMemorySize();
    static std::string ProcessorType();
    static int32_t ProcessorCount();
    static std::string GraphicsDeviceName();
    // MB.
    static int32_t GraphicsMemorySize();
    static bool SupportsImageEffects();
    static bool SupportsMipStreaming();
    // The current directory: the facts' when set, else the process's (also with no engine running).
    static std::string CurrentDirectory();
    // The facts' language code when set, else the host's from LC_ALL, LC_MESSAGES or LANG ("de_DE.UTF-8"
    // is "de"); "" when none names a language ("C", "POSIX", unset).
    static std::string SystemLanguage();
};

// Clocks of the running engine; ScaledTime is the scaled game time.
class Time {
public:
    static float ScaledTime();
    static float DeltaTime();
    static float UnscaledTime();
    static float UnscaledDeltaTime();
    static float RealtimeSinceStartup();
    static float FixedDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int32_t FrameCount();
};

}  // namespace engine
