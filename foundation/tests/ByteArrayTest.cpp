/*
 * Exercises ByteArray, a growable buffer with one position for reading and writing, and a Length
 * kept apart from the size of its backing array. Writes move the position forward, so the tests
 * rewind with SetPosition(0) before reading back. Later groups cover writes whose source is the
 * buffer itself, UTF-8 checks, zlib and gzip compression, and the shared pool that Dispose and
 * Recycle feed and GetByteArray draws from. Expected bytes are mostly given as hex text, which
 * makes a failure readable.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/testing/Harness.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/Tools/ByteArray.h"

namespace {

using Assets::Plugins::Scripts::Comlib::GLog;
using Assets::Plugins::Scripts::Comlib::Tools::ByteArray;
using Assets::Plugins::Scripts::Comlib::Tools::ByteArrayPtr;

std::string Hex(const uint8_t* p, size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) {
        // Room for the longest piece: a space, two hex digits and the terminating NUL.
        char two[4];
        std::snprintf(two, sizeof two, i ? " %02X" : "%02X", p[i]);
        text += two;
    }
    return text;
}

std::string Hex(const std::vector<uint8_t>& bytes) { return Hex(bytes.data(), bytes.size()); }

// The valid content: the first Length bytes of the backing array.
std::string Content(const ByteArray& ba) { return Hex(ba.Buffer().data(), static_cast<size_t>(ba.Length())); }

// Takes int so that tests can list values such as 0xFF without casts; each is narrowed to a byte
// while the vector is filled.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    return std::vector<uint8_t>(values.begin(), values.end());
}

std::vector<uint8_t> Patterned(size_t n) {
    std::vector<uint8_t> bytes(n);
    // i * 7 alone repeats after 256 bytes; adding i / 251 shifts the pattern, so byte 0 is 0 but
    // byte 256 is 1. Data moved by a whole block is then noticed.
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

// A buffer whose content is the given bytes, at position 0.
ByteArray Holding(std::vector<uint8_t> bytes) {
    ByteArray ba;
    ba.ResetBuffer(std::move(bytes));
    return ba;
}

TEST(ByteArray, HeartbeatLayoutIsBigEndian) {
    ByteArray ba;
    ba.WriteInt32(1);
    ba.WriteByte(255);
    EXPECT_EQ(Content(ba), "00 00 00 01 FF");
    EXPECT_EQ(ba.Length(), 5);
    EXPECT_EQ(ba.Position(), 5);
    // The array starts at 4,096 bytes although only five are content, so Buffer().size() must not
    // be taken for the message length.
    EXPECT_EQ(ba.Buffer().size(), 4096u);
}

// One row of the table: how to write, the exact bytes expected, and how to read them back.
// readBack may be null, which leaves out the reading half.
struct FixedCase {
    const char* name;
    std::function<void(ByteArray&)> write;
    const char* bytes;
    std::function<void(ByteArray&)> readBack;
};

TEST(ByteArray, FixedWidthWritesAndReads) {
    const FixedCase cases[] = {
        {"bool", [](ByteArray& b) { b.WriteBoolean(true), b.WriteBoolean(false); }, "01 00",
         [](ByteArray& b) {
             EXPECT_TRUE(b.ReadBoolean());
             EXPECT_FALSE(b.ReadBoolean());
         }},
        {"byte", [](ByteArray& b) { b.WriteByte(0xAB); }, "AB", [](ByteArray& b) { EXPECT_EQ(b.ReadByte(), 0xAB); }},
        {"short keeps the low 16 bits", [](ByteArray& b) { b.WriteShort(0x12345678); }, "56 78",
         [](ByteArray& b) { EXPECT_EQ(b.ReadShort(), 0x5678); }},
        {"negative short", [](ByteArray& b) { b.WriteShort(-2); }, "FF FE",
         [](ByteArray& b) { EXPECT_EQ(b.ReadUnsignedShort(), 65534); }},
        {"int", [](ByteArray& b) { b.WriteInt(-2); }, "FF FF FF FE", [](ByteArray& b) { EXPECT_EQ(b.ReadInt(), -2); }},
        {"unsigned int", [](ByteArray& b) { b.WriteUnsignedInt(0xDEADBEEF); }, "DE AD BE EF",
         [](ByteArray& b) { EXPECT_EQ(b.ReadUnsignedInt(), 0xDEADBEEFu); }},
        {"unsigned reads of a signed write", [](ByteArray& b) { b.WriteInt32(-1); }, "FF FF FF FF",
         [](ByteArray& b) {
             // The four FF bytes are read as one, one and two bytes, which uses up exactly what
             // the signed write produced.
             EXPECT_EQ(b.ReadUnsignedByte(), 255);
             EXPECT_EQ(b.ReadByte(), 255);
             EXPECT_EQ(b.ReadUnsignedShort(), 65535);
         }},
        {"float", [](ByteArray& b) { b.WriteFloat(1.5f); }, "3F C0 00 00",
         [](ByteArray& b) { EXPECT_EQ(b.ReadFloat(), 1.5f); }},
        {"double", [](ByteArray& b) { b.WriteDouble(-2.5); }, "C0 04 00 00 00 00 00 00", nullptr},
    };
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ByteArray ba;
        c.write(ba);
        EXPECT_EQ(Content(ba), c.bytes);
        // An empty std::function tests false; this is the double row, whose bytes ReadDouble does
        // not understand.
        if (!c.readBack) continue;
        ba.SetPosition(0);
        c.readBack(ba);
        EXPECT_EQ(ba.Position(), ba.Length());
        // The position now equals Length, so one more read must fail although the backing array
        // goes on.
        EXPECT_THROW(ba.ReadByte(), Qy::EndOfStreamException);
    }
}

TEST(ByteArray, WriteDoubleIsNotReadBackByReadDouble) {
    // Peers decode the IEEE form themselves; ReadDouble reads the variable-length form.
    ByteArray ba;
    ba.WriteDouble(1.0);  // 3F F0 ...: count 0x3F, sign 0xF0, then only six of 63 digits
    ba.SetPosition(0);
    EXPECT_THROW(ba.ReadDouble(true), Qy::EndOfStreamException);
}

struct VarCase {
    int64_t value;
    const char* bytes;
    const char* decimal;
    const char* doubleText;
    double asDouble;
};

// The form is a count byte, a sign byte that is 1 for negative, then the magnitude in base 256
// with the lowest digit first. 300 is 02 00 2C 01: two digits, positive, 44 + 1 * 256. Zero is the
// odd one: no digits, yet a sign byte of 1.
TEST(ByteArray, VariableLengthIntegers) {
    const VarCase cases[] = {
        {0, "00 01", "0", "0", 0.0},
        {1, "01 00 01", "1", "1", 1.0},
        {300, "02 00 2C 01", "300", "300", 300.0},
        {-256, "02 01 00 01", "-256", "-256", -256.0},
        {-1, "01 01 01", "-1", "-1", -1.0},
        {INT64_MAX, "08 00 FF FF FF FF FF FF FF 7F", "9223372036854775807", "9.223372036854776E+18",
         9223372036854775807.0},
        {INT64_MIN, "08 01 00 00 00 00 00 00 00 80", "-9223372036854775808", "-9.223372036854776E+18",
         -9223372036854775808.0},
    };
    for (const VarCase& c : cases) {
        SCOPED_TRACE(c.decimal);
        ByteArray ba;
        ba.WriteLong(c.value);
        EXPECT_EQ(Content(ba), c.bytes);
        ByteArray viaInt64;
        // WriteInt64 must give the same bytes as WriteLong, so a reader need not know which one
        // was used.
        viaInt64.WriteInt64(c.value);
        EXPECT_EQ(Content(viaInt64), c.bytes);

        // Each reader consumes the number to its end, so the position goes back to 0 before the
        // next one. ReadInt64 and ReadDouble64 return text, the other two return numbers.
        ba.SetPosition(0);
        EXPECT_EQ(ba.ReadLong(true), c.value);
        EXPECT_EQ(ba.Position(), ba.Length());
        ba.SetPosition(0);
        EXPECT_EQ(ba.ReadInt64(true), c.decimal);
        ba.SetPosition(0);
        EXPECT_EQ(ba.ReadDouble64(true), c.doubleText);
        ba.SetPosition(0);
        EXPECT_EQ(ba.ReadDouble(true), c.asDouble);
    }
}

TEST(ByteArray, VariableLengthReadsOfForeignForms) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // True reads the digit count from one byte, false from four bytes with the lowest first.
        bool notLarge;
        int64_t value;
    };
    const Case cases[] = {
        {"4-byte little-endian count", Bytes({0x02, 0, 0, 0, 0x00, 0x2C, 0x01}), false, 300},
        {"4-byte count, negative", Bytes({0x01, 0, 0, 0, 0x01, 0x05}), false, -5},
        {"negative 4-byte count reads no digits", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x00}), false, 0},
        {"only sign byte 1 is negative", Bytes({0x01, 0x02, 0x05}), true, 5},
        // A ninth digit lies beyond 64 bits and counts as the most negative value; the sum wraps.
        {"term beyond 64 bits", Bytes({0x09, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x01}), true, INT64_MIN + 1},
        {"zero digits beyond 64 bits add nothing", Bytes({0x09, 0x00, 0x07, 0, 0, 0, 0, 0, 0, 0, 0}), true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteArray ba = Holding(c.bytes);
        EXPECT_EQ(ba.ReadLong(c.notLarge), c.value);
        EXPECT_EQ(ba.Position(), ba.Length());
    }
    ByteArray doubles = Holding(Bytes({0x09, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x01}));
    // The ninth digit weighs 256^8, which is 2^64. A double can hold that, so the sum does not
    // wrap as it does for ReadLong on the same bytes.
    EXPECT_EQ(doubles.ReadDouble(true), 1.0 + 18446744073709551616.0);
}

TEST(ByteArray, TruncatedVariableLengthFailsWithoutMoving) {
    const struct {
        std::vector<uint8_t> bytes;
        bool notLarge;
    } cases[] = {
        {Bytes({0x03, 0x00, 0x01}), true},  // digits cut
        {Bytes({0x01}), true},              // sign byte missing
        {Bytes({0x02, 0, 0, 0}), false},    // 4-byte count without its sign
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.bytes));
        ByteArray ba = Holding(c.bytes);
        EXPECT_THROW(ba.ReadLong(c.notLarge), Qy::EndOfStreamException);
        // The second read starts from the same place only because the failed ReadLong left the
        // position at 0.
        EXPECT_THROW(ba.ReadDouble(c.notLarge), Qy::EndOfStreamException);
        EXPECT_EQ(ba.Position(), 0);
    }
}

TEST(ByteArray, GrowthDoublesCapacityAndKeepsContent) {
    ByteArray ba;
    const std::vector<uint8_t> payload = Patterned(10'000);
    ba.WriteBytes(payload);
    // 10,000 bytes do not fit in 4,096 or 8,192, so the capacity doubles twice.
    EXPECT_EQ(ba.Buffer().size(), 16'384u);
    EXPECT_EQ(ba.Length(), 10'000);
    EXPECT_EQ(ba.Position(), 10'000);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), ba.Buffer().begin()));
}

TEST(ByteArray, GrowthKeepsThePositionOfAHeaderWrite) {
    // A script reserves a header, fills the body to the capacity, then goes back to write the header.
    ByteArray ba;
    ba.WriteInt(0);
    // With the 4 header bytes this makes 4,096, exactly the capacity.
    ba.WriteBytes(std::vector<uint8_t>(4092, 0xEE));
    ba.SetPosition(0);
    ba.WriteInt(0x01020304);
    // Rewriting the header still doubles the array, even though its four bytes lie inside it:
    // Length would go from 4,096 to 4,100, past the old capacity.
    EXPECT_EQ(ba.Buffer().size(), 8192u);
    EXPECT_EQ(ba.Position(), 4);
    EXPECT_EQ(Hex(ba.Buffer().data(), 5), "01 02 03 04 EE");
    // The last body byte of the old array must have been carried over into the new one.
    EXPECT_EQ(ba.Buffer()[4095], 0xEE);
    // Length grows by every write's size, wherever it lands.
    EXPECT_EQ(ba.Length(), 4100);
}

TEST(ByteArray, WriteAtAPositionPastTheCapacityGrowsToReachIt) {
    ByteArray ba;
    // Moving the position past the capacity is allowed and allocates nothing that the test relies
    // on; the write that follows has to make the room.
    ba.SetPosition(5000);
    ba.WriteByte(9);
    EXPECT_EQ(ba.Buffer().size(), 8192u);
    EXPECT_EQ(ba.Buffer()[5000], 9);
    EXPECT_EQ(ba.Position(), 5001);
    // Length counts the one byte written, not the gap before it, so here it is far smaller than
    // the position.
    EXPECT_EQ(ba.Length(), 1);
    EXPECT_THROW(ba.SetPosition(-1), Qy::ArgumentOutOfRangeException);
}

TEST(ByteArray, WritesOfItsOwnBytesSurviveGrowth) {
    ByteArray ba;
    ba.WriteInt(0x01020304);
    ba.WriteBytes(ba.Buffer());  // the whole backing array, which growing replaces
    // 4 + 4,096 bytes need 4,100, so the array doubles while its old storage is still the source
    // of the copy.
    EXPECT_EQ(ba.Buffer().size(), 8192u);
    EXPECT_EQ(ba.Length(), 4100);
    EXPECT_EQ(Hex(ba.Buffer().data(), 8), "01 02 03 04 01 02 03 04");

    for (bool counted : {true, false}) {
        ByteArray text;
        text.WriteUtfBytes(std::string(4000, 'q'));
        // A view straight into the backing array. 4,000 + 200 bytes exceed 4,096, so the write
        // replaces the storage this view points to.
        const std::string_view own(reinterpret_cast<const char*>(text.Buffer().data()), 200);
        counted ? text.WriteUtf(own) : text.WriteUtfBytes(own);
        EXPECT_EQ(text.Buffer().size(), 8192u);
        text.SetPosition(4000);
        // The counted form reads its own length first; the plain one has to be told 200.
        EXPECT_EQ(counted ? text.ReadUtf() : text.ReadUtfBytes(200), std::string(200, 'q'));
    }
}

// Writes whose source is the buffer's own bytes, against the same write of a copy taken first.
TEST(ByteArray, WritesOfItsOwnBytesActAsIfCopiedFirst) {
    using Source = const std::vector<uint8_t>&;
    // Shows a range of the bytes as text without copying, so the text writers too receive a source
    // that overlaps their target.
    auto text = [](Source bytes, int32_t offset, int32_t count) {
        return std::string_view(reinterpret_cast<const char*>(bytes.data()) + offset, static_cast<size_t>(count));
    };
    const struct {
        const char* name;
        // Common signature so that one loop can drive the writers: target, source bytes, offset
        // and count. The whole-array writer ignores the last two.
        std::function<void(ByteArray&, Source, int32_t, int32_t)> write;
    } writers[] = {
        {"WriteBytes(all)", [](ByteArray& ba, Source bytes, int32_t, int32_t) { ba.WriteBytes(bytes); }},
        {"WriteBytes(range)", [](ByteArray& ba, Source bytes, int32_t at, int32_t n) { ba.WriteBytes(bytes, at, n); }},
        {"WriteUtf", [&](ByteArray& ba, Source bytes, int32_t at, int32_t n) { ba.WriteUtf(text(bytes, at, n)); }},
        {"WriteUtfBytes",
         [&](ByteArray& ba, Source bytes, int32_t at, int32_t n) { ba.WriteUtfBytes(text(bytes, at, n)); }},
        {"WriteMultiByte(utf-8)",
         [&](ByteArray& ba, Source bytes, int32_t at, int32_t n) { ba.WriteMultiByte(text(bytes, at, n), "utf-8"); }},
        {"WriteMultiByte(gbk)",
         [&](ByteArray& ba, Source bytes, int32_t at, int32_t n) { ba.WriteMultiByte(text(bytes, at, n), "gbk"); }},
    };
    // The rows place the source before, across and after the write position, with and without
    // growth. Growth can come from Length, as in 4,050 + 140 = 4,190, or from the position, as in
    // 4,050 + 100 = 4,150 with a Length of only 100; both exceed 4,096.
    const struct {
        const char* name;
        int32_t length, position;  // the state written into
        int32_t offset, count;     // the source: that range of the backing array
        bool grows;                // for the writers of the range
    } cases[] = {
        {"before the position", 300, 200, 0, 100, false},
        {"at the position", 300, 0, 0, 100, false},
        {"over the position", 300, 10, 0, 100, false},
        {"one byte behind the position", 300, 1, 0, 50, false},
        {"just after the position", 300, 0, 1, 100, false},
        {"after the position, overlapping", 300, 0, 10, 100, false},
        {"past Length", 100, 50, 200, 100, false},
        {"the last bytes of the array", 3900, 3800, 3996, 100, false},
        {"before the position, growing", 4000, 4000, 0, 200, true},
        {"over the position, growing", 4050, 4000, 3950, 140, true},
        {"after the position, growing", 4096, 3990, 3995, 101, true},
        {"past Length, growing", 100, 4050, 3000, 100, true},
        {"the end of the array, growing", 4096, 4096, 3996, 100, true},
    };
    // Text-safe content: the text writers then take their fast paths.
    std::vector<uint8_t> fill(ByteArray::kInitialCapacity);
    // The remainder is taken before the addition, so values run from 33 to 126. These are
    // printable ASCII, which has the same bytes in UTF-8 and GBK.
    for (size_t i = 0; i < fill.size(); ++i) fill[i] = static_cast<uint8_t>('!' + i * 7 % 94);
    // The order matters: the full fill puts known bytes in the whole array, Clear sets Length to 0
    // but leaves them, and the shorter write then sets the wanted Length. The position is set last
    // because the write moves it.
    auto prepare = [&](ByteArray& ba, int32_t length, int32_t position) {
        ba.ResetBuffer(fill);  // stale bytes past Length too
        ba.Clear();
        ba.WriteBytes(fill, 0, length);
        ba.SetPosition(position);
    };
    for (const auto& writer : writers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(writer.name) + ", source " + c.name);
            ByteArray aliased, model;
            prepare(aliased, c.length, c.position);
            prepare(model, c.length, c.position);
            // Taken before the write, so the model gets the source as it was while the aliased
            // buffer may be overwriting its own.
            const std::vector<uint8_t> copy = aliased.Buffer();
            writer.write(aliased, aliased.Buffer(), c.offset, c.count);
            writer.write(model, copy, c.offset, c.count);
            // The whole-array writer adds 4,096 bytes in each case and so grows regardless of the
            // column. The string_view makes this a comparison of characters, not of pointers.
            if (writer.name != std::string_view("WriteBytes(all)")) {
                EXPECT_EQ(aliased.Buffer().size() > fill.size(), c.grows);
            }
            EXPECT_EQ(aliased.Length(), model.Length());
            EXPECT_EQ(aliased.Position(), model.Position());
            // Compares the complete backing arrays, so a stray write past Length fails as well.
            EXPECT_EQ(aliased.Buffer(), model.Buffer());
        }
    }
}

TEST(ByteArray, ResetBufferAdoptsALargerArray) {
    std::vector<uint8_t> message = Patterned(5000);
    const uint8_t* storage = message.data();
    ByteArray ba;
    ba.WriteInt(7);
    ba.ResetBuffer(std::move(message));
    // The same address shows that the larger vector was taken over by the move and not copied.
    EXPECT_EQ(ba.Buffer().data(), storage);
    EXPECT_EQ(ba.Buffer().size(), 5000u);
    EXPECT_EQ(ba.Length(), 5000);
    EXPECT_EQ(ba.Position(), 0);

    const std::vector<uint8_t> expected = Patterned(5000);
    ba.WriteByte(0x55);
    // Doubling starts from the adopted size, 5,000, and not from the initial capacity. The write
    // at position 0 takes Length to 5,001, which no longer fits.
    EXPECT_EQ(ba.Buffer().size(), 10'000u);
    EXPECT_EQ(ba.Buffer()[0], 0x55);
    // Only byte 0 was overwritten; the rest of the message must come through the growth unchanged.
    EXPECT_TRUE(std::equal(expected.begin() + 1, expected.end(), ba.Buffer().begin() + 1));
    EXPECT_EQ(ba.Length(), 5001);
}

TEST(ByteArray, ResetBufferCopiesWhatFits) {
    ByteArray ba;
    const uint8_t* storage = ba.Buffer().data();
    std::vector<uint8_t> message = Bytes({1, 2, 3});
    ba.ResetBuffer(message);
    // Changing the caller's vector afterwards must not show in the buffer, which holds its own
    // bytes.
    message[0] = 9;
    EXPECT_EQ(ba.Buffer().data(), storage);
    EXPECT_EQ(ba.Buffer().size(), 4096u);
    EXPECT_EQ(Content(ba), "01 02 03");
    EXPECT_EQ(ba.Position(), 0);
    ba.ResetBuffer({});
    EXPECT_EQ(ba.Length(), 0);
}

TEST(ByteArray, ClearKeepsTheBackingArray) {
    ByteArray ba;
    ba.WriteBytes(Patterned(9000));
    const uint8_t* storage = ba.Buffer().data();
    ba.Clear();
    EXPECT_EQ(ba.Length(), 0);
    EXPECT_EQ(ba.Position(), 0);
    // The same address and size after Clear mean that a reused buffer keeps its grown storage and
    // need not allocate again.
    EXPECT_EQ(ba.Buffer().data(), storage);
    EXPECT_EQ(ba.Buffer().size(), 16'384u);
}

TEST(ByteArray, ReadsStopAtLengthNotAtStaleBytes) {
    ByteArray ba;
    ba.WriteUtf("old secret message");
    ba.WriteInt(0x11223344);
    ba.Clear();  // as Dispose leaves a pooled buffer: the old bytes are still in the array
    ba.WriteByte(1);
    ba.SetPosition(0);
    EXPECT_EQ(ba.ReadByte(), 1);
    // Three bytes short: Length is 1, although the array still holds old bytes that could be read
    // as an int.
    EXPECT_THROW(ba.ReadInt(), Qy::EndOfStreamException);
    EXPECT_THROW(ba.ReadUtfBytes(4), Qy::EndOfStreamException);
    EXPECT_EQ(ba.Position(), 1);

    std::vector<uint8_t> into(10, 0xCC);
    // At the end ReadBytes reports 0 instead of throwing, unlike the typed reads above.
    EXPECT_EQ(ba.ReadBytes(into, 0, 10), 0);
    ba.SetPosition(0);
    // Eight bytes are asked for and one is there, so one is stored at offset 2 and the rest of the
    // target keeps its CC filling.
    EXPECT_EQ(ba.ReadBytes(into, 2, 8), 1);
    EXPECT_EQ(Hex(into), "CC CC 01 CC CC CC CC CC CC CC");
    EXPECT_EQ(ba.Position(), 1);
    // A position beyond Length is accepted; reads from there find nothing.
    ba.SetPosition(3);
    EXPECT_EQ(ba.ReadBytes(into, 0, 4), 0);
    EXPECT_THROW(ba.ReadByte(), Qy::EndOfStreamException);
}

TEST(ByteArray, ByteRangesAreChecked) {
    ByteArray ba;
    const std::vector<uint8_t> source = Bytes({1, 2, 3, 4});
    ba.WriteBytes(source, 1, 2);
    // An offset equal to the size is valid when the count is 0, but offset 5 below is refused even
    // for no bytes.
    ba.WriteBytes(source, 4, 0);
    ba.WriteBytes({});
    EXPECT_EQ(Content(ba), "02 03");
    // 3 + 2 reaches 5 in a source of 4 bytes. A range past the end gives ArgumentException, a
    // negative offset or count gives ArgumentOutOfRangeException.
    EXPECT_THROW(ba.WriteBytes(source, 3, 2), Qy::ArgumentException);
    EXPECT_THROW(ba.WriteBytes(source, 5, 0), Qy::ArgumentException);
    EXPECT_THROW(ba.WriteBytes(source, -1, 1), Qy::ArgumentOutOfRangeException);
    std::vector<uint8_t> into(2);
    ba.SetPosition(0);
    EXPECT_THROW(ba.ReadBytes(into, 1, 2), Qy::ArgumentException);
    EXPECT_THROW(ba.ReadBytes(into, 0, -1), Qy::ArgumentOutOfRangeException);
    // The refused calls must have changed neither content nor position.
    EXPECT_EQ(Content(ba), "02 03");
    EXPECT_EQ(ba.Position(), 0);
}

TEST(ByteArray, Utf8StringsWithAndWithoutCount) {
    ByteArray ba;
    ba.WriteUtf("");
    EXPECT_EQ(Content(ba), "00 00");
    ba.SetPosition(0);
    EXPECT_EQ(ba.ReadUtf(), "");
    EXPECT_EQ(ba.Position(), 2);

    ByteArray text;
    text.WriteUtf("中文");
    text.WriteUtfBytes("ab");
    text.WriteUtfBytes("");
    // The leading count is in bytes, not characters: two characters of three bytes each give 00
    // 06. The text written by WriteUtfBytes follows without a count.
    EXPECT_EQ(Content(text), "00 06 E4 B8 AD E6 96 87 61 62");
    text.SetPosition(0);
    EXPECT_EQ(text.ReadUtf(), "中文");
    EXPECT_EQ(text.ReadUtfBytes(2), "ab");
    EXPECT_EQ(text.ReadUtfBytes(0), "");
}

TEST(ByteArray, WritesReplaceInvalidUtf8) {
    // Invalid parts become EF BF BD, the UTF-8 form of U+FFFD, and the count covers the replaced
    // text. In the last row 16 ASCII bytes, 3 for the replacement and 1 for the exclamation mark
    // give 20, or hex 14.
    const struct {
        std::string input;
        const char* bytes;
    } cases[] = {
        {"a\xFF"
         "b",
         "00 05 61 EF BF BD 62"},
        {"\xE4\xB8", "00 03 EF BF BD"},                        // a cut sequence is one character
        {"\xC0\xAF", "00 06 EF BF BD EF BF BD"},               // an overlong lead and its stray byte
        {"\xED\xA0\x80", "00 09 EF BF BD EF BF BD EF BF BD"},  // a surrogate is not UTF-8
        {"0123456789abcdef\x80!", "00 14 30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66 EF BF BD 21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        ByteArray ba;
        ba.WriteUtf(c.input);
        EXPECT_EQ(Content(ba), c.bytes);
        ByteArray raw;
        raw.WriteUtfBytes(c.input);
        // Skips "00 05 ", the six characters that show the count, because the uncounted writer
        // must give the same text bytes without it.
        EXPECT_EQ(Content(raw), std::string(c.bytes).substr(6));
    }
}

TEST(ByteArray, ReadsRejectInvalidUtf8) {
    const std::vector<uint8_t> invalid[] = {
        Bytes({0xC3}),                                               // cut
        Bytes({0x80}),                                               // stray continuation
        Bytes({0xC0, 0xAF}),                                         // overlong
        Bytes({0xED, 0xA0, 0x80}),                                   // surrogate
        Bytes({0xF4, 0x90, 0x80, 0x80}),                             // above U+10FFFF
        Bytes({0xE0, 0x80, 0x80}),                                   // overlong, three bytes
        Bytes({0xF0, 0x8F, 0xBF, 0xBF}),                             // overlong, four bytes
        Bytes({0xE4, 0xB8}),                                         // cut, three bytes
        Bytes({0xC3, 0x41}),                                         // lead without its continuation
        Bytes({0xF5, 0x80, 0x80, 0x80}),                             // no such lead
        Bytes({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0xFF}),  // after a run of ASCII
    };
    for (const std::vector<uint8_t>& bytes : invalid) {
        SCOPED_TRACE(Hex(bytes));
        ByteArray raw = Holding(bytes);
        EXPECT_THROW(raw.ReadUtfBytes(static_cast<int32_t>(bytes.size())), Qy::DecoderFallbackException);
        EXPECT_EQ(raw.Position(), 0);

        ByteArray counted;
        // The count and bytes are written by hand because WriteUtf would replace the invalid
        // sequence before it could be read.
        counted.WriteShort(static_cast<int32_t>(bytes.size()));
        counted.WriteBytes(bytes);
        counted.SetPosition(0);
        EXPECT_THROW(counted.ReadUtf(), Qy::DecoderFallbackException);
    }
    ByteArray cut = Holding(Bytes({'o', 'k', 0xE4, 0xB8}));
    // Needs a try block because the message is checked too: it must name the two bad bytes and the
    // index 2 at which they begin.
    try {
        cut.ReadUtfBytes(4);
        FAIL() << "a cut sequence was decoded";
    } catch (const Qy::DecoderFallbackException& e) {
        EXPECT_EQ(e.Message(), "Unable to translate bytes [E4][B8] at index 2 from specified code page to Unicode.");
    }

    // The edges of each well-formed range read back as they are.
    const std::vector<uint8_t> valid =
        Bytes({0xC2, 0x80, 0xC3, 0xA9, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xED, 0x9F, 0xBF, 0xEE, 0x80,
               0x80, 0xEF, 0xBF, 0xBF, 0xF0, 0x90, 0x80, 0x80, 0xF4, 0x8F, 0xBF, 0xBF, 'z'});
    ByteArray edges = Holding(valid);
    EXPECT_EQ(edges.ReadUtfBytes(static_cast<int32_t>(valid.size())), std::string(valid.begin(), valid.end()));
    ByteArray counted;
    counted.WriteUtf(std::string(valid.begin(), valid.end()));
    // Starts two bytes in, past the count, to show that WriteUtf leaves well-formed sequences
    // alone.
    EXPECT_EQ(Hex(counted.Buffer().data() + 2, valid.size()), Hex(valid));
    counted.SetPosition(0);
    EXPECT_EQ(counted.ReadUtf(), std::string(valid.begin(), valid.end()));
}

TEST(ByteArray, ReadUtfOfANegativeCountFails) {
    // 80 00 is -32,768 as a signed 16-bit count, so the read must fail before it moves past the
    // count.
    ByteArray ba = Holding(Bytes({0x80, 0x00, 'a'}));
    EXPECT_THROW(ba.ReadUtf(), Qy::ArgumentOutOfRangeException);
    EXPECT_EQ(ba.Position(), 0);
    EXPECT_THROW(ba.ReadUtfBytes(-1), Qy::ArgumentOutOfRangeException);
}

TEST(ByteArray, WriteUtfCountLimits) {
    ByteArray ba;
    // One byte more than the largest 16-bit count, 65,535. Nothing may be written on failure, not
    // even the count.
    EXPECT_THROW(ba.WriteUtf(std::string(65'536, 'a')), Qy::ArgumentException);
    EXPECT_EQ(ba.Length(), 0);
    // Two bytes of replacement turn into three: the count is taken after replacing.
    EXPECT_THROW(ba.WriteUtf(std::string(65'534, 'a') + "\xFF"), Qy::ArgumentException);

    ba.WriteUtf(std::string(65'535, 'a'));
    EXPECT_EQ(Hex(ba.Buffer().data(), 3), "FF FF 61");
    // 65,535 bytes of text plus the two count bytes.
    EXPECT_EQ(ba.Length(), 65'537);

    // Counts from 32,768 are written, but the signed count does not read back.
    ByteArray mid;
    // 40,000 does not fit a signed 16-bit number and reads back as -25,536. 32,767 below is the
    // longest text that ReadUtf can return.
    mid.WriteUtf(std::string(40'000, 'b'));
    mid.SetPosition(0);
    EXPECT_THROW(mid.ReadUtf(), Qy::ArgumentOutOfRangeException);
    ByteArray top;
    top.WriteUtf(std::string(32'767, 'c'));
    top.SetPosition(0);
    EXPECT_EQ(top.ReadUtf().size(), 32'767u);
}

TEST(ByteArray, WriteMultiByteInNamedCharacterSets) {
    // "unicode" means UTF-16 with the low byte first and no byte order mark, so "A" is 41 00.
    // Characters that us-ascii lacks become a question mark, and invalid UTF-8 turns into U+FFFD
    // first, seen as FD FF.
    const struct {
        const char* text;
        const char* charSet;
        const char* bytes;
    } cases[] = {
        {"中文", "gb2312", "D6 D0 CE C4"},
        {"中文", "GBK", "D6 D0 CE C4"},
        {"Ab", "unicode", "41 00 62 00"},
        {"中", "utf-16BE", "4E 2D"},
        {"é", "utf-8", "C3 A9"},
        {"aé", "us-ascii", "61 3F"},
        {"\xF0\x9F\x98\x80", "us-ascii", "3F 3F"},  // one '?' per UTF-16 unit
        {"a\xFF", "unicode", "61 00 FD FF"},
        {"", "gbk", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.charSet) + " " + c.text);
        ByteArray ba;
        ba.WriteMultiByte(c.text, c.charSet);
        EXPECT_EQ(Content(ba), c.bytes);
    }
    ByteArray ba;
    try {
        ba.WriteMultiByte("x", "klingon");
        FAIL() << "an unknown character set was accepted";
    } catch (const Qy::ArgumentException& e) {
        // The exception must carry the parameter name "name" and quote the rejected character set,
        // and the buffer must stay empty.
        EXPECT_EQ(e.ParamName(), "name");
        EXPECT_NE(e.Message().find("'klingon'"), std::string::npos);
    }
    EXPECT_EQ(ba.Length(), 0);
}

// ---- compression

std::vector<uint8_t> Gunzip(const std::vector<uint8_t>& gz) {
    // Zeroed because inflateInit2 reads the allocator fields and the input fields; null allocators
    // select zlib's defaults.
    z_stream zs{};
    // Adding 16 to the window bits makes zlib accept a gzip header and trailer only, so plain zlib
    // data would fail here.
    EXPECT_EQ(inflateInit2(&zs, 16 + MAX_WBITS), Z_OK);
    // Z_FINISH expects to finish in one call, so the output has to be large enough up front; one
    // mebibyte covers the 50,000 bytes tested.
    std::vector<uint8_t> out(1 << 20);
    zs.next_in = const_cast<Bytef*>(gz.data());
    zs.avail_in = static_cast<uInt>(gz.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    inflateEnd(&zs);
    return out;
}

TEST(ByteArrayCompression, ZlibRoundTrips) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{4096}, size_t{100'000}}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> data = Patterned(size);
        const std::vector<uint8_t> packed = ByteArray::CompressByte(data);
        // ASSERT rather than EXPECT, since the next check reads two bytes that must exist.
        ASSERT_GE(packed.size(), 2u);
        EXPECT_EQ(Hex(packed.data(), 2), "78 9C");  // zlib header at the default level
        EXPECT_EQ(ByteArray::DeCompressByte(packed), data);
    }
}

TEST(ByteArrayCompression, GzipIsAStandardMember) {
    const std::vector<uint8_t> data = Patterned(50'000);
    const std::vector<uint8_t> gz = ByteArray::CompressGzip(data);
    EXPECT_EQ(Hex(gz.data(), 3), "1F 8B 08");
    EXPECT_EQ(Gunzip(gz), data);
    // The zlib inflater expects a zlib header, not a gzip one.
    EXPECT_THROW(ByteArray::DeCompressByte(gz), Qy::IOException);
}

TEST(ByteArrayCompression, CompressAndUncompressReplaceTheContent) {
    ByteArray ba;
    for (int i = 0; i < 2000; ++i) ba.WriteInt(i % 10);
    // Copied before Compress, which replaces the content; only the first 8,000 bytes count, not
    // the entire backing array.
    const std::vector<uint8_t> original(ba.Buffer().begin(), ba.Buffer().begin() + ba.Length());
    ba.Compress();
    EXPECT_EQ(ba.Position(), 0);
    // The method must give the same bytes as the static function on the same data.
    EXPECT_EQ(Content(ba), Hex(ByteArray::CompressByte(original)));
    ba.Uncompress();
    EXPECT_EQ(ba.Position(), 0);
    EXPECT_EQ(ba.Length(), 8000);
    EXPECT_EQ(ba.ReadInt(), 0);
    EXPECT_EQ(ba.ReadInt(), 1);
    EXPECT_EQ(Content(ba), Hex(original));
}

TEST(ByteArrayCompression, BadStreamsFail) {
    const std::vector<uint8_t> packed = ByteArray::CompressByte(Patterned(20'000));
    std::vector<uint8_t> badHeader = packed;
    badHeader[0] = 0x00;
    std::vector<uint8_t> badBody = packed;
    // Flips bits in the middle of the compressed data and leaves the two header bytes alone, so
    // the failure has to come from decoding.
    for (size_t i = 10; i < 40; ++i) badBody[i] ^= 0x5A;
    std::vector<uint8_t> badChecksum = packed;
    // A zlib stream ends with a checksum of the plain data, so this damage shows only after the
    // data has been unpacked.
    badChecksum.back() ^= 0xFF;
    for (const auto& bad : {badHeader, badBody, badChecksum}) {
        EXPECT_THROW(ByteArray::DeCompressByte(bad), Qy::IOException);
    }
    // A cut stream ends with a failure rather than waiting for more input.
    for (size_t keep : {size_t{0}, size_t{1}, size_t{2}, packed.size() / 2, packed.size() - 1}) {
        SCOPED_TRACE(keep);
        const std::vector<uint8_t> cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(keep));
        // Input that ends too soon has its own exception, while damaged input gives IOException.
        // Keeping 0 bytes counts as cut too, not as empty content.
        EXPECT_THROW(ByteArray::DeCompressByte(cut), Qy::EndOfStreamException);
    }
    ByteArray ba = Holding(badBody);
    EXPECT_THROW(ba.Uncompress(), Qy::IOException);
    // A failed Uncompress must leave the packed content in place.
    EXPECT_EQ(ba.Length(), static_cast<int32_t>(badBody.size()));
}

TEST(ByteArrayCompression, BoundedUncompressStopsAtTheBound) {
    // Zeros pack small: a few kilobytes stand for a mebibyte.
    const std::vector<uint8_t> exact = ByteArray::CompressByte(std::vector<uint8_t>(1 << 20, 0));
    // One byte over the bound, next to the stream above that meets it exactly, so the limit is
    // shown to be inclusive.
    const std::vector<uint8_t> over = ByteArray::CompressByte(std::vector<uint8_t>((1 << 20) + 1, 0));
    ByteArray fits = Holding(exact);
    fits.UncompressAtMost(1 << 20);
    EXPECT_EQ(fits.Length(), 1 << 20);
    ByteArray bomb = Holding(over);
    EXPECT_THROW(bomb.UncompressAtMost(1 << 20), Qy::IOException);
    EXPECT_EQ(Content(bomb), Hex(over)) << "the content stays as it was";
    ByteArray bad = Holding({1, 2, 3});
    // Three bytes that form no zlib stream must fail in the bounded version as well.
    EXPECT_THROW(bad.UncompressAtMost(1 << 20), Qy::IOException);
}

// ---- the pool

class ByteArrayPool : public ::testing::Test {
protected:
    void SetUp() override {
        GLog::InitLog();
        // The pool is shared by the whole process, so it is emptied before and after each test;
        // otherwise a test could receive a buffer left by another.
        ByteArray::ClearPool();
    }
    void TearDown() override {
        ByteArray::ClearPool();
        GLog::ReleaseLog();
    }

    // Its console record is what lets the tests look for logged errors.
    engine::testing::Harness h;
};

TEST_F(ByteArrayPool, DisposeThenGetReturnsTheSameEmptyInstance) {
    ByteArrayPtr ba = ByteArray::GetByteArray();
    ba->WriteUtf("hello");
    ba->luaData = Bytes({1, 2});
    ba->Dispose();
    ByteArrayPtr again = ByteArray::GetByteArray();
    // Compares pointers: the very same object comes back, emptied by Dispose.
    EXPECT_EQ(again, ba);
    EXPECT_EQ(again->Length(), 0);
    EXPECT_EQ(again->Position(), 0);
    // The pool held one buffer and it has been handed out, so this call must produce another.
    EXPECT_NE(ByteArray::GetByteArray(), ba);
}

TEST_F(ByteArrayPool, ServesOldestFirstAndHoldsEachInstanceOnce) {
    ByteArrayPtr a = std::make_shared<ByteArray>();
    ByteArrayPtr b = std::make_shared<ByteArray>();
    a->WriteByte(7);  // Recycle hands an instance out as it was
    ByteArray::Recycle(a);
    ByteArray::Recycle(b);
    // a is already waiting, so this call must add nothing; if it did, the third GetByteArray below
    // would hand out a again while it is in use.
    ByteArray::Recycle(a);
    EXPECT_EQ(ByteArray::GetByteArray(), a);
    // The byte written before Recycle is still there. Unlike Dispose, Recycle does not clear, so
    // the next user would see old content.
    EXPECT_EQ(a->Length(), 1);
    EXPECT_EQ(ByteArray::GetByteArray(), b);
    ByteArrayPtr fresh = ByteArray::GetByteArray();
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    EXPECT_EQ(fresh->Buffer().size(), 4096u);
}

TEST_F(ByteArrayPool, RecycleOfNullIsLogged) {
    ByteArray::Recycle(nullptr);
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "byteArray is null"));
    // A null must be logged and not stored, or this call could return it.
    ByteArrayPtr fresh = ByteArray::GetByteArray();
    ASSERT_NE(fresh, nullptr);
}

TEST_F(ByteArrayPool, DisposeOfAnUnsharedBufferFails) {
    ByteArray local;
    local.WriteByte(1);
    // The pool keeps shared pointers, and a local object has none to share, so Dispose has to
    // refuse it.
    EXPECT_THROW(local.Dispose(), Qy::InvalidOperationException);
    // The refusal comes before any clearing, so the byte is still there.
    EXPECT_EQ(local.Length(), 1);
}

TEST_F(ByteArrayPool, ThreadsNeverShareAnInstance) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    // Counted in an atomic and checked once after the joins, so the worker threads share no other
    // test state.
    std::atomic<int> clashes{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &clashes] {
            for (int i = 0; i < kRounds; ++i) {
                ByteArrayPtr ba = ByteArray::GetByteArray();
                // Fresh and disposed buffers are both empty, so any other Length means that
                // someone else is still writing.
                if (ba->Length() != 0) ++clashes;
                ba->WriteInt(t);
                ba->WriteInt(i);
                ba->SetPosition(0);
                // The operands run from left to right, so the first ReadInt yields t and the
                // second i. Another thread writing to the same buffer would change a value or the
                // Length of 8.
                if (ba->ReadInt() != t || ba->ReadInt() != i || ba->Length() != 8) ++clashes;
                // Hands the buffer to the other threads; ba must not be used after this call.
                ba->Dispose();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(clashes.load(), 0);
}

}  // namespace
