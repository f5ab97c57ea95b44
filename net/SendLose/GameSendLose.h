#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace Qy {

// Posts loss records to the maker's report endpoint. For now SendLose only tells its observers;
// the report itself (record building and the POST) arrives with the transports, with this same
// signature, so callers stay as they are.
class GameSendLose {
public:
    using Observer = std::function<void(const std::string& step, const nlohmann::ordered_json* record,
                                        const std::string& type)>;

    // step: the loss code; record: extra fields or null; type: "loseCode" for loss records.
    static void SendLose(const std::string& step, const nlohmann::ordered_json* record, const std::string& type);

    // Makes the foundation's loss reports arrive here. Called once at start-up.
    static void Install();

    static int AddObserver(Observer observer);
    static void RemoveObserver(int id);
};

}  // namespace Qy
