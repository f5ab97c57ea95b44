#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Assets::Plugins::Scripts::Comlib::Tools {

class ByteArray;

namespace detail {
// Host order to big-endian and back (the same swap both ways).
template <class U>
constexpr U BigEndian(U v) {
    if constexpr (std::endian::native == std::endian::big) {
        return v;
    } else if constexpr (sizeof(U) == 2) {
        return __builtin_bswap16(v);
    } else if constexpr (sizeof(U) == 4) {
        return __builtin_bswap32(v);
    } else {
        return __builtin_bswap64(v);
    }
}

// Whether n bytes are all ASCII, with word loads: the common case of UTF-8 text needs no decoding.
inline bool IsAscii(const uint8_t* p, size_t n) {
    if (n >= 8) {
        uint64_t bits = 0, word;
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::memcpy(&word, p + i, 8);
            bits |= word;
        }
        std::memcpy(&word, p + n - 8, 8);  // the tail, overlapping what was read
        return ((bits | word) & 0x8080808080808080ull) == 0;
    }
    if (n >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + n - 4, 4);
        return ((head | tail) & 0x80808080u) == 0;
    }
    uint8_t bits = 0;
    for (size_t i = 0; i < n; ++i) bits |= p[i];
    return bits < 0x80;
}

// Whether n bytes are well-formed UTF-8 (no overlongs, surrogates or values above U+10FFFF).
bool IsUtf8(const uint8_t* p, size_t n);

inline bool IsValidText(const uint8_t* p, size_t n) { return IsAscii(p, n) || IsUtf8(p, n); }
}  // namespace detail

using ByteArrayPtr = std::shared_ptr<ByteArray>;

// The packet buffer shared by the scripts and the transports. The content area is a fixed-capacity
// backing array with one read/write position, numbers big-endian; `luaData` is a separate byte array
// the transports fill with a received message and send from. Instances are recycled through one
// process-wide pool, so they are always held by ByteArrayPtr.
//
// Reads stop at Length: a pooled buffer still holds the bytes of its previous message beyond it.
class ByteArray : public std::enable_shared_from_this<ByteArray> {
public:
    static constexpr int32_t kInitialCapacity = 4096;

    ByteArray();

    // The oldest spare instance, handed out as it was recycled; a new one when the pool is empty.
    static ByteArrayPtr GetByteArray();
    // Adds ba to the pool unless the pool already holds that very instance. Safe from any thread.
    static void Recycle(const ByteArrayPtr& ba);
    // Drops every spare instance (shut-down and tests).
    static void ClearPool();

    // Clear, then Recycle this; throws Qy::InvalidOperationException when no ByteArrayPtr owns it.
    void Dispose();
    void Clear();

    int32_t Length() const { return _bufferLen; }
    int32_t Position() const { return _position; }
    // Throws Qy::ArgumentOutOfRangeException for a negative value; past Length is allowed, reads there fail.
    void SetPosition(int32_t value);
    // The backing array itself; its size is the capacity, the valid content its first Length bytes.
    const std::vector<uint8_t>& Buffer() const { return _buffer; }

    // Length = bytes.size(), position 0. Bytes that fit the capacity are copied to the start of the
    // backing array; a larger array becomes the backing array (move it in to avoid the copy).
    void ResetBuffer(std::vector<uint8_t> bytes);

    // Reads past Length throw Qy::EndOfStreamException and leave the position where it stood.
    bool ReadBoolean() { return ReadByte() != 0; }
    uint8_t ReadByte();
    uint8_t ReadUnsignedByte() { return ReadByte(); }
    int16_t ReadShort() { return static_cast<int16_t>(ReadUnsignedShort()); }
    uint16_t ReadUnsignedShort();
    int32_t ReadInt() { return static_cast<int32_t>(ReadUnsignedInt()); }
    uint32_t ReadUnsignedInt();
    float ReadFloat() { return std::bit_cast<float>(ReadUnsignedInt()); }
    // The variable-length form; notLarge false reads a 4-byte little-endian count instead of one byte.
    int64_t ReadLong(bool notLarge);
    std::string ReadInt64(bool notLarge);
    // The variable-length form summed in double precision; not the inverse of WriteDouble.
    double ReadDouble(bool notLarge);
    std::string ReadDouble64(bool notLarge);
    // A signed 16-bit count, then that many bytes of strict UTF-8 (Qy::DecoderFallbackException).
    std::string ReadUtf();
    std::string ReadUtfBytes(int32_t length);
    // Copies up to length bytes, fewer when Length comes first; returns the count copied.
    int32_t ReadBytes(std::vector<uint8_t>& bytes, int32_t offset, int32_t length);

