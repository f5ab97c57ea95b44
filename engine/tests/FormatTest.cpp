/*
 * Pins the exact text that numbers are turned into and the text that is accepted as an integer.
 * Most tests run a table of values against expected strings, with rows placed on both sides of
 * each change of format or rounding. One test instead parses the float output again and compares
 * bits, which covers values that no table lists.
 */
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
    // The rows sit on both sides of the switch: 1234567 has decimal exponent 6 and stays plain
    // while 1e7 does not, and 0.0001 has exponent -4 and stays plain while 1e-5 does not.
    // Exponents carry a sign and at least two digits, and negative zero keeps its sign.
    const Case cases[] = {
        {0.8f, "0.8"},
        {1.0f, "1"},
        {24.0f, "24"},
        {-0.5f, "-0.5"},
        {0.1f, "0.1"},
        {100.0f, "100"},
        {1.0f / 3, "0.33333334"},
        {1234567.0f, "1234567"},
        {-0.015625f, "-0.015625"},
        // Exponent form from a decimal exponent of 7 up and below -4.
        {16777216.0f, "1.6777216E+07"},
        {1e7f, "1E+07"},
        {1e20f, "1E+20"},
        {0.001f, "0.001"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {123456789.0f, "1.2345679E+08"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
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
            const auto result = std::from_chars(text.data(), text.data() + text.size(), back);  // takes E too
            // A failed parse ends the test here, since back would then not hold a parsed value to
            // compare.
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
    // Doubles stay plain for longer than floats: 123456789012345 has decimal exponent 14 and is
    // written out, while 1e15 takes the exponent form. At the small end 0.00012, with exponent -4,
    // is still plain.
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0, "1"},
        {-24.0, "-24"},
        {1.0 / 3, "0.3333333333333333"},
        // A float widened to double shows its true value.
        {static_cast<double>(0.8f), "0.800000011920929"},
        {123456789.0, "123456789"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e17, "1.5E+17"},
        {0.00012, "0.00012"},
        {5e-324, "5E-324"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDouble(c.value), c.text);
    }
}

TEST(FormatFixed, RoundsHalvesAwayFromZeroAfterFifteenDigits) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Rounding works on the 15-digit decimal text, not on the binary value. A carry may lengthen
    // the whole part, as 9.96 becomes 10.0. The requested decimals are padded with zeros, as in
    // 12.000, but are ignored for NaN and infinities.
    const Case cases[] = {
        {1.25, 1, "1.3"},  // printf's "%.1f" gives "1.2"
        {-1.25, 1, "-1.3"},
        {1.15, 1, "1.2"},  // 1.149999... reads 1.15000000000000 at 15 digits
        {0.05, 1, "0.1"},
        {9.96, 1, "10.0"},
        {999.95, 1, "1000.0"},
        {0.0, 1, "0.0"},
        {-0.04, 1, "0.0"},  // no "-0.0"
        {0.5, 0, "1"},
        {-2.5, 0, "-3"},
        {3.14159, 2, "3.14"},
        {12.0, 3, "12.000"},
        {0.00012, 4, "0.0001"},
        {0.00015, 4, "0.0002"},
        {123456789.25, 1, "123456789.3"},
        {1e20, 1, "100000000000000000000.0"},
        {std::numeric_limits<double>::quiet_NaN(), 1, "NaN"},
        {-std::numeric_limits<double>::infinity(), 1, "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " at " << c.decimals;
    }
}

TEST(ParseInt32, TakesAWholeNumberWithBlanksAndAPlus) {
    struct Case {
        const char* text;
        // An empty optional marks refused text, which keeps it apart from a parsed 0.
        std::optional<int32_t> value;
    };
    // Blanks are accepted around the number but not inside it, and one sign at most. 2147483648 is
    // one above the largest int32_t and is refused, not wrapped, while -2147483648 is the smallest
    // and still fits.
    const Case cases[] = {
        {"12", 12},          {" +7\t", 7},         {"-3", -3},         {"", std::nullopt},
        {"  ", std::nullopt}, {"12a", std::nullopt}, {"1 2", std::nullopt}, {"+-1", std::nullopt},
        {"2147483648", std::nullopt}, {"-2147483648", INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseInt32(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace engine
