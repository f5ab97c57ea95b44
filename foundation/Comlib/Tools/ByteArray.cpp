/*
 * Implements a byte buffer with one cursor, _position, shared by reads and writes, and the text,
 * integer and zlib conversions that work on it. Writers convert their input first, then take space
 * from MakeRoom and fill it; readers check against _bufferLen before moving the cursor, so a read
 * that throws leaves it where it was. Text is UTF-8 in memory: decoding rejects ill-formed bytes,
 * while encoding replaces them with U+FFFD. Compressing or inflating in place swaps the whole
 * content and rewinds. Used objects return to a pool guarded by a mutex, but the buffer itself has
 * no lock, so one object must not be used from two threads at once.
 */
#include "foundation/Comlib/Tools/ByteArray.h"

#include <iconv.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <mutex>

#include "engine/core/Format.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"

namespace Assets::Plugins::Scripts::Comlib::Tools {

namespace {

// ---- UTF-8

// What a lead byte allows: the sequence length and the range of the second byte; false for a byte
// that cannot start a sequence (no overlongs, no surrogates, nothing above U+10FFFF).
inline bool LeadByte(uint8_t b0, size_t& len, uint8_t& lo, uint8_t& hi) {
    // The usual continuation range; the four special leads below narrow it. On a false return len
    // is left unset, so callers must not read it.
    lo = 0x80;
    hi = 0xBF;
    // C0 and C1 are left out because they could only encode values below 0x80, which have a
    // one-byte form.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        // E0 80 80 would be an overlong form of U+0000, so the second byte starts at A0, which
        // gives U+0800.
        if (b0 == 0xE0) lo = 0xA0;
        // ED A0 80 would be U+D800, the first surrogate, so the second byte stops at 9F.
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) lo = 0x90;
        // F4 8F BF BF is U+10FFFF; a second byte of 90 would already give U+110000.
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return false;
    }
    return true;
}

// The length of the well-formed sequence at p (1 to 4), or 0 when none starts there.
inline size_t SequenceLength(const uint8_t* p, size_t n) {
    // n must be at least 1, since the first byte is read without a check.
    if (p[0] < 0x80) return 1;
    size_t len;
    uint8_t lo, hi;
    if (!LeadByte(p[0], len, lo, hi)) return 0;
    // The length test comes first, so p[1] is read only when the whole sequence is present.
    if (n < len || p[1] < lo || p[1] > hi) return 0;
    for (size_t i = 2; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
    }
    return len;
}

// The bytes of an ill-formed sequence that one U+FFFD stands for: the lead byte and the continuation
// bytes that still fitted it (the maximal subpart, as the platform's decoders count).
size_t InvalidRun(const uint8_t* p, size_t n) {
    // Call this only where no well-formed sequence starts. For E2 82 41 the lead wants three
    // bytes, 82 fits and 41 does not, so the run is 2 and the letter A survives. For ED A0 80 the
    // A0 is out of range, so the run is 1 and each of the three bytes gets its own replacement.
    size_t len;
    uint8_t lo, hi;
    if (!LeadByte(p[0], len, lo, hi)) return 1;
    size_t run = 1;
    if (run < n && run < len && p[1] >= lo && p[1] <= hi) {
        ++run;
        while (run < n && run < len && (p[run] & 0xC0) == 0x80) ++run;
    }
    return run;
}