    void WriteBoolean(bool v) { WriteByte(v ? 1 : 0); }
    void WriteByte(uint8_t v);
    void WriteShort(int32_t v);
    void WriteInt(int32_t v) { WriteUnsignedInt(static_cast<uint32_t>(v)); }
    void WriteInt32(int32_t v) { WriteUnsignedInt(static_cast<uint32_t>(v)); }
    void WriteUnsignedInt(uint32_t v);
    void WriteFloat(float v) { WriteUnsignedInt(std::bit_cast<uint32_t>(v)); }
    // IEEE 754 big-endian; peers read it with their own decoder, not with ReadDouble.
    void WriteDouble(double v);
    void WriteLong(int64_t v);
    void WriteInt64(int64_t v) { WriteLong(v); }
    // The writers of bytes and text take any source, the backing array's own bytes too (Buffer(), or a
    // view of it): each writes as if it had copied its source first.

    // A 16-bit count of the UTF-8 bytes, then the bytes; invalid UTF-8 becomes U+FFFD.
    // Throws Qy::ArgumentException past 65,535 bytes; counts from 32,768 do not read back.
    void WriteUtf(std::string_view s);
    void WriteUtfBytes(std::string_view s);
    // s in the named character set ("utf-8", "gb2312", "gbk", "unicode", "us-ascii", ...), without count.
    void WriteMultiByte(std::string_view s, std::string_view charSet);
    void WriteBytes(const std::vector<uint8_t>& bytes);
    void WriteBytes(const std::vector<uint8_t>& bytes, int32_t offset, int32_t length);

