// The native Lua modules' decoders over bytes from outside, in one Lua runtime opened as the game's
// is: the first byte picks lz4.decompress, struct.unpack (a format of its own length, then the data),
// cmsgpack.unpack, or pb.decode of a message of a small loaded schema (proto3 or proto2). A decoder
// returns or raises a Lua error, never more; what decodes encodes and decodes again to the same
// value.
#include <google/protobuf/descriptor.pb.h>

#include <cstdint>
#include <cstdio>
#include <lua.hpp>
#include <string>

#include "engine/lua/LuaRuntime.h"
#include "engine/testing/ProtoSchema.h"
#include "fuzz/FuzzCheck.h"

namespace {

namespace gpb = google::protobuf;
using engine::testing::AddProtoEnum;
using engine::testing::AddProtoField;
using Field = gpb::FieldDescriptorProto;

// Builds the serialized descriptor set that pb.load takes, so no schema file is needed. It holds
// two files: one marked proto3, and one with no syntax set, which protobuf takes as proto2.
std::string Schema() {
    gpb::FileDescriptorSet set;
    gpb::FileDescriptorProto* file = set.add_file();
    file->set_name("fz/rec.proto");
    file->set_package("fz");
    file->set_syntax("proto3");
    AddProtoEnum(file, "Kind", {{"KIND_NONE", 0}, {"KIND_A", 1}, {"KIND_B", 2}});
    gpb::DescriptorProto* rec = file->add_message_type();
    rec->set_name("Rec");
    AddProtoField(rec, "i32", 1, Field::TYPE_INT32);
    AddProtoField(rec, "i64", 2, Field::TYPE_INT64);
    AddProtoField(rec, "u64", 3, Field::TYPE_UINT64);
    AddProtoField(rec, "s32", 4, Field::TYPE_SINT32);
    AddProtoField(rec, "text", 5, Field::TYPE_STRING);
    AddProtoField(rec, "raw", 6, Field::TYPE_BYTES);
    AddProtoField(rec, "d", 7, Field::TYPE_DOUBLE);
    AddProtoField(rec, "f", 8, Field::TYPE_FLOAT);
    AddProtoField(rec, "flag", 9, Field::TYPE_BOOL);
    // Enum and message fields name their type in full with a leading dot. The label is spelled out
    // here because the type name comes after it.
    AddProtoField(rec, "kind", 10, Field::TYPE_ENUM, Field::LABEL_OPTIONAL, ".fz.Kind");
    AddProtoField(rec, "list", 11, Field::TYPE_INT32, Field::LABEL_REPEATED);
    AddProtoField(rec, "names", 12, Field::TYPE_STRING, Field::LABEL_REPEATED);
    // `next` and `kids` refer back to Rec, so the payload decides how deep the messages nest, and
    // decoder and encoder both have to recurse.
    AddProtoField(rec, "next", 13, Field::TYPE_MESSAGE, Field::LABEL_OPTIONAL, ".fz.Rec");
    AddProtoField(rec, "kids", 14, Field::TYPE_MESSAGE, Field::LABEL_REPEATED, ".fz.Rec");
    AddProtoField(rec, "fx32", 15, Field::TYPE_FIXED32);
    AddProtoField(rec, "sf64", 16, Field::TYPE_SFIXED64);
    AddProtoField(rec, "kinds", 17, Field::TYPE_ENUM, Field::LABEL_REPEATED, ".fz.Kind");
    // A protobuf map is a repeated field of a nested entry message, which is made just below with
    // the map_entry option, its key as field 1 and its value as field 2. The entry's name has to
    // be the field's name in camel case followed by Entry.
    AddProtoField(rec, "counts", 18, Field::TYPE_MESSAGE, Field::LABEL_REPEATED, ".fz.Rec.CountsEntry");
    gpb::DescriptorProto* counts = rec->add_nested_type();
    counts->set_name("CountsEntry");
    counts->mutable_options()->set_map_entry(true);
    AddProtoField(counts, "key", 1, Field::TYPE_STRING);
    AddProtoField(counts, "value", 2, Field::TYPE_INT32);

    gpb::FileDescriptorProto* legacy = set.add_file();
    legacy->set_name("fz/old.proto");
    legacy->set_package("fz");
    // Old uses Kind and Rec from the first file, so that file has to be named as a dependency, and
    // it stands earlier in the set.
    legacy->add_dependency("fz/rec.proto");
    gpb::DescriptorProto* old = legacy->add_message_type();
    old->set_name("Old");
    // Required fields exist in proto2 and not in proto3, which is why Old has a file of its own.
    AddProtoField(old, "id", 1, Field::TYPE_INT32, Field::LABEL_REQUIRED);
    AddProtoField(old, "note", 2, Field::TYPE_STRING);
    AddProtoField(old, "kind", 3, Field::TYPE_ENUM, Field::LABEL_OPTIONAL, ".fz.Kind");
    AddProtoField(old, "rec", 4, Field::TYPE_MESSAGE, Field::LABEL_OPTIONAL, ".fz.Rec");
    // Repeated numbers are packed by default in proto3 and written with a tag for each in proto2,
    // so this field differs from `list` in its default form.
    AddProtoField(old, "big", 5, Field::TYPE_UINT32, Field::LABEL_REPEATED);
    return set.SerializeAsString();
}

// One(selector, payload) returns nil, or the property the input broke. Decoders run under pcall:
// their errors are answers; the encoders and the second decode run bare, so any error there is a
// broken property too.
constexpr const char* kDriver = R"lua(
local lz4, struct, cmsgpack, pb = require "lz4", require "struct", require "cmsgpack", require "pb"
local wide = 2 ^ 53

-- Deep equality; NaN equals NaN.
local function same(a, b, path)
    if type(a) ~= type(b) then error(path .. ": " .. type(a) .. " ~= " .. type(b), 0) end
    if type(a) == "table" then
        -- A table key is a new table after a round trip: those entries are only counted.
        local ka, kb = 0, 0
        for k, v in pairs(a) do
            if type(k) == "table" then ka = ka + 1 else same(v, b[k], path .. "." .. tostring(k)) end
        end
        for k in pairs(b) do
            if type(k) == "table" then
                kb = kb + 1
            elseif a[k] == nil then
                error(path .. "." .. tostring(k) .. " is extra", 0)
            end
        end
        if ka ~= kb then error(path .. ": " .. ka .. " ~= " .. kb .. " table keys", 0) end
    elseif a ~= b and not (a ~= a and b ~= b) then
        error(path .. ": " .. tostring(a) .. " ~= " .. tostring(b), 0)
    end
end

local function pack(...) return { n = select("#", ...), ... } end

local checks = {}

checks[0] = function(payload)
    if #payload < 2 then return end
    local size = payload:byte(1) * 256 + payload:byte(2)
    local ok, out = pcall(lz4.decompress, payload:sub(3), size)
    if not ok then return end
    assert(type(out) == "string" and #out <= size, "lz4: no more than the size asked for")
    assert(lz4.decompress(lz4.compress(out), #out) == out, "lz4: compress and decompress give the data back")
end

checks[1] = function(payload)
    if #payload < 1 then return end
    local n = payload:byte(1) % 16
    local format, data = payload:sub(2, 1 + n), payload:sub(2 + n)
    local first = pack(pcall(struct.unpack, format, data))
    if not first[1] then return end
    assert(type(first[first.n]) == "number" and first[first.n] <= #data + 1, "struct: the next position")
    -- c0 takes the length read before it, so its values do not pack back one for one.
    if format:find("c0", 1, true) then return end
    local values = { unpack(first, 2, first.n - 1) }
    -- 64-bit integers lose precision past 2^53 (2^64 - 1 reads as 2^64, which no integer holds).
    for _, v in ipairs(values) do
        if type(v) == "number" and math.abs(v) >= wide then return end
    end
    local again = pack(struct.unpack(format, struct.pack(format, unpack(first, 2, first.n - 1))))
    same(values, { unpack(again, 1, again.n - 1) }, "struct")
end

checks[2] = function(payload)
    local first = pack(pcall(cmsgpack.unpack, payload))
    if not first[1] then return end
    local values = { n = first.n - 1, unpack(first, 2, first.n) }
    local again = pack(cmsgpack.unpack(cmsgpack.pack(unpack(values, 1, values.n))))
    same(values, again, "cmsgpack")
end

local function pbcheck(typeName, payload)
    local ok, first = pcall(pb.decode, typeName, payload)
    if not ok then return end
    assert(type(first) == "table", "pb: a message decodes to a table")
    same(first, pb.decode(typeName, pb.encode(typeName, first)), "pb")
end
checks[3] = function(payload) pbcheck("fz.Rec", payload) end
checks[4] = function(payload) pbcheck("fz.Old", payload) end

function FuzzOne(selector, payload)
    local ok, broken = pcall(checks[selector % 5], payload)
    if not ok then return tostring(broken) end
    return nil
end
)lua";

// Returns the one Lua state that the inputs share, with the schema loaded and FuzzOne defined on
// the first call. What an input leaves in that state is still there for the next.
lua_State* State() {
    // Closed at exit, so that what the state holds is freed.
    static engine::lua::LuaRuntime runtime;
    // Set up once. The runtime has to be declared first, as the lambda opens its work on that
    // state.
    static const bool ready = [] {
        lua_State* L = runtime.State();
        const std::string schema = Schema();
        lua_getglobal(L, "require");
        lua_pushliteral(L, "pb");
        // An unprotected call: should a module fail to load, no handler here catches the error, so
        // a broken setup stops the run instead of passing unseen. It leaves the pb module on top
        // of the stack.
        lua_call(L, 1, 1);
        lua_getfield(L, -1, "load");
        // Passed with its length, as the serialized schema is binary and can hold zero bytes.
        lua_pushlstring(L, schema.data(), schema.size());
        lua_call(L, 1, 1);
        FUZZ_CHECK(lua_toboolean(L, -1), "the schema loads");
        // Removes the result of load and the pb module under it, leaving the stack as it was
        // found.
        lua_pop(L, 2);
        // Compiles the driver and also runs it: that requires the four modules and defines the
        // global FuzzOne. The chunk returns nothing, so there is nothing to pop.
        FUZZ_CHECK(luaL_dostring(L, kDriver) == 0, "the driver compiles");
        return true;
    }();
    (void)ready;
    return runtime.State();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no selector, and size - 1 below would wrap round to a huge
    // length.
    if (size == 0) return 0;
    lua_State* L = State();
    const int top = lua_gettop(L);
    lua_getglobal(L, "FuzzOne");
    // The driver takes this byte modulo 5, so each value picks a check: 7 gives 2, cmsgpack, and
    // 255 gives 0, lz4.
    lua_pushnumber(L, data[0]);
    // The rest of the input, possibly empty. The lz4 check reads its first two bytes as the output
    // size, so 01 2C asks for at most 300 bytes. The struct check takes its first byte modulo 16
    // as the format's length, so 12 hex, or 18, means two format characters with the data after
    // them.
    lua_pushlstring(L, reinterpret_cast<const char*>(data + 1), size - 1);
    // Unprotected, which works because FuzzOne runs the check under its own pcall and hands a
    // failure back as a string. One result is asked for, so nil is there to test when nothing
    // broke.
    lua_call(L, 2, 1);
    // Printed before the check below, which knows only that something failed, while the string on
    // the stack says which property and where.
    if (!lua_isnil(L, -1)) std::fprintf(stderr, "lua_modules: %s\n", lua_tostring(L, -1));
    FUZZ_CHECK(lua_isnil(L, -1), "every module keeps its properties");
    // Drops the result. The state lives on between inputs, so one value left behind each time
    // would in the end overflow its stack.
    lua_settop(L, top);
    // Keeps the garbage of one input from piling up across millions.
    lua_gc(L, LUA_GCSTEP, 0);
    // The collector was asked for a step, not a full cycle, which keeps the cost of each input
    // small.
    return 0;
}