// How many leading bytes are well-formed UTF-8; ASCII runs are checked eight bytes at a time.
size_t ValidPrefix(const uint8_t* p, size_t n) {
    // i stays on a sequence boundary, so the value returned on failure is the index of the first
    // offending sequence, which ReplaceInvalid and ThrowDecoderFallback rely on.
    size_t i = 0;
    while (i < n) {
        const uint8_t b0 = p[i];
        if (b0 < 0x80) {
            for (++i; i + 8 <= n; i += 8) {
                // memcpy lets the word be read at any alignment. A set top bit in any of the eight
                // bytes ends the fast run with i still before that word, and the outer loop then
                // finds the exact byte.
                uint64_t word;
                std::memcpy(&word, p + i, 8);
                if (word & 0x8080808080808080ull) break;
            }
            continue;
        }
        if (b0 < 0xE0) {
            // Below C2 lie the stray continuation bytes 80 to BF as well as C0 and C1; none of
            // them can start a sequence.
            if (b0 < 0xC2 || n - i < 2 || (p[i + 1] & 0xC0) != 0x80) return i;
            i += 2;
        } else if (b0 < 0xF0) {
            if (n - i < 3) return i;
            const uint8_t b1 = p[i + 1];
            if ((b1 & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80) return i;
            if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 > 0x9F)) return i;  // overlong, surrogate
            i += 3;
        } else {
            // Four-byte leads are rare enough to go through the general check, which also turns
            // away F5 to FF.
            const size_t len = SequenceLength(p + i, n - i);
            if (len == 0) return i;
            i += len;
        }
    }
    return n;
}

}  // namespace

bool detail::IsUtf8(const uint8_t* p, size_t n) { return ValidPrefix(p, n) == n; }

namespace {

const uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// s with every ill-formed sequence replaced by U+FFFD, as the writing encoding does.
std::string ReplaceInvalid(std::string_view s) {
    // Alternates between copying a valid stretch and writing one replacement. InvalidRun returns
    // at least 1, so the loop moves forward on each pass.
    const uint8_t* p = Bytes(s);
    const size_t n = s.size();
    std::string out;
    // A replacement takes three bytes and may stand for a single one, so the result can outgrow
    // this reserve; the string then reallocates.
    out.reserve(n + 8);
    size_t i = 0;
    while (i < n) {
        const size_t valid = ValidPrefix(p + i, n - i);
        out.append(s.data() + i, valid);
        i += valid;
        if (i < n) {
            out += "\xEF\xBF\xBD";
            i += InvalidRun(p + i, n - i);
        }
    }
    return out;
}

// Lists the bytes of the bad run in hex: a truncated E2 82 at offset 5 reads "[E2][82] at index
// 5". The index counts from the start of the decoded text, not of the buffer.
[[noreturn, gnu::noinline]] void ThrowDecoderFallback(const uint8_t* p, size_t n, size_t at) {
    std::string bytes;
    const size_t run = InvalidRun(p + at, n - at);
    for (size_t i = 0; i < run; ++i) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "[%02X]", p[at + i]);
        bytes += hex;
    }
    throw Qy::DecoderFallbackException("Unable to translate bytes " + bytes + " at index " + std::to_string(at) +
                                       " from specified code page to Unicode.");
}

// Validates everything before building the string, so a caller gets the full text or an exception,
// never a part.
std::string DecodeStrict(const uint8_t* p, size_t n) {
    const size_t valid = ValidPrefix(p, n);
    if (valid != n) ThrowDecoderFallback(p, n, valid);
    return std::string(reinterpret_cast<const char*>(p), n);
}

// ---- character sets

struct CharSetName {
    std::string_view name;  // the runtime's name, lower case
    const char* iconvName;
};

