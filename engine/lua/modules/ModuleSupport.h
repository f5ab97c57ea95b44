#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <lua.hpp>
#include <utility>

namespace engine::lua {

// Runs a lua_CFunction's body and turns a C++ exception into a Lua error. The message is copied out
// first so that lua_error (a longjmp or a foreign unwind) never runs while the body's C++ objects or
// the exception object are alive. Lua errors raised inside the body are not caught here: only
// std::exception is, and a Lua error is never one.
template <typename Body>
int CallProtected(lua_State* L, const char* where, Body&& body) {
    char message[1024];
    bool failed = false;
    int results = 0;
    try {
        results = std::forward<Body>(body)();
    } catch (const std::exception& e) {
        std::snprintf(message, sizeof message, "%s: %s", where, e.what());
        failed = true;
    }
    if (failed) {
        lua_pushstring(L, message);
        return lua_error(L);
    }
    return results;
}

// A Lua number narrowed to float by IEEE round-to-nearest-even, as the conversion itself does: a value
// just past the largest float still rounds down to it; only from there plus half a unit in the last
// place on does it become an infinity. NaN stays NaN.
inline float ToFloat(double value) { return static_cast<float>(value); }

// Strict UTF-8: no overlong forms, no UTF-16 surrogates, nothing past U+10FFFF.
inline bool IsUtf8(const char* text, size_t length) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length) {
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t extra = 0;
        uint32_t code = 0;
        uint32_t lowest = 0;
        if ((lead & 0xe0) == 0xc0) {
            extra = 1, code = lead & 0x1f, lowest = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            extra = 2, code = lead & 0x0f, lowest = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            extra = 3, code = lead & 0x07, lowest = 0x10000;
        } else {
            return false;
        }
        if (length - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xc0) != 0x80) return false;
            code = (code << 6) | (s[i + k] & 0x3f);
        }
        if (code < lowest || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace engine::lua
