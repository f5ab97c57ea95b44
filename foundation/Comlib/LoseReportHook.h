#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace Qy {

// The foundation reports loss codes (a missing required JSON member, say) through this hook; the
// reporting subsystem installs its sender at start-up, since the foundation cannot depend on it.
// Until one is installed, reports go nowhere. Install on the main thread before any report.
class LoseReportHook {
public:
    using Sender = std::function<void(const std::string& code, const nlohmann::ordered_json* record,
                                      const std::string& type)>;

    static void Install(Sender sender) { Slot() = std::move(sender); }
    static void Send(const std::string& code, const nlohmann::ordered_json* record, const std::string& type) {
        if (const Sender& sender = Slot()) sender(code, record, type);
    }

private:
    static Sender& Slot() {
        static Sender sender;
        return sender;
    }
};

}  // namespace Qy
