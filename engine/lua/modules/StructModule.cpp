// "struct": binary packing with the classic struct-for-Lua format letters.
//
//   >  <  =   big, little, native endianness (native to start with)
//   ![n]      maximum alignment n (a power of two; no n: the native 8); starts at 1, no alignment
//   b B h H   signed/unsigned 1- and 2-byte integers
//   l L T     signed/unsigned long, size_t (8 bytes here)
//   i[n] I[n] signed/unsigned n-byte integers, 1 <= n <= 8 (no n: 4)
//   f d       float, double
//   s z       zero-terminated string
//   c[n]      n bytes (no n: 1); c0 packs the whole string, and unpacks a string whose length is the
//             number read just before it (that number is replaced by the string)
//   x         one zero byte of padding
//   ' '       ignored
//
// Integers and floats are aligned to min(size, maximum alignment), counted from the start of the
// string. Lua numbers are doubles: integers pack truncated toward zero and wrap to their width, and
// unpacked 64-bit values beyond 2^53 lose precision.

#include <bit>
#include <cstdint>
#include <cstring>
#include <lua.hpp>

#include "engine/lua/modules/ModuleSupport.h"
#include "engine/lua/modules/NativeModules.h"

namespace engine::lua {
namespace {

constexpr bool kNativeLittle = std::endian::native == std::endian::little;
constexpr size_t kNativeAlign = 8;
constexpr size_t kMaxCount = 0x7fffffff;

enum class Kind { Int, Float, Double, ZString, Chars, Pad };

// One data item as read by NextItem. Pack and Unpack fill in `size` once a variable length is
// known, because they advance their offset by it. `option` keeps the letter for error texts.
struct Item {
    Kind kind;
    size_t size;  // bytes; 0 for a zero-terminated string or c0
    bool isSigned;
    char option;
};

// The read position in the format and the modes in force. Byte order and alignment stay as set
// until another option changes them, so "<hh>h" reads two little-endian values and one big-endian.
struct Format {
    lua_State* L;
    const char* p;
    const char* end;
    bool little = kNativeLittle;
    size_t maxAlign = 1;
};

// Reports against argument 1, which is the format in pack, unpack and size alike. luaL_argerror
// does not return, which the builtin tells the compiler.
[[noreturn]] void FormatError(const Format& f, const char* what) {
    luaL_argerror(f.L, 1, what);
    __builtin_unreachable();
}

// Without a digit it returns false and leaves `count` alone, so the caller can choose a default
// and still tell "c" from "c0".
bool ReadCount(Format& f, size_t& count) {
    if (f.p == f.end || *f.p < '0' || *f.p > '9') return false;
    size_t n = 0;
    while (f.p != f.end && *f.p >= '0' && *f.p <= '9') {
        n = n * 10 + static_cast<size_t>(*f.p++ - '0');
        // Tested after each digit, so `n` stops growing long before it could overflow. 2147483647
        // is the largest count accepted.
        if (n > kMaxCount) FormatError(f, "size in format is too large");
    }
    count = n;
    return true;
}

// Reads the next data item, applying endianness and alignment options on the way; false at the end.
bool NextItem(Format& f, Item& item) {
    while (f.p != f.end) {
        const char option = *f.p++;
        size_t n = 0;
        switch (option) {
            case ' ':
                continue;
            case '<':
                f.little = true;
                continue;
            case '>':
                f.little = false;
                continue;
            case '=':
                f.little = kNativeLittle;
                continue;
            case '!':
                if (!ReadCount(f, n)) n = kNativeAlign;
                // n & (n - 1) clears the lowest set bit and gives 0 just for powers of two: 8 & 7
                // is 0, but 6 & 5 is 4, so "!6" is refused. "!0" needs its own test.
                if (n == 0 || (n & (n - 1)) != 0) FormatError(f, "alignment in format is not a power of 2");
                f.maxAlign = n;
                continue;
            case 'b':
            case 'B':
                item = {Kind::Int, 1, option == 'b', option};
                return true;
            case 'h':
            case 'H':
                item = {Kind::Int, 2, option == 'h', option};
                return true;
            case 'l':
            case 'L':
                item = {Kind::Int, sizeof(long), option == 'l', option};
                return true;
            case 'T':
                item = {Kind::Int, sizeof(size_t), false, option};
                return true;
            case 'i':
            case 'I':
                if (!ReadCount(f, n)) n = sizeof(int);
                // The upper limit matches the uint64_t that carries the bits and the eight-byte
                // buffer in Pack.
                if (n < 1 || n > 8) FormatError(f, "integer size in format must be 1 to 8");
                item = {Kind::Int, n, option == 'i', option};
                return true;
            case 'f':
                item = {Kind::Float, sizeof(float), true, option};
                return true;
            case 'd':
                item = {Kind::Double, sizeof(double), true, option};
                return true;
            case 's':
            case 'z':
                item = {Kind::ZString, 0, false, option};
                return true;
            case 'c':
                if (!ReadCount(f, n)) n = 1;
                item = {Kind::Chars, n, false, option};
                return true;
            case 'x':
                item = {Kind::Pad, 1, false, option};
                return true;
            default: {
                const unsigned char c = static_cast<unsigned char>(option);
                // The text is built on the Lua stack, which keeps it alive until the error is
                // raised. Bytes that are not printable ASCII are shown by number; a zero byte in
                // the format also ends up here, as the end is found by length.
                const char* message = c >= 0x20 && c < 0x7f
                                          ? lua_pushfstring(f.L, "invalid format option '%c'", option)
                                          : lua_pushfstring(f.L, "invalid format option (byte %d)", int{c});
                FormatError(f, message);
            }
        }
    }
    return false;
}

// Bytes to skip before an item so that it starts at a multiple of its alignment; only numbers are
// aligned. With "!8", a 4-byte integer at offset 5 has alignment 4, and (4 - 1) & 3 gives 3, so it
// starts at 8. At offset 8 the final mask turns 4 into 0.
size_t Padding(const Format& f, const Item& item, size_t offset) {
    if (item.kind != Kind::Int && item.kind != Kind::Float && item.kind != Kind::Double) return 0;
    const size_t align = item.size < f.maxAlign ? item.size : f.maxAlign;
    if (align <= 1) return 0;
    // Sizes such as 3 get here only if the maximum alignment is larger: "!4i3" is refused, while
    // "!2i3" aligns to 2 and "i3" alone is not aligned.
    if ((align & (align - 1)) != 0) FormatError(f, "format asks for an alignment that is not a power of 2");
    return (align - (offset & (align - 1))) & (align - 1);
}

// Lays the low `size` bytes of `bits` out in the chosen byte order.
void StoreBits(uint64_t bits, size_t size, bool little, char* out) {
    // Bytes above `size` are dropped, which gives the wrap to the item's width: 300 packed as "B"
    // keeps 300 & 255 = 44. The value 0x0102 in two bytes is 02 01 little-endian and 01 02
    // big-endian.
    for (size_t k = 0; k < size; ++k) {
        const char byte = static_cast<char>((bits >> (8 * k)) & 0xff);
        out[little ? k : size - 1 - k] = byte;
    }
}

// The inverse of StoreBits, with the bits above `size` left zero. The cast to unsigned char keeps
// a byte such as 0xff from being sign-extended over the others.
uint64_t LoadBits(const char* in, size_t size, bool little) {
    uint64_t bits = 0;
    for (size_t k = 0; k < size; ++k) {
        const auto byte = static_cast<unsigned char>(in[little ? k : size - 1 - k]);
        bits |= uint64_t{byte} << (8 * k);
    }
    return bits;
}

uint64_t IntegerBits(lua_State* L, int arg) {
    const lua_Number n = luaL_checknumber(L, arg);
    // [-2^63, 2^64): every value some signed or unsigned 64-bit integer can hold.
    if (!(n >= -9223372036854775808.0 && n < 18446744073709551616.0)) {
        luaL_argerror(L, arg, "number cannot be packed as an integer");
    }
    // Converting a negative double straight to an unsigned type is undefined, so negatives pass
    // through int64_t. -1.5 becomes -1, whose bits are all ones, so packed as "b" it gives ff.
    // Values from 2^63 up fit only the unsigned cast below.
    if (n < 0) return static_cast<uint64_t>(static_cast<int64_t>(n));
    return static_cast<uint64_t>(n);
}

void AddPadding(luaL_Buffer* b, size_t count) {
    for (size_t k = 0; k < count; ++k) luaL_addchar(b, '\0');
}

int Pack(lua_State* L) {
    size_t formatLength = 0;
    const char* format = luaL_checklstring(L, 1, &formatLength);
    Format f{L, format, format + formatLength};
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    // Counts the bytes written so far, padding included, because Padding works from the offset in
    // the result.
    size_t total = 0;
    int arg = 2;
    Item item{};
    while (NextItem(f, item)) {
        const size_t padding = Padding(f, item, total);
        AddPadding(&b, padding);
        total += padding;
        char bytes[8];
        switch (item.kind) {
            case Kind::Int:
                StoreBits(IntegerBits(L, arg++), item.size, f.little, bytes);
                luaL_addlstring(&b, bytes, item.size);
                break;
            case Kind::Float: {
                const float value = ToFloat(luaL_checknumber(L, arg++));
                StoreBits(std::bit_cast<uint32_t>(value), sizeof value, f.little, bytes);
                luaL_addlstring(&b, bytes, sizeof value);
                break;
            }
            case Kind::Double: {
                const double value = luaL_checknumber(L, arg++);
                StoreBits(std::bit_cast<uint64_t>(value), sizeof value, f.little, bytes);
                luaL_addlstring(&b, bytes, sizeof value);
                break;
            }
            case Kind::ZString: {
                size_t length = 0;
                const char* s = luaL_checklstring(L, arg, &length);
                // An inner zero is refused because unpack would take it for the end of the string.
                if (std::memchr(s, '\0', length) != nullptr) luaL_argerror(L, arg, "string contains zeros");
                ++arg;
                luaL_addlstring(&b, s, length + 1);  // with its terminator
                item.size = length + 1;
                break;
            }
            case Kind::Chars: {
                size_t length = 0;
                const char* s = luaL_checklstring(L, arg++, &length);
                // c0 writes the bytes but not their length, so the format has to pack that itself:
                // "Bc0" with 3 and "abc" gives the bytes 03 61 62 63.
                if (item.size == 0) item.size = length;
                // Longer strings are cut to the field, shorter ones padded with zeros.
                const size_t kept = length < item.size ? length : item.size;
                luaL_addlstring(&b, s, kept);
                AddPadding(&b, item.size - kept);
                break;
            }
            case Kind::Pad:
                luaL_addchar(&b, '\0');
                break;
        }
        total += item.size;
    }
    luaL_pushresult(&b);
    return 1;
}

// Offsets count from 0 inside the code and are reported from 1, as Lua counts.
[[noreturn]] void TooShort(lua_State* L, const Item& item, size_t offset) {
    luaL_error(L, "data string too short for format option '%c' at byte %d", item.option, static_cast<int>(offset + 1));
    __builtin_unreachable();
}

int Unpack(lua_State* L) {
    size_t formatLength = 0;
    const char* format = luaL_checklstring(L, 1, &formatLength);
    size_t dataLength = 0;
    const char* data = luaL_checklstring(L, 2, &dataLength);
    const lua_Integer position = luaL_optinteger(L, 3, 1);
    // The first test comes before the cast, which would turn a negative position into a huge size.
    // One past the end is allowed, so an empty rest can be unpacked with an empty format.
    if (position < 1 || static_cast<size_t>(position) > dataLength + 1) {
        luaL_argerror(L, 3, "initial position is outside the string");
    }
    Format f{L, format, format + formatLength};
    size_t offset = static_cast<size_t>(position) - 1;
    // The stack height below the results. It yields their number at the end and tells c0 whether a
    // value has been read yet.
    const int base = lua_gettop(L);
    Item item{};
    while (NextItem(f, item)) {
        // One slot for this item's value and one for the final position.
        luaL_checkstack(L, 2, "too many values to unpack");
        offset += Padding(f, item, offset);
        // Padding can carry the offset past the data; the subtraction below would then wrap
        // around.
        if (offset > dataLength) TooShort(L, item, offset);
        const size_t left = dataLength - offset;
        const char* at = data + offset;
        switch (item.kind) {
            case Kind::Int: {
                if (left < item.size) TooShort(L, item, offset);
                uint64_t bits = LoadBits(at, item.size, f.little);
                // Moves the item's top bit to bit 63 and back. For one byte the shift is 56, so ff
                // reads as -1 with "b" and as 255 with "B".
                const unsigned shift = static_cast<unsigned>(64 - 8 * item.size);
                if (item.isSigned) {
                    // Sign-extend from the item's width.
                    const auto value = static_cast<int64_t>(bits << shift) >> shift;
                    lua_pushnumber(L, static_cast<lua_Number>(value));
                } else {
                    lua_pushnumber(L, static_cast<lua_Number>(bits));
                }
                break;
            }
            case Kind::Float:
                if (left < item.size) TooShort(L, item, offset);
                lua_pushnumber(L, std::bit_cast<float>(static_cast<uint32_t>(LoadBits(at, item.size, f.little))));
                break;
            case Kind::Double:
                if (left < item.size) TooShort(L, item, offset);
                lua_pushnumber(L, std::bit_cast<double>(LoadBits(at, item.size, f.little)));
                break;
            case Kind::ZString: {
                const void* zero = std::memchr(at, '\0', left);
                if (zero == nullptr) {
                    luaL_error(L, "unfinished zero-terminated string at byte %d", static_cast<int>(offset + 1));
                }
                const size_t length = static_cast<size_t>(static_cast<const char*>(zero) - at);
                lua_pushlstring(L, at, length);
                // Includes the terminator, so the next item starts after it.
                item.size = length + 1;
                break;
            }
            case Kind::Chars: {
                if (item.size == 0) {
                    // Without the height test, a c0 at the start of the format would take one of
                    // the function's own arguments, such as a numeric position, for the length.
                    if (lua_gettop(L) == base || lua_type(L, -1) != LUA_TNUMBER) {
                        luaL_error(L, "format option 'c0' needs a length read just before it");
                    }
                    const lua_Number n = lua_tonumber(L, -1);
                    // Written as a negation so that NaN, which a preceding float can yield, is
                    // caught too.
                    if (!(n >= 0)) luaL_error(L, "negative or invalid length %f for format option 'c0'", n);
                    // Compared as doubles before the conversion, so a huge or infinite length is
                    // refused while the cast is still to come. A fraction is then cut: 2.5 reads
                    // two bytes.
                    if (n > static_cast<lua_Number>(left)) TooShort(L, item, offset);
                    item.size = static_cast<size_t>(n);
                    lua_pop(L, 1);
                }
                if (left < item.size) TooShort(L, item, offset);
                lua_pushlstring(L, at, item.size);
                break;
            }
            case Kind::Pad:
                // The byte is skipped whatever its value, and no result is pushed for it.
                if (left < 1) TooShort(L, item, offset);
                break;
        }
        offset += item.size;
    }
    // The last result is the position after the data read, counted from 1, and can be passed as
    // the third argument to continue. Unpacking "B" from the bytes 05 06 returns 5 and 2.
    lua_pushnumber(L, static_cast<lua_Number>(offset + 1));
    return lua_gettop(L) - base;
}

// Adds up sizes and padding as Pack does, starting at offset 0. For "!4bi" the byte takes 1,
// padding 3 and the integer 4, giving 8; for "bi" the result is 5.
int Size(lua_State* L) {
    size_t formatLength = 0;
    const char* format = luaL_checklstring(L, 1, &formatLength);
    Format f{L, format, format + formatLength};
    size_t total = 0;
    Item item{};
    while (NextItem(f, item)) {
        total += Padding(f, item, total);
        if (item.kind == Kind::ZString || (item.kind == Kind::Chars && item.size == 0)) {
            FormatError(f, "format has a variable size ('s', 'z' or 'c0')");
        }
        total += item.size;
    }
    lua_pushnumber(L, static_cast<lua_Number>(total));
    return 1;
}

}  // namespace

int luaopen_struct(lua_State* L) {
    static const luaL_Reg kFunctions[] = {{"pack", Pack}, {"unpack", Unpack}, {"size", Size}, {nullptr, nullptr}};
    lua_newtable(L);
    // With a null name luaL_register fills the table on top of the stack and creates no global.
    luaL_register(L, nullptr, kFunctions);
    return 1;
}

}  // namespace engine::lua