    // zlib stream at the default level.
    static std::vector<uint8_t> CompressByte(const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> CompressGzip(const std::vector<uint8_t>& bytes);
    // zlib stream with header. Corrupt input throws Qy::IOException, truncated input Qy::EndOfStreamException.
    static std::vector<uint8_t> DeCompressByte(const std::vector<uint8_t>& bytes);
    // Replace the content by the (de)compressed first Length bytes; position 0.
    void Compress();
    void Uncompress();
    // Uncompress for bytes from outside: more than maxBytes inflated throws Qy::IOException and
    // leaves the content as it was.
    void UncompressAtMost(size_t maxBytes);

    // The whole message a transport received, or the one a script sends; apart from the content area.
    std::vector<uint8_t> luaData;

private:
    // Raises Length by size, growing the backing array first when the write would not fit.
    uint8_t* MakeRoom(int32_t size) {
        const int64_t need = static_cast<int64_t>(_bufferLen > _position ? _bufferLen : _position) + size;
        if (need > _capacity) Grow(size);
        _bufferLen += size;
        uint8_t* at = _buffer.data() + _position;
        _position += size;
        return at;
    }
    bool Fits(int32_t size) const { return _bufferLen <= _capacity - size && _position <= _capacity - size; }
    // MakeRoom with the store done by store(at), for the inline writes of values.
    template <class Store>
    void Put(int32_t size, Store store) {
        if (!Fits(size)) Grow(size);
        Advance(_buffer.data(), &_position, &_bufferLen, size, store);
    }
    // The byte store and the counters' update in one scope whose pointers cannot alias: without it
    // every byte store could change the counters, and a run of writes would reload them each time.
    template <class Store>
    static void Advance(uint8_t* __restrict data, int32_t* __restrict position, int32_t* __restrict length,
                        int32_t size, Store store) {
        store(data + *position);
        *position += size;
        *length += size;
    }
    const uint8_t* Take(int32_t size) {
        if (_position > _bufferLen - size) ThrowEndOfStream();  // both are non-negative: no overflow
        const uint8_t* at = _buffer.data() + _position;
        _position += size;
        return at;
    }
    const uint8_t* TakeVarDigits(bool notLarge, int32_t& count, bool& negative);
    // Whether data points into the backing array (its stale bytes past Length too).
    bool InBuffer(const void* data) const {
        return reinterpret_cast<uintptr_t>(data) - reinterpret_cast<uintptr_t>(_buffer.data()) <
               static_cast<uintptr_t>(_capacity);
    }
    void WriteRaw(const void* data, size_t size);
    std::string DecodeAt(int32_t skip, int32_t length);
    std::string ReadUtfSlow();
    void WriteUtfSlow(std::string_view s);
    [[gnu::noinline]] void Grow(int32_t size);
    [[noreturn, gnu::noinline]] static void ThrowEndOfStream();

    std::vector<uint8_t> _buffer;
    // _capacity is _buffer.size(), kept for the write path; it also parts the two counters, which a
    // vectorising compiler would otherwise pack into one register and unpack on every write.
    int32_t _bufferLen = 0;
    int32_t _capacity;
    int32_t _position = 0;
};

inline uint8_t ByteArray::ReadByte() { return *Take(1); }

inline uint16_t ByteArray::ReadUnsignedShort() {
    uint16_t v;
    std::memcpy(&v, Take(2), 2);
    return detail::BigEndian(v);
}

inline uint32_t ByteArray::ReadUnsignedInt() {
    uint32_t v;
    std::memcpy(&v, Take(4), 4);
    return detail::BigEndian(v);
}

// Well-formed text is copied as it is; anything else goes to the strict decoder or the replacing encoder.
inline std::string ByteArray::ReadUtf() {
    const int32_t left = _bufferLen - _position;
    if (left >= 2) {
        const uint8_t* at = _buffer.data() + _position;
        const auto count = static_cast<int16_t>(at[0] << 8 | at[1]);
        if (count >= 0 && count <= left - 2 && detail::IsValidText(at + 2, static_cast<size_t>(count))) {
            _position += 2 + count;
            return std::string(reinterpret_cast<const char*>(at + 2), static_cast<size_t>(count));
        }
    }
    return ReadUtfSlow();
}

inline void ByteArray::WriteUtf(std::string_view s) {
    // Only for text from elsewhere and without growth: the store below assumes that it writes over no
    // byte it reads, and growing frees the array the text came from.
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    if (s.size() <= 65535 && Fits(2 + static_cast<int32_t>(s.size())) && !InBuffer(p) &&
        detail::IsValidText(p, s.size())) {
        const auto n = static_cast<int32_t>(s.size());
        Advance(_buffer.data(), &_position, &_bufferLen, 2 + n, [n, p](uint8_t* at) {
            at[0] = static_cast<uint8_t>(n >> 8);
            at[1] = static_cast<uint8_t>(n);
            if (n > 0) std::memcpy(at + 2, p, static_cast<size_t>(n));
        });
        return;
    }
    WriteUtfSlow(s);
}

inline void ByteArray::WriteByte(uint8_t v) {
    Put(1, [v](uint8_t* at) { *at = v; });
}

inline void ByteArray::WriteShort(int32_t v) {
    const uint16_t be = detail::BigEndian(static_cast<uint16_t>(v));
    Put(2, [be](uint8_t* at) { std::memcpy(at, &be, 2); });
}

inline void ByteArray::WriteUnsignedInt(uint32_t v) {
    const uint32_t be = detail::BigEndian(v);
    Put(4, [be](uint8_t* at) { std::memcpy(at, &be, 4); });
}

inline void ByteArray::WriteDouble(double v) {
    const uint64_t be = detail::BigEndian(std::bit_cast<uint64_t>(v));
    Put(8, [be](uint8_t* at) { std::memcpy(at, &be, 8); });
}

}  // namespace Assets::Plugins::Scripts::Comlib::Tools
