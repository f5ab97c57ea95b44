#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A composite format string that does not read: a malformed item or an index past the arguments.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Script texts carry the original runtime's composite format, which fmt's syntax does not read:
// items {index[,alignment][:format]} and doubled braces for literal ones. The arguments are text,
// which takes no format, so a format part is read and ignored. A positive alignment pads on the
// left to that width, a negative one on the right, counted in UTF-16 units as the runtime counts.
// Throws FormatError for an unclosed or stray brace, a bad index or alignment, or a missing argument.
std::string FormatComposite(std::string_view format, std::span<const std::string> args);

}  // namespace engine