// Keys must be lower case, because IconvName lowers the request before comparing. The UTF-16 and
// UTF-32 targets spell out their byte order, since iconv may put a byte order mark in front when
// given the plain names.
constexpr CharSetName kCharSets[] = {
    {"utf-8", "UTF-8"},
    {"utf8", "UTF-8"},
    {"unicode", "UTF-16LE"},
    {"utf-16", "UTF-16LE"},
    {"utf-16le", "UTF-16LE"},
    {"ucs-2", "UTF-16LE"},
    {"unicodefffe", "UTF-16BE"},
    {"utf-16be", "UTF-16BE"},
    {"utf-32", "UTF-32LE"},
    {"utf-32le", "UTF-32LE"},
    {"utf-32be", "UTF-32BE"},
    {"us-ascii", "ASCII"},
    {"ascii", "ASCII"},
    // The runtime's "gb2312" is code page 936, which is GBK.
    {"gb2312", "CP936"},
    {"gbk", "CP936"},
    {"cp936", "CP936"},
    {"gb18030", "GB18030"},
    {"big5", "BIG5"},
    {"shift_jis", "CP932"},
    {"sjis", "CP932"},
    {"euc-jp", "EUC-JP"},
    {"euc-kr", "EUC-KR"},
    {"ks_c_5601-1987", "CP949"},
    {"iso-8859-1", "ISO-8859-1"},
    {"latin1", "ISO-8859-1"},
    {"windows-1252", "CP1252"},
    {"koi8-r", "KOI8-R"},
    {"windows-1251", "CP1251"},
};

// Returns nullptr for an unknown name and leaves the error to the caller. Only A to Z are lowered,
// so the result does not depend on the locale.
const char* IconvName(std::string_view charSet) {
    std::string lower(charSet);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    for (const CharSetName& entry : kCharSets) {
        if (entry.name == lower) return entry.iconvName;
    }
    return nullptr;
}

