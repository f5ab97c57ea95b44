/*
 * Checks a byte scrambler that works in blocks of 64: it swaps positions in pairs taken from a
 * table and rotates the bits of one byte of each pair. The tests build up from the rotations and
 * the table to whole buffers and then files on disk. Distinct supplies input whose bytes all
 * differ within a block, so a moved byte shows up as a change. The table name decides which blocks
 * are scrambled, so decoding is given the name used for encoding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/testing/TempDir.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/Tools/Encrypt.h"

namespace {

using Assets::Plugins::Scripts::Comlib::Encrypt;

// Because 37 is odd, 256 consecutive indexes give 256 different bytes, and i / 256 shifts the
// pattern by one for the next run: index 0 gives 11, index 1 gives 48, index 256 gives 12.
std::vector<uint8_t> Distinct(size_t n) {
    std::vector<uint8_t> data(n);
    for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(i * 37 + i / 256 + 11);
    return data;
}

// The end is cut to a's size, so a partial last block compares only the bytes it has; b must be at
// least as long as a.
bool BlockEqual(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t block) {
    const size_t start = block * 64, end = std::min(start + 64, a.size());
    return std::equal(a.begin() + start, a.begin() + end, b.begin() + start);
}

// Both rotate by three bits: 0x0F is 00001111, and its low three ones move to the top, giving
// 11100001 or 0xE1.
TEST(Encrypt, RotationsUndoEachOther) {
    EXPECT_EQ(Encrypt::loop_right_mv(0x01), 0x20);
    EXPECT_EQ(Encrypt::loop_right_mv(0x0F), 0xE1);
    EXPECT_EQ(Encrypt::loop_left_mv(0x01), 0x08);
    EXPECT_EQ(Encrypt::loop_left_mv(0xE0), 0x07);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(Encrypt::loop_left_mv(Encrypt::loop_right_mv(static_cast<uint8_t>(b))), b);
    }
}

// Positions count from 1. Since 1 to 64 each occur once, no two pairs share a byte, and the swaps
// can be done or undone in any order.
TEST(Encrypt, SwapTableUsesEveryPositionOnce) {
    std::set<int32_t> seen;
    for (const auto& row : Encrypt::swaparr) {
        for (int32_t position : row) {
            EXPECT_GE(position, 1);
            EXPECT_LE(position, 64);
            EXPECT_TRUE(seen.insert(position).second) << "position " << position << " appears twice";
        }
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST(Encrypt, EncodeSwapsEachPairAndRotatesTheMovedByte) {
    const std::vector<uint8_t> original = Distinct(64);
    std::vector<uint8_t> data = original;
    Encrypt::database_encode(data, "ResConf");
    for (size_t j = 0; j < 32; ++j) {
        const size_t a = Encrypt::swaparr[0][j] - 1, b = Encrypt::swaparr[1][j] - 1;
        // The byte that goes from a to b is rotated and the one from b to a is not, so decoding
        // has to rotate left just what it finds at b.
        EXPECT_EQ(data[a], original[b]);
        EXPECT_EQ(data[b], Encrypt::loop_right_mv(original[a]));
    }
}

TEST(Encrypt, DecodeRestoresEncodedData) {
    const struct {
        const char* table;
        size_t size;
    } cases[] = {
        {"ResConf", 64 * 3 + 30}, {"LUAScript", 64 * 120}, {"", 64 * 250 + 1}, {"config", 64 * 120}, {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.size));
        const std::vector<uint8_t> original = Distinct(c.size);
        std::vector<uint8_t> data = original;
        EXPECT_EQ(&Encrypt::database_encode(data, c.table), &data);
        if (c.size > 0) {
            EXPECT_NE(data, original);
        }
        EXPECT_EQ(&Encrypt::database_decode(data, c.table), &data);
        EXPECT_EQ(data, original);
    }
}

TEST(Encrypt, OtherTablesScrambleTheLeadingBlocksThenEveryHundredAndFirst) {
    const std::vector<uint8_t> original = Distinct(64 * 220);
    std::vector<uint8_t> whole = original, sparse = original;
    Encrypt::database_encode(whole, "LUAScript");
    Encrypt::database_encode(sparse, "other");
    // With MGROUP at 5 and INTV at 100, 220 blocks reach the two sparse ones at 106 and 207.
    // Testing for the leading run first keeps the unsigned subtraction from wrapping.
    for (size_t block = 0; block < 220; ++block) {
        SCOPED_TRACE(block);
        EXPECT_FALSE(BlockEqual(whole, original, block));
        // Blocks 0..5 back to back, then one block every 101 blocks.
        const bool scrambled = block <= Encrypt::MGROUP || (block - Encrypt::MGROUP) % (Encrypt::INTV + 1) == 0;
        EXPECT_EQ(!BlockEqual(sparse, original, block), scrambled);
    }
}

// A pair is swapped only when both ends lie inside the data. Distinct gives 159 at index 4 and 88
// at index 9, so that exchange is sure to show; four bytes hold no whole pair.
TEST(Encrypt, ShortDataKeepsPairsThatReachPastItsEnd) {
    // Of the table's pairs only (5, 10) lies within ten bytes.
    const std::vector<uint8_t> original = Distinct(10);
    std::vector<uint8_t> data = original;
    Encrypt::database_encode(data, "ResConf");
    for (size_t i = 0; i < data.size(); ++i) {
        if (i == 4 || i == 9) {
            EXPECT_NE(data[i], original[i]) << i;
        } else {
            EXPECT_EQ(data[i], original[i]) << i;
        }
    }
    Encrypt::database_decode(data, "ResConf");
    EXPECT_EQ(data, original);

    std::vector<uint8_t> tiny = Distinct(4);
    Encrypt::database_encode(tiny, "");
    EXPECT_EQ(tiny, Distinct(4));
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Encrypt, FilesAreRewrittenInPlaceAndTimed) {
    engine::testing::TempDir dir;
    const std::string path = (dir.Path() / "res.json").string();
    const std::vector<uint8_t> original = Distinct(64 * 300 + 5);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(original.data()), static_cast<std::streamsize>(original.size()));
    }
    engine::ConsoleCapture console;
    Encrypt::encode_file(path);
    std::vector<uint8_t> expected = original;
    Encrypt::database_encode(expected, "");
    EXPECT_EQ(ReadFile(path), expected);

    Encrypt::decode_file(path);
    EXPECT_EQ(ReadFile(path), original);

    // The messages are copied before the call on the missing path, so they cover one encode, which
    // logs path and time, and one decode, which logs only its time.
    const std::vector<engine::ConsoleEntry> lines = console.Entries();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].message, "===========" + path);
    const std::string encodePrefix = "=========encode==========cost time:";
    const std::string decodePrefix = "==============decode=====cost time:";
    EXPECT_EQ(lines[1].message.rfind(encodePrefix, 0), 0u) << lines[1].message;
    EXPECT_EQ(lines[2].message.rfind(decodePrefix, 0), 0u) << lines[2].message;
    const std::string ms = lines[2].message.substr(decodePrefix.size());
    EXPECT_FALSE(ms.empty());
    EXPECT_TRUE(std::all_of(ms.begin(), ms.end(), [](char c) { return c >= '0' && c <= '9'; })) << ms;

    EXPECT_THROW(Encrypt::decode_file((dir.Path() / "missing").string()), Qy::IOException);
}

// Both bounds count as inside the range, and -1 gives 10, not the nearer 0.
TEST(Encrypt, ClampGivesMaxOnEitherSideOfTheRange) {
    const struct {
        int32_t v, min, max, result;
    } cases[] = {{5, 0, 10, 5}, {0, 0, 10, 0}, {10, 0, 10, 10}, {11, 0, 10, 10}, {-1, 0, 10, 10}};
    for (const auto& c : cases) EXPECT_EQ(Encrypt::Clamp(c.v, c.min, c.max), c.result) << c.v;
}

}  // namespace
