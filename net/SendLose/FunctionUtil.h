#pragma once

#include <functional>
#include <string>

namespace Qy {

class FunctionUtil {
public:
    // Runs a start-up step between its loss codes: the start code first (when not ""), then the
    // step, then the end code (when not "") and true. A missing step gives false. In release
    // builds a failing step is logged as an error with its stack, its error code is sent (when
    // not "") and the result is false; in debug builds (SystemConfig::IsDebug) the failure goes
    // on to the caller.
    static bool DoFunc(const std::function<void()>& action, const std::string& start, const std::string& end,
                       const std::string& error);
};

}  // namespace Qy
