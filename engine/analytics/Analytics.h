#pragma once

#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Engine;

// The event kinds an analytics package can track by itself.
enum class AutoTrackEventType : uint32_t {
    None = 0,
    AppStart = 1 << 0,
    AppEnd = 1 << 1,
    AppClick = 1 << 2,
    AppViewScreen = 1 << 3,
    AppCrash = 1 << 4,
    AppInstall = 1 << 5,
    All = (1 << 6) - 1,
};

constexpr AutoTrackEventType operator|(AutoTrackEventType a, AutoTrackEventType b) {
    return static_cast<AutoTrackEventType>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

// One call the package received: its name and its arguments in order.
struct AnalyticsCall {
    std::string method;
    nlohmann::ordered_json args;
    bool operator==(const AnalyticsCall&) const = default;
};

// The engine's analytics package. Headless, it sends nothing: it records every call in order
// with its arguments, for tests to read. One per engine; safe from any thread.
class Analytics {
public:
    explicit Analytics(Engine& engine);
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    static Analytics& Of(Engine& engine);

    void Init(const std::string& appId, const std::string& serverUrl, const std::string& timeZone);
    // Recorded as the kinds' names ("app_start", ...), or ["all"] for every kind.
    void EnableAutoTrack(AutoTrackEventType types);
    void Login(const std::string& accountId);
    // Sets the package's clock to this server time (Unix milliseconds).
    void CalibrateTime(int64_t timestampMs);
    void SetSuperProperties(const nlohmann::ordered_json& properties);
    void UserSet(const nlohmann::ordered_json& properties);
    void UserAdd(const std::string& property, double value);
    void Track(const std::string& eventName, const nlohmann::ordered_json& properties);
    // The package's own logging.
    void EnableLog(bool enable);

    std::vector<AnalyticsCall> Calls() const;
    void ClearCalls();

private:
    void Record(std::string method, nlohmann::ordered_json args);

    mutable std::mutex _mutex;
    std::vector<AnalyticsCall> _calls;
};

}  // namespace engine