// Owns one conversion descriptor from UTF-8 to the given target. Copying is deleted because two
// owners would close the same descriptor.
class Iconv {
public:
    explicit Iconv(const char* to) : _cd(iconv_open(to, "UTF-8")) {
        // iconv_open signals failure with -1 cast to its handle type, not with null.
        if (_cd == reinterpret_cast<iconv_t>(-1)) {
            throw Qy::ArgumentException(std::string("'") + to + "' is not a supported encoding name.", "name");
        }
    }
    ~Iconv() { iconv_close(_cd); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts valid UTF-8; a character the target lacks becomes '?' (two for one outside the BMP,
    // as the runtime replaces each UTF-16 unit).
    void Convert(std::string_view in, std::string& out) {
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        while (srcLeft > 0) {
            if (!Step(src, srcLeft, out)) {
                // Step has left src on the character that failed. Its length says how much to
                // skip; the fallback of 1 keeps the loop moving if no sequence is recognised
                // there.
                const size_t len = SequenceLength(reinterpret_cast<const uint8_t*>(src), srcLeft);
                const size_t skip = len == 0 ? 1 : len;
                src += skip;
                srcLeft -= skip;
                // Puts the descriptor back in its initial state before the replacement is
                // converted.
                iconv(_cd, nullptr, nullptr, nullptr, nullptr);
                // Converting € to ISO-8859-1 gives one '?', while an emoji, four bytes in UTF-8,
                // gives two. The mark goes through Step as well, so it comes out in the target's
                // encoding.
                std::string_view question = skip == 4 ? "??" : "?";
                char* q = const_cast<char*>(question.data());
                size_t qLeft = question.size();
                Step(q, qLeft, out);
            }
        }
        char* none = nullptr;
        size_t zero = 0;
        Step(none, zero, out);  // flush a stateful encoding's shift sequence
    }

private:
    // false when the next input character cannot be converted.
    bool Step(char*& src, size_t& srcLeft, std::string& out) {
        // Each pass converts as much as fits in chunk. iconv advances src and srcLeft itself, so
        // after E2BIG the next pass resumes where the output ran out.
        for (;;) {
            char chunk[256];
            char* dst = chunk;
            size_t dstLeft = sizeof chunk;
            // A null src asks iconv to write out any pending shift sequence instead of converting
            // input.
            const size_t r =
                src ? iconv(_cd, &src, &srcLeft, &dst, &dstLeft) : iconv(_cd, nullptr, nullptr, &dst, &dstLeft);
            // Appended before the result is examined, because iconv may have converted several
            // characters before it stopped at one it could not.
            out.append(chunk, sizeof chunk - dstLeft);
            if (r != static_cast<size_t>(-1)) return true;
            if (errno == E2BIG) continue;
            return false;
        }
    }

    iconv_t _cd;
};

// ---- zlib

z_stream NewStream(const uint8_t* input, size_t size) {
    // zlib counts its input in a uInt, so a larger size would be cut short by the cast below.
    if (size > std::numeric_limits<uInt>::max()) throw Qy::ArgumentException("The input is too large.", "bytes");
    // Zeroed allocator fields tell zlib to use its default allocation functions. The stream only
    // borrows input, which must outlive it.
    z_stream zs{};
    zs.next_in = const_cast<Bytef*>(input);
    zs.avail_in = static_cast<uInt>(size);
    return zs;
}

// windowBits picks the wrapper: MAX_WBITS gives a zlib header and trailer, and 16 more gives gzip
// ones.
std::vector<uint8_t> Deflate(const uint8_t* input, size_t size, int windowBits) {
    z_stream zs = NewStream(input, size);
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw Qy::IOException("Could not start the deflater.");
    }
    // deflateBound gives the worst-case size for this stream, so a single Z_FINISH call can
    // complete; the vector is trimmed to the real length afterwards.
    std::vector<uint8_t> out(deflateBound(&zs, zs.avail_in));
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const int ret = deflate(&zs, Z_FINISH);
    // Read before deflateEnd, which releases the stream's state.
    const size_t written = zs.total_out;
    deflateEnd(&zs);
    if (ret != Z_STREAM_END) throw Qy::IOException("The deflater failed.");
    out.resize(written);
    return out;
}

// All the input is given at once, so an inflater that wants more has met the end of a truncated stream.
// More than maxBytes of output fails as soon as it is seen, so a small bomb never fills memory.
std::vector<uint8_t> Inflate(const uint8_t* input, size_t size, size_t maxBytes = INT32_MAX) {
    // Expects a zlib header, so it reads what CompressByte makes but not what CompressGzip makes.
    // Empty input ends as a truncated stream. Bytes after the end of the stream are ignored.
    z_stream zs = NewStream(input, size);
    if (inflateInit(&zs) != Z_OK) throw Qy::IOException("Could not start the inflater.");
    std::vector<uint8_t> out;
    int ret;
    do {
        constexpr size_t kChunk = 4096;
        const size_t had = out.size();
        // Lengths are kept in int32_t elsewhere in the class, so output stops short of INT32_MAX
        // even when maxBytes is larger.
        if (had + kChunk > static_cast<size_t>(INT32_MAX)) {
            inflateEnd(&zs);
            throw Qy::IOException("Stream was too long.");
        }
        out.resize(had + kChunk);
        zs.next_out = out.data() + had;
        zs.avail_out = kChunk;
        ret = inflate(&zs, Z_NO_FLUSH);
        // Drops the unused tail of the chunk. For 5000 bytes of output the first pass fills 4096
        // and the second leaves avail_out at 3192, so out ends at 5000.
        out.resize(had + kChunk - zs.avail_out);
        // Checked after each chunk, so at most 4096 bytes beyond the limit are ever held.
        if (out.size() > maxBytes) {
            inflateEnd(&zs);
            throw Qy::IOException("The inflated stream is longer than " + std::to_string(maxBytes) + " bytes.");
        }
        // With input used up and output room to spare, zlib has nothing left to give. If avail_out
        // is 0 it may still hold output, so the loop goes round again.
        if (ret == Z_BUF_ERROR || (ret == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)) {
            inflateEnd(&zs);
            throw Qy::EndOfStreamException("Unexpected end of the compressed stream.");
        }
        if (ret != Z_OK && ret != Z_STREAM_END) {
            // The text is copied before inflateEnd, while the stream is still in use. A stream
            // that asks for a preset dictionary also ends up here.
            const std::string why = zs.msg ? zs.msg : "error " + std::to_string(ret);
            inflateEnd(&zs);
            throw Qy::IOException("Corrupt compressed stream: " + why + ".");
        }
    } while (ret != Z_STREAM_END);
    inflateEnd(&zs);
    return out;
}

// ---- pool

struct Pool {
    std::mutex mutex;
    std::deque<ByteArrayPtr> spares;
};

// Built on first use, which the language makes thread-safe.
Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

// _capacity mirrors _buffer.size(). The buffer must never be empty, because Grow finds its new
// size by doubling the old one.
ByteArray::ByteArray() : _buffer(kInitialCapacity), _capacity(kInitialCapacity) {}

// Takes the spare that has waited longest, or makes a new object when there is none.
ByteArrayPtr ByteArray::GetByteArray() {
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        if (pool.spares.empty()) return std::make_shared<ByteArray>();
        ByteArrayPtr ba = std::move(pool.spares.front());
        pool.spares.pop_front();
        if (ba) return ba;
    }
    GLog::Error("byteArrays is null", true);
    return std::make_shared<ByteArray>();
}

