#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <limits>

#include "engine/core/Format.h"

namespace engine {
namespace {

TEST(FormatFloat, WritesTheShortestRoundTripText) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.8f, "0.8"},
        {1.0f, "1"},
        {24.0f, "24"},
        {-0.5f, "-0.5"},
        {0.1f, "0.1"},
        {100.0f, "100"},
        {1.0f / 3, "0.33333334"},
        {16777216.0f, "16777216"},
        // std::to_chars picks whichever of fixed and exponent form is shorter, fixed on a tie.
        {1e20f, "1e+20"},
        {1e15f, "1e+15"},
        {0.001f, "0.001"},
        {0.0001f, "1e-04"},
        {1e-5f, "1e-05"},
        // Fixed form of a large float prints the digits nearest its exact value.
        {123456789.0f, "123456792"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFloat(c.value), c.text);
    }
}

TEST(FormatFloat, ReadsBackToTheSameBits) {
    // A spread of magnitudes, with values that have no short decimal form.
    for (float magnitude = 1e-30f; magnitude < 1e30f; magnitude *= 3.7f) {
        for (float value : {magnitude, -magnitude}) {
            const std::string text = FormatFloat(value);
            float back = 0;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
            ASSERT_EQ(result.ec, std::errc()) << text;
            EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
        }
    }
}

TEST(FormatDouble, WritesTheShortestRoundTripText) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0, "1"},
        {-24.0, "-24"},
        {1.0 / 3, "0.3333333333333333"},
        // A float widened to double shows its true value.
        {static_cast<double>(0.8f), "0.800000011920929"},
        {123456789.0, "123456789"},
        {1e20, "1e+20"},
        {5e-324, "5e-324"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDouble(c.value), c.text);
    }
}

}  // namespace
}  // namespace engine
