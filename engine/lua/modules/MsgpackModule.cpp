// "cmsgpack": MessagePack for Lua values.
//
// pack(...) writes each argument as one msgpack object, concatenated into one string; unpack(s)
// reads every object in s and returns them all. Numbers that are whole and fit 64 bits go out as the
// smallest integer form, others (and -0, NaN, infinities) as float64. Strings that are valid UTF-8
// go out as str, other byte strings as bin; both read back as Lua strings. A table whose keys are
// exactly 1..n is an array (the empty table too), any other a map.

#include <bit>
#include <cmath>
#include <cstdint>
#include <lua.hpp>
#include <stdexcept>
#include <string>

#include "engine/lua/modules/ModuleSupport.h"
#include "engine/lua/modules/NativeModules.h"

namespace engine::lua {
namespace {

// Deep enough for real data; a table that reaches itself fails on the cycle check first.
constexpr int kMaxDepth = 64;

class Encoder {
public:
    explicit Encoder(lua_State* L) : L_(L) {}

    void Encode(int index, int depth) {
        switch (lua_type(L_, index)) {
            case LUA_TNIL:
                Byte(0xc0);
                break;
            case LUA_TBOOLEAN:
                Byte(lua_toboolean(L_, index) ? 0xc3 : 0xc2);
                break;
            case LUA_TNUMBER:
                Number(lua_tonumber(L_, index));
                break;
            case LUA_TSTRING: {
                size_t length = 0;
                const char* s = lua_tolstring(L_, index, &length);
                String(s, length);
                break;
            }
            case LUA_TTABLE:
                Table(index, depth);
                break;
            default:
                throw std::runtime_error(std::string("cannot pack a value of type ") +
                                         lua_typename(L_, lua_type(L_, index)));
        }
    }

    std::string out;

private:
    void Byte(unsigned value) { out.push_back(static_cast<char>(value)); }

    void BigEndian(uint64_t value, int bytes) {
        for (int k = bytes - 1; k >= 0; --k) Byte(static_cast<unsigned>((value >> (8 * k)) & 0xff));
    }

    void Number(double v) {
        const bool whole = std::isfinite(v) && std::floor(v) == v && !(v == 0 && std::signbit(v));
        if (whole && v >= 0 && v < 18446744073709551616.0) {
            const auto u = static_cast<uint64_t>(v);
            if (u < 0x80) {
                Byte(static_cast<unsigned>(u));
            } else if (u <= 0xff) {
                Byte(0xcc), BigEndian(u, 1);
            } else if (u <= 0xffff) {
                Byte(0xcd), BigEndian(u, 2);
            } else if (u <= 0xffffffff) {
                Byte(0xce), BigEndian(u, 4);
            } else {
                Byte(0xcf), BigEndian(u, 8);
            }
        } else if (whole && v < 0 && v >= -9223372036854775808.0) {
            const auto s = static_cast<int64_t>(v);
            const auto bits = static_cast<uint64_t>(s);
            if (s >= -32) {
                Byte(static_cast<unsigned>(bits & 0xff));
            } else if (s >= INT8_MIN) {
                Byte(0xd0), BigEndian(bits, 1);
            } else if (s >= INT16_MIN) {
                Byte(0xd1), BigEndian(bits, 2);
            } else if (s >= INT32_MIN) {
                Byte(0xd2), BigEndian(bits, 4);
            } else {
                Byte(0xd3), BigEndian(bits, 8);
            }
        } else {
            Byte(0xcb), BigEndian(std::bit_cast<uint64_t>(v), 8);
        }
    }

    void String(const char* s, size_t length) {
        if (length > 0xffffffff) throw std::runtime_error("string too long for msgpack");
        if (IsUtf8(s, length)) {
            if (length <= 31) {
                Byte(0xa0 | static_cast<unsigned>(length));
            } else if (length <= 0xff) {
                Byte(0xd9), BigEndian(length, 1);
            } else if (length <= 0xffff) {
                Byte(0xda), BigEndian(length, 2);
            } else {
                Byte(0xdb), BigEndian(length, 4);
            }
        } else if (length <= 0xff) {
            Byte(0xc4), BigEndian(length, 1);
        } else if (length <= 0xffff) {
            Byte(0xc5), BigEndian(length, 2);
        } else {
            Byte(0xc6), BigEndian(length, 4);
        }
        out.append(s, length);
    }

