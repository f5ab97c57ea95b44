// "lz4": raw LZ4 blocks, without a frame or a size header.
//
// compress(s) returns the block; decompress(block, size) returns the original data, where size is
// its length in bytes (an upper bound is accepted: the result is as long as what the block holds).

#include <lz4.h>

#include <lua.hpp>

#include "engine/lua/modules/NativeModules.h"

namespace engine::lua {
namespace {

int Compress(lua_State* L) {
    size_t length = 0;
    const char* data = luaL_checklstring(L, 1, &length);
    if (length > LZ4_MAX_INPUT_SIZE) luaL_argerror(L, 1, "data too large for an LZ4 block");
    const int bound = LZ4_compressBound(static_cast<int>(length));
    // The scratch buffer is a userdata so that an error anywhere leaves nothing to free.
    auto* out = static_cast<char*>(lua_newuserdata(L, static_cast<size_t>(bound)));
    const int written = LZ4_compress_default(data, out, static_cast<int>(length), bound);
    if (written <= 0) luaL_error(L, "lz4.compress: compression failed");
    lua_pushlstring(L, out, static_cast<size_t>(written));
    return 1;
}

int Decompress(lua_State* L) {
    size_t length = 0;
    const char* block = luaL_checklstring(L, 1, &length);
    const lua_Number size = luaL_checknumber(L, 2);
    if (!(size >= 0)) luaL_argerror(L, 2, "size must not be negative");
    if (size > LZ4_MAX_INPUT_SIZE) luaL_argerror(L, 2, "size too large for an LZ4 block");
    if (length > LZ4_MAX_INPUT_SIZE) luaL_argerror(L, 1, "block too large");
    // A block cannot expand more than 255 times, so a larger bound needs no larger buffer.
    const double most = static_cast<double>(length) * 255 + 64;
    const int capacity = static_cast<int>(size < most ? size : most);
    auto* out = static_cast<char*>(lua_newuserdata(L, static_cast<size_t>(capacity) + 1));
    const int decoded = LZ4_decompress_safe(block, out, static_cast<int>(length), capacity);
    if (decoded < 0) {
        luaL_error(L, "lz4.decompress: corrupt block, or original size larger than %d bytes", capacity);
    }
    lua_pushlstring(L, out, static_cast<size_t>(decoded));
    return 1;
}

}  // namespace

int luaopen_lz4(lua_State* L) {
    static const luaL_Reg kFunctions[] = {{"compress", Compress}, {"decompress", Decompress}, {nullptr, nullptr}};
    lua_newtable(L);
    luaL_register(L, nullptr, kFunctions);
    return 1;
}

}  // namespace engine::lua
