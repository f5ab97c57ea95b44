#include "net/SendLose/ZeStatAnalysisTrack.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "boot/Util/SystemConfig.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "foundation/Comlib/GLog.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kTimeZone = "Asia/Shanghai";

engine::Analytics& Package() { return engine::Analytics::Of(engine::Engine::Instance()); }

// The object the text holds; nothing, with an error line naming the operation, for any other text.
std::optional<Json> ObjectOf(const std::string& text, const char* operation) {
    Json value = Json::parse(text, nullptr, false);
    if (value.is_object()) return value;
    GLog::Error(std::string("ZeStatAnalysisTrack.") + operation + ": the properties are not a JSON object");
    return std::nullopt;
}

}  // namespace

bool ZeStatAnalysisTrack::IsOpen() {
    return !SystemConfig::StatAnalysisAppId().empty() && !SystemConfig::StatAnalysisServer().empty();
}

void ZeStatAnalysisTrack::EnableLog(bool enable) { Package().EnableLog(enable); }

void ZeStatAnalysisTrack::Init() {
    if (!IsOpen()) return;
    engine::Analytics& package = Package();
    package.Init(SystemConfig::StatAnalysisAppId(), SystemConfig::StatAnalysisServer(), kTimeZone);
    package.EnableAutoTrack(engine::AutoTrackEventType::All);
}

void ZeStatAnalysisTrack::SetUid(const std::string& uid) {
    if (IsOpen()) Package().Login(uid);
}

void ZeStatAnalysisTrack::CheckTimestamp(int64_t timestamp) {
    if (IsOpen()) Package().CalibrateTime(timestamp);
}

void ZeStatAnalysisTrack::SetProperties(const std::string& json) {
    if (!IsOpen()) return;
    if (std::optional<Json> properties = ObjectOf(json, "SetProperties"); properties && !properties->empty()) {
        Package().SetSuperProperties(*properties);
    }
}

void ZeStatAnalysisTrack::SetUserProperties(const std::string& json) {
    if (!IsOpen()) return;
    if (std::optional<Json> properties = ObjectOf(json, "SetUserProperties"); properties && !properties->empty()) {
        Package().UserSet(*properties);
    }
}

// Guarded as well: a package that was never initialised must not have a user property changed.
void ZeStatAnalysisTrack::UserAdd(const std::string& property, double number) {
    if (IsOpen()) Package().UserAdd(property, number);
}

void ZeStatAnalysisTrack::Track(const std::string& eventName, const std::string& json) {
    if (!IsOpen()) return;
    if (std::optional<Json> properties = ObjectOf(json, "Track")) Package().Track(eventName, *properties);
}

}  // namespace Qy
