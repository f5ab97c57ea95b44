// The packet buffer under a program of operations read from the input. Two buffers run in lockstep:
// every operation goes to both, except that a write whose source lies in the buffer's own bytes reads,
// on the second one, a copy taken first. So the two agree unless a write mishandles its own bytes.
// Reads on arbitrary content succeed within Length or throw the documented exception with the position
// left as it stood; what compresses uncompresses to the same bytes, and arbitrary bytes fail to
// uncompress cleanly.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/StackTrace.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/Tools/ByteArray.h"
#include "fuzz/AllocationLimit.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"

namespace {

using Assets::Plugins::Scripts::Comlib::Tools::ByteArray;

// Keeps a program from doubling the buffer into gigabytes; far above what any finding needs.
constexpr int32_t kMaxLength = 1 << 20;

const char* const kCharSets[] = {"utf-8", "unicode", "utf-16be", "us-ascii", "gbk", "latin1", "shift_jis", "klingon"};

std::vector<uint8_t> ToVector(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

std::string_view AsText(const std::vector<uint8_t>& bytes, size_t offset, size_t length) {
    return {reinterpret_cast<const char*>(bytes.data()) + offset, length};
}

void CheckSame(const ByteArray& a, const ByteArray& b, const char* after) {
    FUZZ_CHECK(a.Length() == b.Length(), after);
    FUZZ_CHECK(a.Position() == b.Position(), after);
    FUZZ_CHECK(a.Buffer() == b.Buffer(), after);
}

// A read that throws must throw the documented kind and leave the position; one that succeeds stays within
// Length. Returns whether it succeeded.
template <class Read>
bool CheckedRead(ByteArray& ba, Read read) {
    const int32_t before = ba.Position();
    try {
        read();
    } catch (const Qy::EndOfStreamException&) {
        FUZZ_CHECK(ba.Position() == before, "a failed read keeps the position");
        return false;
    } catch (const Qy::ArgumentException&) {  // DecoderFallbackException and the range checks
        FUZZ_CHECK(ba.Position() == before, "a failed read keeps the position");
        return false;
    }
    FUZZ_CHECK(ba.Position() >= before, "a read moves forward");
    FUZZ_CHECK(ba.Position() == before || ba.Position() <= ba.Length(), "reads stop at Length");
    return true;
}

// The bytes from `at` to at + n of the content, when they lie within Length.
bool Content(const ByteArray& ba, int64_t at, int64_t n, std::string_view& out) {
    if (n == 0) {
        out = {};
        return true;
    }
    if (at < 0 || n < 0 || at + n > ba.Length()) return false;
    out = AsText(ba.Buffer(), static_cast<size_t>(at), static_cast<size_t>(n));
    return true;
}

// One read of the kind chosen, on one buffer; the outcome as text, so the two buffers can be compared.
std::string ReadOne(ByteArray& ba, uint32_t kind, bool notLarge, int32_t length, std::vector<uint8_t>& into,
                    int32_t offset) {
    const int32_t at = ba.Position();
    std::string value;
    const bool ok = CheckedRead(ba, [&] {
        switch (kind) {
            case 0:
                value = std::to_string(ba.ReadByte());
                break;
            case 1: {
                const uint16_t v = ba.ReadUnsignedShort();
                const auto& b = ba.Buffer();
                FUZZ_CHECK(v == (b[at] << 8 | b[at + 1]), "shorts are big-endian");
                value = std::to_string(v);
                break;
            }
            case 2: {
                const uint32_t v = ba.ReadUnsignedInt();
                const auto& b = ba.Buffer();
                FUZZ_CHECK(v == (uint32_t{b[at]} << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]),
                           "ints are big-endian");
                value = std::to_string(v);
                break;
            }
            case 3:
                value = std::to_string(ba.ReadLong(notLarge));
                break;
            case 4:
                value = ba.ReadInt64(notLarge);
                break;
            case 5:
                value = std::to_string(ba.ReadDouble(notLarge));
                break;
            case 6:
                value = ba.ReadDouble64(notLarge);
                break;
            case 7: {
                value = ba.ReadUtf();
                const auto& b = ba.Buffer();
                const int32_t count = static_cast<int16_t>(b[at] << 8 | b[at + 1]);
                std::string_view stored;
                FUZZ_CHECK(Content(ba, at + 2, count, stored) && stored == value, "ReadUtf returns the counted bytes");
                FUZZ_CHECK(ba.Position() == at + 2 + count, "ReadUtf moves past the counted bytes");
                break;
            }
            case 8: {
                value = ba.ReadUtfBytes(length);
                std::string_view stored;
                FUZZ_CHECK(Content(ba, at, length, stored) && stored == value, "ReadUtfBytes returns the bytes");
                break;
            }
            case 9: {
                const int32_t n = ba.ReadBytes(into, offset, length);
                FUZZ_CHECK(n >= 0 && n <= length && n <= std::max(ba.Length() - at, 0),
                           "ReadBytes counts what it took");
                FUZZ_CHECK(ba.Position() == at + n, "ReadBytes moves past what it took");
                std::string_view stored;
                FUZZ_CHECK(Content(ba, at, n, stored) &&
                               stored == AsText(into, static_cast<size_t>(offset), static_cast<size_t>(n)),
                           "ReadBytes copies the content");
                value = std::string(stored);
                break;
            }
            default:
                value = ba.ReadBoolean() ? "true" : "false";
                break;
        }
    });
    return ok ? value : std::string("\xFF failed");
}

// A write applied to each buffer, skipped when it could grow past kMaxLength; whether both took it.
template <class Write>
bool WriteBoth(ByteArray& a, ByteArray& b, int64_t size, Write write) {
    if (std::max(a.Length(), a.Position()) + size > kMaxLength) return false;
    bool threwA = false, threwB = false;
    try {
        write(a);
    } catch (const Qy::ArgumentException&) {
        threwA = true;
    }
    try {
        write(b);
    } catch (const Qy::ArgumentException&) {
        threwB = true;
    }
    FUZZ_CHECK(threwA == threwB, "both buffers take or refuse the write");
    CheckSame(a, b, "a write leaves both buffers alike");
    return !threwA;
}

// A write whose source is a range of the buffer's own backing array: `a` reads it in place, `b` from a copy.
void AliasedWrite(ByteArray& a, ByteArray& b, FuzzInput& in) {
    const uint32_t kind = in.Below(4);
    const auto capacity = static_cast<uint32_t>(a.Buffer().size());
    const uint32_t offset = in.Below(capacity);
    const uint32_t length = in.Below(capacity - offset + 1);
    const int32_t at = b.Position();
    const std::vector<uint8_t> copy = b.Buffer();
    const bool wrote = WriteBoth(a, b, 3 * int64_t{length} + 2, [&](ByteArray& ba) {
        const std::vector<uint8_t>& source = &ba == &a ? a.Buffer() : copy;
        switch (kind) {
            case 0:
                ba.WriteBytes(source, static_cast<int32_t>(offset), static_cast<int32_t>(length));
                break;
            case 1:
                ba.WriteUtf(AsText(source, offset, std::min<uint32_t>(length, 65535)));
                break;
            case 2:
                ba.WriteUtfBytes(AsText(source, offset, length));
                break;
            default:
                ba.WriteMultiByte(AsText(source, offset, length), "utf-8");
                break;
        }
    });
    if (wrote && kind == 0) {
        // At the position even past Length, which grows by the count only.
        FUZZ_CHECK(AsText(b.Buffer(), static_cast<size_t>(at), length) == AsText(copy, offset, length),
                   "WriteBytes puts its source at the position");
    }
}

void CompressRoundTrip(ByteArray& a, ByteArray& b) {
    const std::vector<uint8_t> content(a.Buffer().begin(), a.Buffer().begin() + a.Length());
    a.Compress();
    b.Compress();
    CheckSame(a, b, "compress");
    a.Uncompress();
    b.Uncompress();
    CheckSame(a, b, "uncompress");
    FUZZ_CHECK(a.Position() == 0 && a.Length() == static_cast<int32_t>(content.size()) &&
                   std::equal(content.begin(), content.end(), a.Buffer().begin()),
               "uncompress(compress(x)) == x");
}

// Uncompressing what is no stream fails with the documented kinds and leaves the buffer as it was.
void UncompressAnything(ByteArray& a, ByteArray& b) {
    const int32_t length = a.Length(), position = a.Position();
    const AllocationLimit limit(AllocationLimit::ForInflating(static_cast<size_t>(a.Length())));
    bool threwA = false, threwB = false;
    try {
        a.Uncompress();
    } catch (const Qy::IOException&) {  // EndOfStreamException too
        threwA = true;
    }
    try {
        b.Uncompress();
    } catch (const Qy::IOException&) {
        threwB = true;
    }
    FUZZ_CHECK(threwA == threwB, "both buffers uncompress alike");
    if (threwA) FUZZ_CHECK(a.Length() == length && a.Position() == position, "a failed uncompress changes nothing");
    CheckSame(a, b, "uncompress of arbitrary content");
}

void StaticCompression(std::span<const uint8_t> raw) {
    const std::vector<uint8_t> bytes = ToVector(raw);
    FUZZ_CHECK(ByteArray::DeCompressByte(ByteArray::CompressByte(bytes)) == bytes,
               "DeCompressByte(CompressByte(x)) == x");
    const std::vector<uint8_t> gzip = ByteArray::CompressGzip(bytes);
    FUZZ_CHECK(gzip.size() >= 18 && gzip[0] == 0x1F && gzip[1] == 0x8B, "CompressGzip makes a gzip member");
    const AllocationLimit limit(AllocationLimit::ForInflating(bytes.size()));
    try {
        ByteArray::DeCompressByte(bytes);
    } catch (const Qy::IOException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Most programs throw; symbolising each exception's native stack would be nine tenths of the time.
    static const bool noStacks =
        (engine::StackTrace::SetProvider([](int32_t) { return std::vector<engine::StackFrame>(); }), true);
    (void)noStacks;
    FuzzInput in(data, size);
    ByteArray a, b;
    for (int step = 0; step < 64 && !in.Empty(); ++step) {
        switch (in.Below(12)) {
            case 0: {  // new content
                const auto bytes = in.Counted();
                a.ResetBuffer(ToVector(bytes));
                b.ResetBuffer(ToVector(bytes));
                CheckSame(a, b, "ResetBuffer");
                break;
            }
            case 1: {  // a position within reach, or a negative one
                const auto reach = static_cast<uint32_t>(std::max(a.Length(), a.Position())) + 64;
                const int32_t value =
                    in.Bool() ? -1 - static_cast<int32_t>(in.Below(1000)) : static_cast<int32_t>(in.Below(reach));
                const int32_t before = a.Position();
                try {
                    a.SetPosition(value);
                    b.SetPosition(value);
                    FUZZ_CHECK(value >= 0 && a.Position() == value, "SetPosition takes what it allows");
                } catch (const Qy::ArgumentOutOfRangeException&) {
                    FUZZ_CHECK(value < 0 && a.Position() == before, "SetPosition refuses negatives only");
                }
                break;
            }
            case 2:
            case 3: {  // a read
                const uint32_t kind = in.Below(11);
                const bool notLarge = in.Bool();
                const int32_t length =
                    in.Bool() ? -static_cast<int32_t>(in.Below(4)) : static_cast<int32_t>(in.Below(300));
                const auto intoSize = in.Below(300);
                const int32_t offset = static_cast<int32_t>(in.Below(intoSize + 4));
                std::vector<uint8_t> intoA(intoSize), intoB(intoSize);
                const std::string readA = ReadOne(a, kind, notLarge, length, intoA, offset);
                const std::string readB = ReadOne(b, kind, notLarge, length, intoB, offset);
                FUZZ_CHECK(readA == readB, "both buffers read alike");
                CheckSame(a, b, "read");
                break;
            }
            case 4: {  // a read from far past Length
                const int32_t position = a.Position();
                const int32_t far = INT32_MAX - static_cast<int32_t>(in.Below(16));
                a.SetPosition(far);
                std::vector<uint8_t> into(8);
                ReadOne(a, in.Below(11), in.Bool(), 4, into, 0);
                FUZZ_CHECK(a.Position() == far, "nothing reads past Length");
                a.SetPosition(position);
                break;
            }
            case 5: {  // a value
                const uint32_t kind = in.Below(6);
                const auto v = in.Take<int64_t>();
                WriteBoth(a, b, 10, [&](ByteArray& ba) {
                    switch (kind) {
                        case 0:
                            ba.WriteByte(static_cast<uint8_t>(v));
                            break;
                        case 1:
                            ba.WriteShort(static_cast<int32_t>(v));
                            break;
                        case 2:
                            ba.WriteInt(static_cast<int32_t>(v));
                            break;
                        case 3:
                            ba.WriteDouble(static_cast<double>(v));
                            break;
                        case 4:
                            ba.WriteLong(v);
                            break;
                        default:
                            ba.WriteBoolean(v & 1);
                            break;
                    }
                });
                break;
            }
            case 6: {  // text or bytes from the input
                const uint32_t kind = in.Below(4);
                const uint32_t charSet = in.Below(std::size(kCharSets));
                const auto bytes = in.Counted();
                const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
                const std::vector<uint8_t> vec = ToVector(bytes);
                // Replacing invalid UTF-8 may triple it; a far character set may double it again.
                WriteBoth(a, b, 6 * static_cast<int64_t>(bytes.size()) + 2, [&](ByteArray& ba) {
                    switch (kind) {
                        case 0:
                            ba.WriteUtf(text);
                            break;
                        case 1:
                            ba.WriteUtfBytes(text);
                            break;
                        case 2:
                            ba.WriteMultiByte(text, kCharSets[charSet]);
                            break;
                        default:
                            ba.WriteBytes(vec);
                            break;
                    }
                });
                break;
            }
            case 7:
            case 8:
                AliasedWrite(a, b, in);
                break;
            case 9:
                if (a.Length() <= (64 << 10)) CompressRoundTrip(a, b);
                break;
            case 10:
                UncompressAnything(a, b);
                break;
            default:
                StaticCompression(in.Counted());
                break;
        }
    }
    CheckSame(a, b, "the end");
    return 0;
}
