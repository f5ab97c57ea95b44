#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace TQSDK {

// The callback of one SDK call: the answer's code, its message and its data's JSON text; an answer
// without message or data gives none, not "".
using TQBack =
    std::function<void(int32_t code, const std::optional<std::string>& msg, const std::optional<std::string>& dataStr)>;
// The same with the data as a typed value.
template <class T>
using TQBackOf = std::function<void(int32_t code, const std::optional<std::string>& msg, T data)>;

}  // namespace TQSDK