// Does not clear the content; Dispose does that first, so a direct caller has to do it.
void ByteArray::Recycle(const ByteArrayPtr& ba) {
    if (!ba) {
        GLog::Error("byteArray is null", true);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    // The search keeps an object recycled twice from sitting in the pool twice, which would hand
    // it to two users at once. Its cost grows with the number of spares.
    if (std::find(pool.spares.begin(), pool.spares.end(), ba) == pool.spares.end()) pool.spares.push_back(ba);
}

void ByteArray::ClearPool() {
    // Declared outside the locked block so that the buffers are freed after the mutex is released.
    std::deque<ByteArrayPtr> dropped;
    {
        std::lock_guard lock(ThePool().mutex);
        dropped.swap(ThePool().spares);
    }
}

// Needs a shared owner, because the pool stores a ByteArrayPtr to this very object. Callers should
// drop their own pointer afterwards: GetByteArray may hand the same object to someone else.
void ByteArray::Dispose() {
    ByteArrayPtr self = weak_from_this().lock();
    if (!self) throw Qy::InvalidOperationException("Only a ByteArray held by a ByteArrayPtr can be recycled.");
    Clear();
    Recycle(self);
}

// Keeps the allocation, so a pooled object retains the size it has grown to.
void ByteArray::Clear() {
    _bufferLen = 0;
    _position = 0;
}

// A position past _bufferLen is accepted: ReadBytes then returns 0, and the other reads here
// throw.
void ByteArray::SetPosition(int32_t value) {
    if (value < 0) throw Qy::ArgumentOutOfRangeException("value", "Non-negative number required.");
    _position = value;
}

void ByteArray::ResetBuffer(std::vector<uint8_t> bytes) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw Qy::ArgumentException("Stream was too long.", "bytes");
    const auto count = static_cast<int32_t>(bytes.size());
    // The old array is kept when the content fits, so it never shrinks here. Bytes beyond the new
    // _bufferLen are left as they were and do not count as content.
    if (bytes.size() <= _buffer.size()) {
        if (count > 0) std::memcpy(_buffer.data(), bytes.data(), bytes.size());
    } else {
        _buffer = std::move(bytes);  // adopted: the received message is usually larger than the capacity
        _capacity = count;
    }
    _bufferLen = count;
    _position = 0;
}

// The position stays where it stood: a script may be filling in a header at an earlier position.
void ByteArray::Grow(int32_t size) {
    // Room is counted from the later of content end and cursor, even for a write further back.
    // With an array of 1024, content and cursor at 1000 and size 3000, need is 4000 and the
    // capacity goes 1024, 2048, 4096.
    const int64_t need = static_cast<int64_t>(std::max(_bufferLen, _position)) + size;
    if (need > INT32_MAX) throw Qy::IOException("Stream was too long.");
    int64_t capacity = static_cast<int64_t>(_buffer.size());
    while (capacity < need) capacity *= 2;
    // Doubling can pass INT32_MAX, so the result is capped; need has already been checked against
    // the same limit.
    std::vector<uint8_t> grown(static_cast<size_t>(std::min<int64_t>(capacity, INT32_MAX)));
    std::memcpy(grown.data(), _buffer.data(), static_cast<size_t>(_bufferLen));
    _buffer.swap(grown);
    _capacity = static_cast<int32_t>(_buffer.size());
}

