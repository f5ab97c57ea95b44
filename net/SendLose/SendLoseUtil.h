#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Qy {

// A keyed source of report field values, as text read at the moment of the call. Values of keys
// outside notCacheKeys are kept for the run once they are not empty. Main thread only.
class SendLoseUtil {
public:
    // The keys computed anew at every call.
    static const std::vector<std::string> notCacheKeys;

    // Sets each key, in list order, to GetValue(key): a JSON integer when the text is a 32-bit
    // whole number, else the text.
    static void UpdateValue(nlohmann::ordered_json& record, const std::vector<std::string>& keys);
    static std::string GetValue(const std::string& key);
    // The value of a key as it is now, "" for a key it does not know.
    static std::string GetMassValue(const std::string& key);
};

}  // namespace Qy
