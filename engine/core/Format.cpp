#include "engine/core/Format.h"

#include <charconv>

namespace engine {

namespace {

template <typename T>
std::string FormatShortest(T value) {
    // The longest shortest form of a double ("-2.2250738585072014e-308") fits with room to spare.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string FormatFloat(float value) { return FormatShortest(value); }

std::string FormatDouble(double value) { return FormatShortest(value); }

}  // namespace engine
