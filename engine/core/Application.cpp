/*
 * Answers static queries about the application, screen, system and clocks by forwarding to the
 * running engine. Most read the engine's Facts afresh on each call, so a change there shows at the
 * next query, and the few setters write back to the same place. The Time methods ask the engine
 * itself. CurrentDirectory and SystemLanguage differ: they test for a running engine and fall back
 * to the host process.
 */
#include "engine/core/Application.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Returns a reference, not a copy, which is what lets SetTargetFrameRate and SetSleepTimeout
// change the engine's own values.
Facts& F() { return Engine::Instance().GetFacts(); }
}  // namespace

RuntimePlatform Application::Platform() { return F().platform; }
bool Application::IsEditor() { return F().isEditor; }
bool Application::IsDevelopmentBuild() { return F().isDevelopmentBuild; }
bool Application::IsPlaying() { return F().isPlaying; }
// Decided by the platform in the facts, not the one the code was built for: a desktop host whose
// facts say Android counts as mobile.
bool Application::IsMobilePlatform() {
    const RuntimePlatform p = F().platform;
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}
int32_t Application::TargetFrameRate() { return F().targetFrameRate; }
void Application::SetTargetFrameRate(int32_t fps) { F().targetFrameRate = fps; }
// Strings are returned by value, so a result the caller keeps does not follow later changes to the
// facts.
std::string Application::Version() { return F().version; }
std::string Application::Identifier() { return F().identifier; }
std::string Application::ProductName() { return F().productName; }
std::string Application::CompanyName() { return F().companyName; }
std::string Application::EngineVersion() { return F().engineVersion; }
std::string Application::PersistentDataPath() { return F().persistentDataPath; }
std::string Application::StreamingAssetsPath() { return F().streamingAssetsPath; }
std::string Application::DataPath() { return F().dataPath; }
std::string Application::TemporaryCachePath() { return F().temporaryCachePath; }
NetworkReachability Application::InternetReachability() { return F().internetReachability; }
// Only a request: control returns to the caller, and the code after the call still runs.
void Application::Quit() { Engine::Instance().RequestQuit(); }

int32_t Screen::Width() { return F().screenWidth; }
int32_t Screen::Height() { return F().screenHeight; }
float Screen::Dpi() { return F().dpi; }
int32_t Screen::RefreshRate() { return F().screenRefreshRate; }
Rect Screen::SafeArea() {
    const Facts& f = F();
    // The four stored values are passed in Rect's own order, x, y, width, height. With none set
    // the whole screen is the safe area, so 1080 by 2400 gives (0, 0, 1080, 2400).
    if (f.safeArea) return Rect((*f.safeArea)[0], (*f.safeArea)[1], (*f.safeArea)[2], (*f.safeArea)[3]);
    return Rect(0, 0, static_cast<float>(f.screenWidth), static_cast<float>(f.screenHeight));
}
std::vector<Resolution> Screen::Resolutions() {
    const Facts& facts = F();
    // A list that is set is returned as it stands, even if it is empty or lacks the current size.
    if (facts.screenResolutions) return *facts.screenResolutions;
    return {Resolution{facts.screenWidth, facts.screenHeight}};
}
int32_t Screen::SleepTimeout() { return F().sleepTimeout; }
void Screen::SetSleepTimeout(int32_t timeout) { F().sleepTimeout = timeout; }

std::string SystemInfo::DeviceUniqueIdentifier() { return F().deviceUniqueIdentifier; }
std::string SystemInfo::DeviceModel() { return F().deviceModel; }
std::string SystemInfo::DeviceName() { return F().deviceName; }
std::string SystemInfo::GraphicsDeviceType() { return F().graphicsDeviceType; }
int32_t SystemInfo::GraphicsDeviceID() { return F().graphicsDeviceID; }
std::string SystemInfo::GraphicsDeviceVendor() { return F().graphicsDeviceVendor; }
int32_t SystemInfo::GraphicsDeviceVendorID() { return F().graphicsDeviceVendorID; }
std::string SystemInfo::DeviceType() { return F().deviceType; }
std::string SystemInfo::RenderPipelineName() { return F().renderPipeline; }
std::string SystemInfo::OperatingSystem() { return F().operatingSystem; }
int32_t SystemInfo::SystemMemorySize() { return F().systemMemorySize; }
std::string SystemInfo::ProcessorType() { return F().processorType; }
int32_t SystemInfo::ProcessorCount() { return F().processorCount; }
std::string SystemInfo::GraphicsDeviceName() { return F().graphicsDeviceName; }
int32_t SystemInfo::GraphicsMemorySize() { return F().graphicsMemorySize; }
bool SystemInfo::SupportsImageEffects() { return F().supportsImageEffects; }
bool SystemInfo::SupportsMipStreaming() { return F().supportsMipStreaming; }

std::string SystemInfo::CurrentDirectory() {
    // Current() may be null, unlike the reference Instance() returns, so this also works before an
    // engine exists.
    if (Engine* engine = Engine::Current(); engine && engine->GetFacts().currentDirectory) {
        return *engine->GetFacts().currentDirectory;
    }
    std::error_code ec;
    // The error_code overload reports failure, such as a removed directory, without throwing; the
    // caller then gets an empty string.
    const std::filesystem::path path = std::filesystem::current_path(ec);
    return ec ? std::string() : path.string();
}

std::string SystemInfo::SystemLanguage() {
    if (Engine* engine = Engine::Current(); engine && engine->GetFacts().systemLanguage) {
        // The facts' value is returned unchanged, without the lower-casing and length check
        // applied to the host's variables below.
        return *engine->GetFacts().systemLanguage;
    }
    // The first variable that is set decides, as the C library's locale lookup does.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset, and the next one is tried.
        if (value == nullptr || *value == 0) continue;
        std::string code;
        // Stops at the first character that is not a letter, the terminating zero included. The
        // casts matter because isalpha and tolower are undefined for negative char values.
        for (const char* c = value; std::isalpha(static_cast<unsigned char>(*c)); ++c) {
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        }
        // Returns even when the value names no language: with LC_ALL=C and LANG=de_DE the code is
        // "c", too short, and the result is "" without LANG being read.
        return code.size() >= 2 && code.size() <= 3 ? code : std::string();
    }
    return "";
}

// These clocks come from the engine's own methods and need a running engine, as there is no
// fallback to the host's time.
float Time::ScaledTime() { return Engine::Instance().Time(); }
float Time::DeltaTime() { return Engine::Instance().DeltaTime(); }
float Time::UnscaledTime() { return Engine::Instance().UnscaledTime(); }
float Time::UnscaledDeltaTime() { return Engine::Instance().UnscaledDeltaTime(); }
float Time::RealtimeSinceStartup() { return Engine::Instance().RealtimeSinceStartup(); }
float Time::FixedDeltaTime() { return Engine::Instance().FixedDeltaTime(); }
float Time::TimeScale() { return Engine::Instance().TimeScale(); }
void Time::SetTimeScale(float scale) { Engine::Instance().SetTimeScale(scale); }
int32_t Time::FrameCount() { return Engine::Instance().FrameCount(); }

}  // namespace engine
