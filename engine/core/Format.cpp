/*
 * Turns numbers into text by taking the scientific form from std::to_chars, splitting it into
 * sign, digits and exponent, and laying the digits out again by hand. The shortest form keeps the
 * digits as they come; the fixed form rounds them as characters. Parsing goes through
 * std::from_chars.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// `precision` only sets where exponent form begins and drops no digits: 123456789 as a float gives
// digits 12345679 and exponent 8, which reaches 7, so the result is "1.2345679E+08".
template <typename T>
std::string FormatShortest(T value, int precision) {
    // NaN and infinities have no exponent part in to_chars output, so they must leave before the
    // search for 'e'.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // Shortest round-trip digits in scientific form: "-d.ddde+XX".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view sci(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t e = sci.find('e');
    const bool negative = sci.front() == '-';
    std::string digits;
    for (char c : sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.') digits.push_back(c);
    }
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

    std::string out = negative ? "-" : "";
    if (exponent >= precision || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent >= 0) {
        const size_t integerDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            out += digits + std::string(integerDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
        }
    } else {
        // 0.05 has the digit 5 and exponent -2, so one zero goes between the point and the 5.
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

}  // namespace

std::string FormatFloat(float value) { return FormatShortest(value, 7); }

std::string FormatDouble(double value) { return FormatShortest(value, 15); }

std::string FormatFixed(double value, int decimals) {
    if (std::isnan(value) || std::isinf(value)) return FormatDouble(value);
    decimals = std::max(decimals, 0);

    // 15 significant digits, "-d.dddddddddddddde+XX".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view sci(buffer, static_cast<size_t>(result.ptr - buffer));
    const bool negative = sci.front() == '-';
    const size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.') digits.push_back(c);
    }
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

    // Place the digits on a fixed grid: `whole` integer digits, then the fraction.
    std::string grid;
    int whole = exponent + 1;
    // 0.05 has exponent -2, so `whole` is -1 and two zeros go in front: the grid starts "005" with
    // one integer digit.
    if (whole <= 0) {
        grid = std::string(static_cast<size_t>(-whole) + 1, '0') + digits;
        whole = 1;
    } else {
        grid = digits;
        if (grid.size() < static_cast<size_t>(whole)) grid.append(static_cast<size_t>(whole) - grid.size(), '0');
    }
    const size_t keep = static_cast<size_t>(whole) + static_cast<size_t>(decimals);
    // Must be read before the resize below cuts this digit off. For 1.25 at one decimal, `keep` is
    // 2 and grid[2] is '5', so "12" becomes "13".
    const bool roundUp = grid.size() > keep && grid[keep] >= '5';
    if (grid.size() < keep) grid.append(keep - grid.size(), '0');
    grid.resize(keep);
    if (roundUp) {
        size_t i = grid.size();
        while (i > 0 && grid[i - 1] == '9') grid[--i] = '0';
        // The carry ran through every kept digit: 9.96 at one decimal goes from "99" to "00", then
        // to "100" with two integer digits, giving "10.0".
        if (i == 0) {
            grid.insert(grid.begin(), '1');
            ++whole;
        } else {
            ++grid[i - 1];
        }
    }

    std::string out;
    // Tested after rounding, so -0.04 at one decimal gives "0.0" without a sign.
    const bool zero = grid.find_first_not_of('0') == std::string::npos;
    if (negative && !zero) out += '-';
    const size_t integerDigits = static_cast<size_t>(whole);
    const size_t firstDigit = std::min(grid.find_first_not_of('0'), integerDigits - 1);
    out.append(grid, firstDigit, integerDigits - firstDigit);
    if (decimals > 0) {
        out += '.';
        out.append(grid, integerDigits, std::string::npos);
    }
    return out;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // from_chars takes no leading '+'. Requiring a digit after it keeps "+-5" from being read as
    // -5.
    if (text.size() > 1 && text.front() == '+' && std::isdigit(static_cast<unsigned char>(text[1]))) {
        text.remove_prefix(1);
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An `end` short of the text means trailing characters, as in "12a"; a value outside the int32
    // range comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace engine
