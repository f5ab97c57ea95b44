/*
 * Checks Base64 encoding and decoding against fixed text pairs and against OpenSSL's encoder.
 * Valid input must survive both directions, white space is skipped when decoding, and malformed
 * text must raise FormatException. The parameterized suites run one test body over a list of
 * values.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Comlib/Exceptions.h"
#include "foundation/Util/Base64.h"

namespace {

using Qy::Base64;

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct VectorCase {
    std::string plain;
    std::string encoded;
};

class Base64Vectors : public testing::TestWithParam<VectorCase> {};

TEST_P(Base64Vectors, EncodesAndDecodesEachPaddingLength) {
    const VectorCase& c = GetParam();
    EXPECT_EQ(Base64::Encode(std::string_view(c.plain)), c.encoded);
    EXPECT_EQ(AsText(Base64::Decode(c.encoded)), c.plain);
}

// Plain lengths 0 to 6 cover the three remainders modulo 3, and so no padding, two signs and one
// sign, at least twice each.
INSTANTIATE_TEST_SUITE_P(Base64, Base64Vectors,
                         testing::Values(VectorCase{"", ""}, VectorCase{"f", "Zg=="}, VectorCase{"fo", "Zm8="},
                                         VectorCase{"foo", "Zm9v"}, VectorCase{"foob", "Zm9vYg=="},
                                         VectorCase{"fooba", "Zm9vYmE="}, VectorCase{"foobar", "Zm9vYmFy"}));

TEST(Base64, EveryByteValueMatchesOpenSsl) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(255 - i));
    // These sizes leave remainders 2, 0 and 1 modulo 3, so each padding form is compared on long
    // input.
    for (size_t size : {size_t{254}, size_t{255}, size_t{256}}) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        // EVP_EncodeBlock also writes a terminating NUL that its result does not count. For 256
        // bytes that means 4 * 86 + 1 = 345 bytes of room and 344 written, hence the resize.
        std::string reference(4 * ((size + 2) / 3) + 1, '\0');
        const int written =
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(reference.data()), part.data(), static_cast<int>(size));
        reference.resize(static_cast<size_t>(written));
        EXPECT_EQ(Base64::Encode(part), reference) << size;
        EXPECT_EQ(Base64::Decode(reference), part) << size;
    }
}

TEST(Base64, DecodeSkipsWhitespace) {
    EXPECT_EQ(AsText(Base64::Decode("Zm9v\r\nYmFy")), "foobar");
    // White space may even stand between the padding signs.
    EXPECT_EQ(AsText(Base64::Decode(" Zg = =\t")), "f");
}

class Base64Invalid : public testing::TestWithParam<std::string> {};

TEST_P(Base64Invalid, ThrowsFormatException) { EXPECT_THROW(Base64::Decode(GetParam()), Qy::FormatException); }

// The values cover missing or surplus padding, padding in the wrong place, and characters outside
// the standard alphabet, including the "-" and "_" of the URL variant.
INSTANTIATE_TEST_SUITE_P(Base64, Base64Invalid,
                         testing::Values("Zg=", "Zm9", "Z", "Z===", "====", "Zg=a", "=Zg=", "Zm9vY===", "Z@9v", "Zm9-",
                                         "Zm9_", "Zm\xC3\xA9"));

}  // namespace
