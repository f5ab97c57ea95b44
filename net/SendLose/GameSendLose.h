#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace Qy {

// Builds and posts the loss records of the start-up funnel and the one-off activation record,
// each alone in a report envelope, to the log endpoint (SystemConfig::RouterUrl) without waiting.
// Reports are best-effort: nothing here throws to the caller, nothing is retried, and an empty
// endpoint drops them. Main thread; a report made on another thread is sent at the next tick.
class GameSendLose {
public:
    // The scripts' table from loss code to step name.
    using LoseConstDic = std::map<std::string, std::string>;

    // step: the loss code (type "loseCode") or a step name (any other type); record: extra fields
    // or null.
    static void SendLose(const std::string& step, const nlohmann::ordered_json* record, const std::string& type);
    // The activation record; step is not sent.
    static void SendDeviceLog(const std::string& step, const nlohmann::ordered_json* record);
    static void SetSendLoseDic(LoseConstDic table);

    // {"headers": Headers(logType), "logs": [record]}.
    static nlohmann::ordered_json WrapLogs(const std::string& logType, nlohmann::ordered_json record);
    // {"app_id", "log_type", "app_key", "v"}, in that order: the envelope's headers.
    static nlohmann::ordered_json Headers(const std::string& logType);

    // The device record the reports copy from: made the first time the class is used, and made
    // again when a device fact it carries has changed since (the device-facts code fills the MAC
    // and IP after the first reports of a run).
    static const nlohmann::ordered_json& DeviceBlock();

    // Makes the foundation's loss reports arrive here. Called once at start-up.
    static void Install();
};

}  // namespace Qy
