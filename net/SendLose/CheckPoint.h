#pragma once

#include <string>

namespace Qy {

// Loss codes of the start-up funnel, sent as text.
class CheckPoint {
public:
    static inline const std::string JSON_EXCEPTION = "3102";
};

}  // namespace Qy
