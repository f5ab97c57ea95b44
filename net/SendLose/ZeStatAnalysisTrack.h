#pragma once

#include <cstdint>
#include <string>

namespace Qy {

// The scripts' analytics: one static face over the engine's analytics package. Tracking is open
// once both analytics settings (SystemConfig::StatAnalysisAppId, StatAnalysisServer) are filled;
// until then every operation but EnableLog does nothing. Properties arrive as JSON object text; a
// text that is not one is logged as an error and goes no further. Main thread.
class ZeStatAnalysisTrack {
public:
    static void EnableLog(bool enable);
    // The app id and server of the settings, the client's time zone, then every automatic event.
    static void Init();
    static void SetUid(const std::string& uid);
    // Calibrates the package's clock to the server time (Unix milliseconds).
    static void CheckTimestamp(int64_t timestamp);
    // Super properties; an empty object is not passed on.
    static void SetProperties(const std::string& json);
    // User properties; an empty object is not passed on.
    static void SetUserProperties(const std::string& json);
    static void UserAdd(const std::string& property, double number);
    static void Track(const std::string& eventName, const std::string& json);

private:
    static bool IsOpen();
};

}  // namespace Qy