void ByteArray::ThrowEndOfStream() { throw Qy::EndOfStreamException(); }

void ByteArray::WriteRaw(const void* data, size_t size) {
    // An empty vector may have a null data pointer, which memmove must not be given.
    if (size == 0) return;
    if (size > static_cast<size_t>(INT32_MAX)) throw Qy::IOException("Stream was too long.");
    std::vector<uint8_t> own;
    if (!Fits(static_cast<int32_t>(size)) && InBuffer(data)) {
        // Growing frees the array the bytes come from (WriteBytes(Buffer()), for one).
        own.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        data = own.data();
    }
    // memmove: the bytes may be the backing array's own, overlapping where they go.
    std::memmove(MakeRoom(static_cast<int32_t>(size)), data, size);
}

// ---- variable-length integers

// The count and sign of the form at the position, and its digits; the position moves past them all.
const uint8_t* ByteArray::TakeVarDigits(bool notLarge, int32_t& count, bool& negative) {
    // The short form has a count byte and a sign byte; the long form has a four-byte count, least
    // significant byte first, and then the sign. 02 01 2C 01 and 02 00 00 00 01 2C 01 both stand
    // for -300.
    const int32_t headSize = notLarge ? 2 : 5;
    if (static_cast<int64_t>(_position) + headSize > _bufferLen) ThrowEndOfStream();
    const uint8_t* at = _buffer.data() + _position;
    count = notLarge ? at[0] : static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 | uint32_t{at[3]} << 24);
    // The sum is made in 64 bits, so a huge count cannot wrap past the check. A negative count is
    // treated as no digits, and the readers then return zero.
    if (static_cast<int64_t>(_position) + headSize + std::max(count, 0) > _bufferLen) ThrowEndOfStream();
    negative = at[headSize - 1] == 1;
    _position += headSize + std::max(count, 0);
    return at + headSize;
}

int64_t ByteArray::ReadLong(bool notLarge) {
    int32_t count;
    bool negative;
    // The pointer leads into _buffer, so nothing may grow or replace the array while the digits
    // are being read.
    const uint8_t* digits = TakeVarDigits(notLarge, count, negative);
    // Each term is converted to 64 bits on its own; one beyond the range becomes the most negative value.
    uint64_t sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t b = digits[i];
        if (b == 0) continue;
        // The eighth byte fits only below 0x80, since its top bit is the sign of an int64_t. For
        // INT64_MIN the magnitude's last byte is 0x80, its term becomes INT64_MIN, and negating
        // that wraps to the same value, so WriteLong's output reads back correctly.
        const bool fits = i < 7 || (i == 7 && b < 0x80);
        sum += fits ? b << (8 * i) : static_cast<uint64_t>(INT64_MIN);  // wraps, as unchecked addition does
    }
    if (negative) sum = 0 - sum;
    return static_cast<int64_t>(sum);
}

// Sums in floating point, so large counts do not wrap as they do in ReadLong, but integers above
// 2^53 may be rounded.
double ByteArray::ReadDouble(bool notLarge) {
    int32_t count;
    bool negative;
    const uint8_t* digits = TakeVarDigits(notLarge, count, negative);
    double sum = 0;
    for (int32_t i = 0; i < count; ++i) sum += digits[i] * std::pow(256.0, i);
    return negative ? -sum : sum;
}

std::string ByteArray::ReadInt64(bool notLarge) { return std::to_string(ReadLong(notLarge)); }

