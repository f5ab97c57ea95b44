#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Comlib/GLog.h"

namespace Assets::Script::Module::DebugConsole {

// One kept console message. msg gains its time prefix when it is kept; trace is what the
// detail pane shows.
struct DebugConsoleMsg {
    Assets::Plugins::Scripts::Comlib::LogLevel type = Assets::Plugins::Scripts::Comlib::LogLevel::Info;
    std::string msg;
    std::string trace;
};

enum class ConsoleCodeType : int32_t { HasInput = 0, HasNoInput = 1 };

// One developer command of the console's command list. fun gets the command input split at ",",
// or no argument at all when the input is empty; it may be empty itself.
struct ConsoleCodeVo {
    using Fun = std::function<void(const std::vector<std::string>& args)>;

    ConsoleCodeType type = ConsoleCodeType::HasNoInput;
    std::string name;
    Fun fun;

    // Runs fun, when set, with the input split at every "," (empty pieces kept); an empty input
    // gives no argument. What fun throws goes to the caller, as a click's does to its dispatch.
    void Run(const std::string& input) const;
};

// One entry of the package-config command: a bundle and its download order.
struct downResVo {
    std::string abname;
    int32_t seq = 0;
};

}  // namespace Assets::Script::Module::DebugConsole
