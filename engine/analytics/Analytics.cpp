/*
 * Turns each call made on the analytics service into a method name plus a JSON array of its
 * arguments, and appends that pair to one list. The public calls build their array first and hand
 * it to Record, which takes the mutex for the append alone. Calls and ClearCalls take the same
 * mutex, so reads, clears and appends from several threads do not overlap.
 */
#include "engine/analytics/Analytics.h"

#include <utility>

#include "engine/core/Engine.h"

namespace engine {

using Json = nlohmann::ordered_json;

Analytics::Analytics(Engine&) {}

Analytics& Analytics::Of(Engine& engine) { return engine.Service<Analytics>(); }

void Analytics::Init(const std::string& appId, const std::string& serverUrl, const std::string& timeZone) {
    Record("Init", Json::array({appId, serverUrl, timeZone}));
}

void Analytics::EnableAutoTrack(AutoTrackEventType types) {
    static constexpr std::pair<AutoTrackEventType, const char*> kNames[] = {
        {AutoTrackEventType::AppStart, "app_start"}, {AutoTrackEventType::AppEnd, "app_end"},
        {AutoTrackEventType::AppClick, "app_click"}, {AutoTrackEventType::AppViewScreen, "app_view_screen"},
        {AutoTrackEventType::AppCrash, "app_crash"}, {AutoTrackEventType::AppInstall, "app_install"},
    };
    const auto bits = static_cast<uint32_t>(types);
    Json names = Json::array();
    // All is 63, the six kind bits together, so the mask ignores higher bits and the match needs
    // all six. AppStart | AppClick is 1 | 4 = 5, which fails the test and gives app_start and
    // app_click in table order; None gives an empty list.
    if ((bits & static_cast<uint32_t>(AutoTrackEventType::All)) == static_cast<uint32_t>(AutoTrackEventType::All)) {
        names.push_back("all");
    } else {
        for (const auto& [type, name] : kNames) {
            if (bits & static_cast<uint32_t>(type)) names.push_back(name);
        }
    }
    // The names are wrapped once more because they form a single argument: for the value 5 the
    // recorded args are [["app_start","app_click"]].
    Record("EnableAutoTrack", Json::array({names}));
}

void Analytics::Login(const std::string& accountId) { Record("Login", Json::array({accountId})); }

void Analytics::CalibrateTime(int64_t timestampMs) { Record("CalibrateTime", Json::array({timestampMs})); }

void Analytics::SetSuperProperties(const Json& properties) { Record("SetSuperProperties", Json::array({properties})); }

void Analytics::UserSet(const Json& properties) { Record("UserSet", Json::array({properties})); }

void Analytics::UserAdd(const std::string& property, double value) {
    Record("UserAdd", Json::array({property, value}));
}

void Analytics::Track(const std::string& eventName, const Json& properties) {
    Record("Track", Json::array({eventName, properties}));
}

void Analytics::EnableLog(bool enable) { Record("EnableLog", Json::array({enable})); }

std::vector<AnalyticsCall> Analytics::Calls() const {
    std::lock_guard lock(_mutex);
    // Copied while the lock is held, so the caller can walk the result while other threads go on
    // recording.
    return _calls;
}

void Analytics::ClearCalls() {
    std::lock_guard lock(_mutex);
    _calls.clear();
}

void Analytics::Record(std::string method, Json args) {
    // The mutex is not recursive, so code that already holds it must not call Record.
    std::lock_guard lock(_mutex);
    _calls.push_back({std::move(method), std::move(args)});
}

}  // namespace engine