    void Header(size_t count, unsigned fix, unsigned sixteen, unsigned thirtyTwo) {
        if (count <= 15) {
            Byte(fix | static_cast<unsigned>(count));
        } else if (count <= 0xffff) {
            Byte(sixteen), BigEndian(count, 2);
        } else {
            Byte(thirtyTwo), BigEndian(count, 4);
        }
    }

    void Table(int index, int depth) {
        const void* table = lua_topointer(L_, index);
        for (int k = 0; k < depth; ++k) {
            if (path_[k] == table) throw std::runtime_error("cannot pack a table that contains itself (a cycle)");
        }
        if (depth >= kMaxDepth) throw std::runtime_error("tables nested deeper than 64 levels");
        if (!lua_checkstack(L_, 3)) throw std::runtime_error("Lua stack exhausted");
        path_[depth] = table;

        size_t count = 0;
        lua_Number highest = 0;
        bool sequence = true;
        lua_pushnil(L_);
        while (lua_next(L_, index) != 0) {
            ++count;
            if (sequence) {
                const lua_Number key = lua_type(L_, -2) == LUA_TNUMBER ? lua_tonumber(L_, -2) : 0;
                if (key >= 1 && std::floor(key) == key) {
                    highest = key > highest ? key : highest;
                } else {
                    sequence = false;
                }
            }
            lua_pop(L_, 1);
        }
        if (count > 0xffffffff) throw std::runtime_error("table too large for msgpack");
        if (sequence && highest == static_cast<lua_Number>(count)) {
            Header(count, 0x90, 0xdc, 0xdd);
            for (size_t i = 1; i <= count; ++i) {
                lua_rawgeti(L_, index, static_cast<int>(i));
                Encode(lua_gettop(L_), depth + 1);
                lua_pop(L_, 1);
            }
            return;
        }
        Header(count, 0x80, 0xde, 0xdf);
        lua_pushnil(L_);
        while (lua_next(L_, index) != 0) {
            const int top = lua_gettop(L_);
            Encode(top - 1, depth + 1);
            Encode(top, depth + 1);
            lua_pop(L_, 1);
        }
    }

    lua_State* L_;
    const void* path_[kMaxDepth] = {};
};

int Pack(lua_State* L) {
    const int count = lua_gettop(L);
    return CallProtected(L, "cmsgpack.pack", [&] {
        Encoder encoder(L);
        for (int i = 1; i <= count; ++i) encoder.Encode(i, 0);
        // Only a memory error can escape here; LuaJIT unwinds it through C++ frames, destructors included.
        lua_pushlstring(L, encoder.out.data(), encoder.out.size());
        return 1;
    });
}

// Reads msgpack objects onto the Lua stack. It holds no C++ objects, so its errors are plain Lua errors.
struct Decoder {
    lua_State* L;
    const unsigned char* begin;
    const unsigned char* p;
    const unsigned char* end;

    [[noreturn]] void Fail(const char* what) {
        luaL_error(L, "cmsgpack.unpack: %s at byte %d", what, static_cast<int>(p - begin) + 1);
        __builtin_unreachable();
    }

    void Need(uint64_t bytes) {
        if (static_cast<uint64_t>(end - p) < bytes) Fail("truncated data");
    }

    uint64_t BigEndian(int bytes) {
        Need(static_cast<uint64_t>(bytes));
        uint64_t value = 0;
        for (int k = 0; k < bytes; ++k) value = (value << 8) | *p++;
        return value;
    }

    void PushString(uint64_t length) {
        Need(length);
        lua_pushlstring(L, reinterpret_cast<const char*>(p), static_cast<size_t>(length));
        p += length;
    }

    // Containers count as pack counts tables, so whatever unpacks packs again.
    void Nest(int depth) {
        if (depth >= kMaxDepth) Fail("data nested deeper than 64 levels");
    }

    void Array(uint64_t count, int depth) {
        Nest(depth);
        Need(count);  // every element takes at least one byte
        lua_createtable(L, static_cast<int>(count), 0);
        for (uint64_t i = 1; i <= count; ++i) {
            Decode(depth + 1);
            lua_rawseti(L, -2, static_cast<int>(i));
        }
    }