// Goes through ReadLong, not ReadDouble, so values beyond 64 bits follow ReadLong's wrapping rules
// before they are formatted.
std::string ByteArray::ReadDouble64(bool notLarge) {
    return engine::FormatDouble(static_cast<double>(ReadLong(notLarge)));
}

// Count byte, sign byte (1 for v <= 0, so zero too), then the magnitude's bytes, least significant first.
void ByteArray::WriteLong(int64_t v) {
    // Negating after the cast to unsigned gives INT64_MIN its magnitude without signed overflow.
    const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    // Rounds the bit length up to whole bytes: 300 needs 9 bits, so (9 + 7) / 8 gives 2. Zero is
    // handled apart because __builtin_clzll is undefined for it; it is written as 00 01.
    const int n = magnitude == 0 ? 0 : (64 - __builtin_clzll(magnitude) + 7) / 8;
    uint8_t* at = MakeRoom(2 + n);
    at[0] = static_cast<uint8_t>(n);
    at[1] = v <= 0 ? 1 : 0;
    for (int i = 0; i < n; ++i) at[2 + i] = static_cast<uint8_t>(magnitude >> (8 * i));
}

// ---- text

// The length bytes that follow skip bytes at the position, strictly decoded; the position moves past both.
std::string ByteArray::DecodeAt(int32_t skip, int32_t length) {
    // Lengths can come from the data itself, so a negative one is refused before it reaches the
    // size_t cast.
    if (length < 0) throw Qy::ArgumentOutOfRangeException("count", "Non-negative number required.");
    if (static_cast<int64_t>(_position) + skip + length > _bufferLen) ThrowEndOfStream();
    std::string text = DecodeStrict(_buffer.data() + _position + skip, static_cast<size_t>(length));
    // Moved only after decoding succeeds. For 00 03 61 62 63 with skip 2 and length 3, the text is
    // "abc" and the cursor advances by 5.
    _position += skip + length;
    return text;
}

std::string ByteArray::ReadUtfSlow() {
    if (static_cast<int64_t>(_position) + 2 > _bufferLen) ThrowEndOfStream();
    // The count is stored high byte first, unlike the integer forms above.
    return DecodeAt(2, static_cast<int16_t>(_buffer[_position] << 8 | _buffer[_position + 1]));
}

std::string ByteArray::ReadUtfBytes(int32_t length) { return DecodeAt(0, length); }

void ByteArray::WriteUtfSlow(std::string_view s) {
    std::string replaced;
    if (ValidPrefix(Bytes(s), s.size()) != s.size()) {
        replaced = ReplaceInvalid(s);
        s = replaced;
    }
    // Tested after the replacement, which can lengthen the text: one bad byte becomes three.
    if (s.size() > 65535) {
        throw Qy::ArgumentException("The string is longer than 65535 UTF-8 bytes: " + std::to_string(s.size()) + ".",
                                    "s");
    }
    const auto n = static_cast<int32_t>(s.size());
    if (!Fits(2 + n) && InBuffer(s.data())) {
        replaced = s;  // growing frees the array s lies in
        s = replaced;
    }
    uint8_t* at = MakeRoom(2 + n);
    // The text before its count, with memmove: it may be the backing array's own bytes, under either.
    if (n > 0) std::memmove(at + 2, s.data(), s.size());
    at[0] = static_cast<uint8_t>(n >> 8);
    at[1] = static_cast<uint8_t>(n);
}

// Writes no count, so the reader must learn the length some other way and pass it to ReadUtfBytes.
void ByteArray::WriteUtfBytes(std::string_view s) {
    if (ValidPrefix(Bytes(s), s.size()) == s.size()) {
        WriteRaw(s.data(), s.size());
    } else {
        const std::string replaced = ReplaceInvalid(s);
        WriteRaw(replaced.data(), replaced.size());
    }
}