    void Map(uint64_t count, int depth) {
        Nest(depth);
        Need(count * 2);
        lua_createtable(L, 0, static_cast<int>(count));
        for (uint64_t i = 0; i < count; ++i) {
            const unsigned char* keyAt = p;
            Decode(depth + 1);
            const bool badKey = lua_isnil(L, -1) || (lua_type(L, -1) == LUA_TNUMBER && std::isnan(lua_tonumber(L, -1)));
            if (badKey) {
                p = keyAt;
                Fail("map key is nil or NaN");
            }
            Decode(depth + 1);
            lua_rawset(L, -3);
        }
    }

    void Decode(int depth) {
        luaL_checkstack(L, 3, "cmsgpack.unpack: too many values");
        Need(1);
        const unsigned char* at = p;
        const unsigned type = *p++;
        if (type <= 0x7f) return lua_pushnumber(L, type);
        if (type >= 0xe0) return lua_pushnumber(L, static_cast<int>(type) - 0x100);
        if ((type & 0xe0) == 0xa0) return PushString(type & 0x1f);
        if ((type & 0xf0) == 0x90) return Array(type & 0x0f, depth);
        if ((type & 0xf0) == 0x80) return Map(type & 0x0f, depth);
        switch (type) {
            case 0xc0:
                return lua_pushnil(L);
            case 0xc2:
            case 0xc3:
                return lua_pushboolean(L, type == 0xc3);
            case 0xc4:
            case 0xd9:
                return PushString(BigEndian(1));
            case 0xc5:
            case 0xda:
                return PushString(BigEndian(2));
            case 0xc6:
            case 0xdb:
                return PushString(BigEndian(4));
            case 0xca:
                return lua_pushnumber(L, std::bit_cast<float>(static_cast<uint32_t>(BigEndian(4))));
            case 0xcb:
                return lua_pushnumber(L, std::bit_cast<double>(BigEndian(8)));
            case 0xcc:
                return lua_pushnumber(L, static_cast<lua_Number>(BigEndian(1)));
            case 0xcd:
                return lua_pushnumber(L, static_cast<lua_Number>(BigEndian(2)));
            case 0xce:
                return lua_pushnumber(L, static_cast<lua_Number>(BigEndian(4)));
            case 0xcf:
                return lua_pushnumber(L, static_cast<lua_Number>(BigEndian(8)));
            case 0xd0:
                return lua_pushnumber(L, static_cast<int8_t>(BigEndian(1)));
            case 0xd1:
                return lua_pushnumber(L, static_cast<int16_t>(BigEndian(2)));
            case 0xd2:
                return lua_pushnumber(L, static_cast<int32_t>(BigEndian(4)));
            case 0xd3:
                return lua_pushnumber(L, static_cast<lua_Number>(static_cast<int64_t>(BigEndian(8))));
            case 0xdc:
                return Array(BigEndian(2), depth);
            case 0xdd:
                return Array(BigEndian(4), depth);
            case 0xde:
                return Map(BigEndian(2), depth);
            case 0xdf:
                return Map(BigEndian(4), depth);
            case 0xc7:
            case 0xc8:
            case 0xc9:
            case 0xd4:
            case 0xd5:
            case 0xd6:
            case 0xd7:
            case 0xd8:
                p = at;
                Fail("msgpack extension types are not supported");
            default:
                p = at;
                Fail("invalid msgpack type byte 0xc1");
        }
    }
};

int Unpack(lua_State* L) {
    size_t length = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(luaL_checklstring(L, 1, &length));
    Decoder decoder{L, data, data, data + length};
    const int base = lua_gettop(L);
    while (decoder.p != decoder.end) decoder.Decode(0);
    return lua_gettop(L) - base;
}

}  // namespace

int luaopen_cmsgpack(lua_State* L) {
    static const luaL_Reg kFunctions[] = {{"pack", Pack}, {"unpack", Unpack}, {nullptr, nullptr}};
    lua_newtable(L);
    luaL_register(L, nullptr, kFunctions);
    return 1;
}

}  // namespace engine::lua