void ByteArray::WriteMultiByte(std::string_view s, std::string_view charSet) {
    const char* name = IconvName(charSet);
    if (!name) throw Qy::ArgumentException("'" + std::string(charSet) + "' is not a supported encoding name.", "name");
    if (std::string_view(name) == "UTF-8") {
        WriteUtfBytes(s);
        return;
    }
    // iconv is given only valid UTF-8, so a failure in Convert means the target lacks the
    // character.
    std::string replaced;
    if (ValidPrefix(Bytes(s), s.size()) != s.size()) {
        replaced = ReplaceInvalid(s);
        s = replaced;
    }
    // The whole text is encoded before anything is written, so an exception from Iconv leaves the
    // buffer untouched. As in WriteUtfBytes, no count is written.
    std::string encoded;
    Iconv(name).Convert(s, encoded);
    WriteRaw(encoded.data(), encoded.size());
}

// ---- bytes

namespace {

void CheckRange(const std::vector<uint8_t>& bytes, int32_t offset, int32_t length) {
    if (offset < 0) throw Qy::ArgumentOutOfRangeException("offset", "Non-negative number required.");
    if (length < 0) throw Qy::ArgumentOutOfRangeException("length", "Non-negative number required.");
    // The negative cases are gone by now, so the casts are exact, and subtracting instead of
    // adding avoids overflow. An offset equal to the size passes with length 0.
    if (static_cast<size_t>(offset) > bytes.size() || bytes.size() - offset < static_cast<size_t>(length)) {
        throw Qy::ArgumentException(
            "Offset and length were out of bounds for the array or count is greater than the number of elements "
            "from index to the end of the source collection.");
    }
}

}  // namespace

// Unlike the other reads it does not throw at the end: it copies what is left and returns that
// count. The vector is not resized, so the caller must size it beforehand.
int32_t ByteArray::ReadBytes(std::vector<uint8_t>& bytes, int32_t offset, int32_t length) {
    CheckRange(bytes, offset, length);
    const int32_t n = std::min(length, std::max(_bufferLen - _position, 0));
    if (n > 0) std::memcpy(bytes.data() + offset, _buffer.data() + _position, static_cast<size_t>(n));
    _position += n;
    return n;
}

void ByteArray::WriteBytes(const std::vector<uint8_t>& bytes) { WriteRaw(bytes.data(), bytes.size()); }

void ByteArray::WriteBytes(const std::vector<uint8_t>& bytes, int32_t offset, int32_t length) {
    CheckRange(bytes, offset, length);
    // bytes may be this object's own buffer; WriteRaw copes with the overlap and with growth.
    WriteRaw(bytes.data() + offset, static_cast<size_t>(length));
}

// ---- compression

std::vector<uint8_t> ByteArray::CompressByte(const std::vector<uint8_t>& bytes) {
    return Deflate(bytes.data(), bytes.size(), MAX_WBITS);
}

std::vector<uint8_t> ByteArray::CompressGzip(const std::vector<uint8_t>& bytes) {
    return Deflate(bytes.data(), bytes.size(), 16 + MAX_WBITS);
}

std::vector<uint8_t> ByteArray::DeCompressByte(const std::vector<uint8_t>& bytes) {
    return Inflate(bytes.data(), bytes.size());
}

// The result is built in a separate vector before ResetBuffer runs, so a failure leaves content
// and cursor unchanged. All the content is taken, wherever the cursor stands.
void ByteArray::Compress() { ResetBuffer(Deflate(_buffer.data(), static_cast<size_t>(_bufferLen), MAX_WBITS)); }

void ByteArray::Uncompress() { ResetBuffer(Inflate(_buffer.data(), static_cast<size_t>(_bufferLen))); }

// For content whose inflated size must be bounded; going over maxBytes throws and keeps the
// compressed bytes in place.
void ByteArray::UncompressAtMost(size_t maxBytes) {
    ResetBuffer(Inflate(_buffer.data(), static_cast<size_t>(_bufferLen), maxBytes));
}

}  // namespace Assets::Plugins::Scripts::Comlib::Tools
