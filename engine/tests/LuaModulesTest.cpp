/*
 * Exercises the native Lua modules for JSON, parsing, binary packing, MessagePack, LZ4 and
 * protobuf from inside a bare Lua state. Most tests are one Lua chunk that does its own asserting:
 * Run turns the outcome into a string, so an empty result means that nothing failed, and Fails
 * demands an error message instead. Tests of bad input walk a table of snippets, each with a
 * fragment its message must contain. The protobuf tests first build descriptors with the C++
 * protobuf classes, serialise them and hand them to pb.load, so the schema takes the same path as
 * one loaded by a script.
 */
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>
#include <vector>

#include "engine/lua/modules/NativeModules.h"
#include "engine/testing/ProtoSchema.h"

namespace {

namespace gpb = google::protobuf;
using engine::testing::AddProtoEnum;
using engine::testing::AddProtoField;

// A bare Lua state with the standard libraries and our native modules, and a few helpers for snippets.
class LuaModules : public ::testing::Test {
protected:
    // luaL_openlibs comes first: it provides the package table through which the tests find the
    // modules, and the string and table functions that the helpers and snippets use.
    LuaModules() : L(luaL_newstate()) {
        luaL_openlibs(L);
        engine::lua::OpenNativeModules(L);
        // same compares two values in depth and raises with the path of the first difference: {
        // list = { 1 } } against { list = { 2 } } gives "value.list.1: 1 ~= 2". The second loop
        // catches keys that only b has. NaN counts as equal to NaN, and 0 equals -0, so the sign
        // of zero needs a check of its own. A table that contains itself would recurse without
        // end. The extra parentheses in hex drop the replacement count that gsub also returns.
        const char* helpers = R"lua(
            function same(a, b, path)
                path = path or "value"
                if type(a) ~= type(b) then
                    error(path .. ": " .. type(a) .. " ~= " .. type(b), 0)
                end
                if type(a) ~= "table" then
                    if a ~= b and not (a ~= a and b ~= b) then
                        error(path .. ": " .. tostring(a) .. " ~= " .. tostring(b), 0)
                    end
                    return
                end
                for k, v in pairs(a) do same(v, b[k], path .. "." .. tostring(k)) end
                for k in pairs(b) do
                    if a[k] == nil then error(path .. "." .. tostring(k) .. " is extra", 0) end
                end
            end
            function hex(s) return (s:gsub(".", function(c) return string.format("%02x", c:byte()) end)) end
        )lua";
        // EXPECT rather than ASSERT, because the fatal macros of GoogleTest can't be used in a
        // constructor.
        EXPECT_EQ(Run(helpers), "");
    }

    ~LuaModules() override { lua_close(L); }

    // Runs a chunk: "" when it succeeds, else its error message.
    std::string Run(const std::string& code) {
        std::string message;
        // A non-zero result leaves the error object on top of the stack. lua_tostring gives null
        // for an object that is neither a string nor a number, and its pointer is good only while
        // the value stays on the stack, so the text is copied before lua_settop clears it.
        // Clearing also drops any results of a successful chunk, so each call starts with an empty
        // stack.
        if (luaL_dostring(L, code.c_str()) != 0) {
            const char* text = lua_tostring(L, -1);
            message = text != nullptr ? text : "(error object is not a string)";
        }
        lua_settop(L, 0);
        return message;
    }

    // Runs a chunk that must fail; returns its error message.
    std::string Fails(const std::string& code) {
        // The check is not fatal, so a snippet that wrongly succeeds returns "" here, and the
        // caller's search for its fragment then fails as well, naming the snippet.
        const std::string message = Run(code);
        EXPECT_NE(message, "") << "expected an error from: " << code;
        return message;
    }

    lua_State* L;
};

TEST_F(LuaModules, EveryModuleIsLoadedForRequire) {
    // require returns an entry already present in package.loaded without searching for a file, so
    // the second assertion shows that scripts get the very table that was registered.
    EXPECT_EQ(Run(R"lua(
        for _, name in ipairs { "cjson", "cjson.safe", "lpeg", "struct", "cmsgpack", "lz4", "pb" } do
            assert(type(package.loaded[name]) == "table", name)
            assert(require(name) == package.loaded[name], name)
        end
    )lua"),
              "");
}

TEST_F(LuaModules, DebianCjsonAndLpegRunOnLuaJit) {
    // The "x\0y" entry shows that strings pass by length and aren't cut at a zero byte. cjson
    // raises on bad text while cjson.safe returns nil and a message. In the last line, -1 matches
    // only where no character is left, so the pattern takes "a" but not "ab".
    EXPECT_EQ(Run(R"lua(
        local cjson, safe, lpeg = require "cjson", require "cjson.safe", require "lpeg"
        local text = cjson.encode { list = { 1, 2.5, "x\0y" }, flag = false }
        same(cjson.decode(text), { list = { 1, 2.5, "x\0y" }, flag = false })
        assert(not pcall(cjson.decode, "{oops"))
        local value, err = safe.decode "{oops"
        assert(value == nil and type(err) == "string", "cjson.safe returns nil and a message")
        local digits = lpeg.C(lpeg.R "09" ^ 1)
        local list = lpeg.Ct(digits * ("," * digits) ^ 0)
        same(list:match "12,3,456", { "12", "3", "456" })
        assert(lpeg.match(lpeg.P "a" * -1, "ab") == nil)
    )lua"),
              "");
}

TEST_F(LuaModules, StructLaysOutBytesInTheChosenOrderAndAlignment) {
    // With "!4" the int after one byte moves to offset 4, so "!4<bi4" packs 1 and 2 as 01, three
    // zero bytes, then 02000000. "!2" caps the alignment at 2 and leaves one padding byte. A bare
    // "!" aligns the double to 8: seven bytes of padding and eight of zero value make the 15
    // zeros. Without "!" nothing is aligned, and x adds its one zero byte. c4 pads a short string
    // with zeros, c2 cuts a long one, and c0 writes the whole string with no length.
    EXPECT_EQ(Run(R"lua(
        local struct = require "struct"
        local cases = {
            { "<i4", { 1 }, "01000000" },
            { ">i4", { 1 }, "00000001" },
            { ">h", { -2 }, "fffe" },
            { "<I3", { 0x010203 }, "030201" },
            { ">i3", { -1 }, "ffffff" },
            { "<b", { 200 }, "c8" },
            { "!4<bi4", { 1, 2 }, "0100000002000000" },
            { "!<bd", { 1, 0 }, "01" .. string.rep("00", 15) },
            { "!2<bi4", { 1, 2 }, "010002000000" },
            { "<bxh", { 1, 2 }, "01000200" },
            { ">d", { 1.5 }, "3ff8000000000000" },
            { ">f", { -0.5 }, "bf000000" },
            { "s", { "ab" }, "616200" },
            { "z", { "" }, "00" },
            { "c4", { "ab" }, "61620000" },
            { "c2", { "abcd" }, "6162" },
            { "c0", { "a\0b" }, "610062" },
            { "<L", { 2 ^ 63 }, "0000000000000080" },
            { "<l", { -2 ^ 53 }, "000000000000e0ff" },
        }
        for _, c in ipairs(cases) do
            local got = hex(struct.pack(c[1], unpack(c[2])))
            assert(got == c[3], c[1] .. " packed " .. got)
        end
    )lua"),
              "");
}

TEST_F(LuaModules, StructUnpacksWhatItPacks) {
    // unpack returns the values followed by the position after the last byte read, hence the extra
    // #packed + 1. A length read for c0 is used up and not returned: "Bc0c3" packs three values
    // and gives back two. expected is a copy, so that removing the length leaves the case's own
    // values alone. In the last check, b takes offset 0, i4 offsets 4 to 7, x offset 8, and h is
    // aligned to 10, which ends at 12.
    EXPECT_EQ(Run(R"lua(
        local struct = require "struct"
        local cases = { -- format, values, whether its size is fixed
            { "<bBhHi4I4", { -128, 255, -32768, 65535, -2 ^ 31, 2 ^ 32 - 1 }, true },
            { ">bBhHi4I4", { 127, 0, 32767, 1, 2 ^ 31 - 1, 0 }, true },
            { "<lLi8I8", { -2 ^ 53, 2 ^ 53, -1, 2 ^ 63 }, true },
            { ">i1i2i3i5i6i7I5", { -1, -300, -70000, -2 ^ 35, 2 ^ 40, -2 ^ 50, 2 ^ 39 }, true },
            { "!8<bdbfbi2", { 1, -1e300, 2, 0.25, 3, -7 }, true },
            { "=Td c3", { 12345, 1 / 3, "\0\0\255" }, true },
            { "zc5s", { "first", "a\0b\0c", "" }, false },
            { "Bc0c3", { 3, "a\0b", "\0\0\255" }, false },
        }
        for _, c in ipairs(cases) do
            local format, values, fixed = c[1], c[2], c[3]
            local packed = struct.pack(format, unpack(values))
            local out = { struct.unpack(format, packed) }
            local expected = {}
            for i, v in ipairs(values) do expected[i] = v end
            if format:find "c0" then table.remove(expected, 1) end -- the length is read into the string
            expected[#expected + 1] = #packed + 1
            same(out, expected, format)
            if fixed then assert(struct.size(format) == #packed, format .. " size") end
        end
        local a, b, next = struct.unpack("<hh", "xx\1\0\2\0", 3)
        assert(a == 1 and b == 2 and next == 7, "unpack from a position")
        assert(struct.size "!4 b i4 x h" == 12)
    )lua"),
              "");
}

TEST_F(LuaModules, StructRejectsBadFormatsAndData) {
    struct Case {
        const char* code;
        const char* message;
    };
    // Many cases sit right at a limit. For the one-byte string 'a', position 2 is just past the
    // end and still a legal start, so it fails for lack of data, while 3 is outside. '!4 i3' fails
    // because the smaller of 3 and 4 becomes the alignment. In 'bc0' the byte 255 is read as the
    // signed length -1, and in 'Bc0' the 9 asks for more than the three bytes that follow. 2^64 is
    // the first value too large for I8. A zero byte in the format is reported as a bad option and
    // does not end the format.
    const Case cases[] = {
        {"struct.pack('q', 1)", "invalid format option 'q'"},
        {"struct.pack('i9', 1)", "integer size in format must be 1 to 8"},
        {"struct.pack('i0', 1)", "integer size in format must be 1 to 8"},
        {"struct.pack('i99999999999', 1)", "size in format is too large"},
        {"struct.pack('!3i4', 1)", "not a power of 2"},
        {"struct.pack('!4 i3', 1)", "alignment that is not a power of 2"},
        {"struct.pack('i4', 'x')", "number expected"},
        {"struct.pack('i4')", "number expected"},
        {"struct.pack('i8', 1/0)", "cannot be packed as an integer"},
        {"struct.pack('I8', 2^64)", "cannot be packed as an integer"},
        {"struct.pack('s', 'a\\0b')", "string contains zeros"},
        {"struct.size('bs')", "variable size"},
        {"struct.size('c0')", "variable size"},
        {"struct.unpack('<i4', '\\1\\2')", "data string too short for format option 'i' at byte 1"},
        {"struct.unpack('bd', '\\1\\2')", "data string too short for format option 'd' at byte 2"},
        {"struct.unpack('!8 b d', '\\1\\2')", "data string too short"},
        {"struct.unpack('bx', '\\1')", "data string too short for format option 'x'"},
        {"struct.unpack('z', 'abc')", "unfinished zero-terminated string at byte 1"},
        {"struct.unpack('c0', 'abc')", "needs a length read just before it"},
        {"struct.unpack('bc0', '\\255abc')", "negative or invalid length"},
        {"struct.unpack('Bc0', '\\9abc')", "data string too short for format option 'c'"},
        {"struct.unpack('b', 'a', 0)", "initial position is outside the string"},
        {"struct.unpack('b', 'a', -1)", "initial position is outside the string"},
        {"struct.unpack('b', 'a', 3)", "initial position is outside the string"},
        {"struct.unpack('b', 'a', 2)", "data string too short"},
        {"struct.unpack('b\\0', 'ab')", "invalid format option (byte 0)"},
    };
    // struct is assigned as a global here, so it stays in the state for the snippets run below.
    ASSERT_EQ(Run("struct = require 'struct'"), "");
    for (const Case& c : cases) {
        // The Run after << is evaluated only when the expectation fails, to print the actual
        // message.
        EXPECT_NE(Fails(c.code).find(c.message), std::string::npos) << c.code << " -> " << Run(c.code);
    }
}

TEST_F(LuaModules, MsgpackWritesTheSmallestStandardForms) {
    // pack joins all its arguments into one string, each in its shortest form. 127 fits the single
    // byte 7f, 128 needs cc and a byte, 256 needs cd and two; on the negative side -32 is e0 and
    // -33 becomes d0df. 2^64 no longer fits an unsigned 64-bit integer and is written as a double,
    // as is -0.0, which would lose its sign as an integer. "\255" is not valid UTF-8 and goes out
    // as binary (c4), while the 32 letters go out as a string (d9). An empty table is written as
    // an array.
    EXPECT_EQ(Run(R"lua(
        local mp = require "cmsgpack"
        local cases = {
            { mp.pack(1, -1, "a", true, false, nil), "01ffa161c3c2c0" },
            { mp.pack(127, 128, 255, 256, 65535, 65536), "7fcc80ccffcd0100cdffffce00010000" },
            { mp.pack(2 ^ 32, 2 ^ 64 - 2048), "cf0000000100000000cffffffffffffff800" },
            { mp.pack(-32, -33, -128, -129, -32768, -32769), "e0d0dfd080d1ff7fd18000d2ffff7fff" },
            { mp.pack(-2 ^ 31, -2 ^ 31 - 1, -2 ^ 63), "d280000000d3ffffffff7fffffffd38000000000000000" },
            { mp.pack(0.5, -0.0, 2 ^ 64), "cb3fe0000000000000cb8000000000000000cb43f0000000000000" },
            { mp.pack({}, { 1, 2 }, { a = 1 }), "90920102" .. "81a16101" },
            { mp.pack("\255", string.rep("x", 32)), "c401ffd920" .. string.rep("78", 32) },
        }
        for _, c in ipairs(cases) do
            assert(hex(c[1]) == c[2], c[2] .. " but packed " .. hex(c[1]))
        end
    )lua"),
              "");
}

TEST_F(LuaModules, MsgpackUnpacksEveryValueItPacks) {
    // The numbers lie on both sides of each change of integer width, and the strings are long
    // enough to need one-, two- and four-byte lengths, for text as well as for binary data.
    // Results are counted with select("#", ...), because # on a table doesn't count nils reliably.
    // Dividing 1 by the result tells -0 from 0, which same can't do. Empty input is valid and
    // gives no values.
    EXPECT_EQ(Run(R"lua(
        local mp = require "cmsgpack"
        local values = {
            0, 1, 127, 128, 255, 256, 65535, 65536, 2 ^ 32 - 1, 2 ^ 32, 2 ^ 53, 2 ^ 63,
            -1, -32, -33, -128, -129, -32768, -32769, -2 ^ 31, -2 ^ 31 - 1, -2 ^ 53, -2 ^ 63,
            0.5, -1e-300, 1 / 3, 1 / 0, -1 / 0, 0 / 0,
            "", "h\195\169llo", string.rep("x", 40), string.rep("y", 300), string.rep("z", 70000),
            "a\0b\255", string.rep("\0\255", 200), string.rep("\128", 70000),
            true, false,
            { 1, 2, { 3, { 4, "five" } } }, { a = 1, [10] = 2, [1.5] = "x", [true] = false },
            { [1] = "one", [3] = "three" }, {}, { { {} } },
        }
        local n = #values
        local packed = mp.pack(unpack(values, 1, n))
        local out = { mp.unpack(packed) }
        assert(select("#", mp.unpack(packed)) == n, "count")
        same(out, values)
        local z = mp.unpack(mp.pack(-0.0))
        assert(1 / z == -1 / 0, "negative zero keeps its sign")
        local a, b, c = mp.unpack(mp.pack(1, nil, 3))
        assert(a == 1 and b == nil and c == 3, "nil in the middle")
        assert(select("#", mp.unpack "") == 0)
    )lua"),
              "");
}

TEST_F(LuaModules, MsgpackReadsFormsOtherEncodersWrite) {
    // These are valid but mostly longer than what pack writes: d0ff is a one-byte integer -1 that
    // pack writes as ff, and dc0002 is a two-byte array count where 92 would do. In the df case
    // the one pair has the value nil, which a Lua table can't hold, so the result is empty. Spaces
    // in the hex text are there for reading and are stripped first. Assigning to a single local
    // drops the count from gsub.
    EXPECT_EQ(Run(R"lua(
        local mp = require "cmsgpack"
        local cases = {
            { "ca3fc00000", 1.5 },
            { "d0ff", -1 },
            { "d3ffffffffffffffff", -1 },
            { "cf0000000100000000", 2 ^ 32 },
            { "dc000201 02", { 1, 2 } },
            { "dd0000000100", { 0 } },
            { "de0001a16b01", { k = 1 } },
            { "df00000001a16bc0", {} },
            { "c50003000102", "\0\1\2" },
            { "c60000000161", "a" },
            { "da0002 6869", "hi" },
            { "db000000026869", "hi" },
        }
        for _, c in ipairs(cases) do
            local bytes = c[1]:gsub(" ", ""):gsub("..", function(h) return string.char(tonumber(h, 16)) end)
            same(mp.unpack(bytes), c[2], c[1])
        end
    )lua"),
              "");
}

// Covers what pack refuses, what unpack refuses, and the depth limit the two share. The loop over
// prefixes treats length 0 apart, because empty input unpacks to no values without an error; every
// longer prefix must be reported as truncated.
TEST_F(LuaModules, MsgpackRejectsWhatItCannotRepresent) {
    struct Case {
        const char* code;
        const char* message;
    };
    // Bytes are written as decimal Lua escapes: 146 is 0x92, an array of two that is followed by
    // only one element. After 221 and 223 comes a huge element count with almost no data behind
    // it, which must end as truncated data. 193 is 0xc1, the one type byte MessagePack leaves
    // unused. 145 opens a one-element array, so 64 of them around the empty array 144 make 65
    // levels and fail, while 63 around it make 64, which the end of this test accepts.
    const Case cases[] = {
        {"mp.pack(print)", "cannot pack a value of type function"},
        {"mp.pack({ f = coroutine.create(print) })", "cannot pack a value of type thread"},
        {"local t = {}; t.self = t; mp.pack(t)", "contains itself"},
        {"local t = { 1 }; t[2] = { { t } }; mp.pack(t)", "contains itself"},
        {"local t = {}; for i = 1, 70 do t = { t } end; mp.pack(t)", "nested deeper than 64 levels"},
        {"mp.unpack('\\146\\1')", "truncated data at byte 2"},
        {"mp.unpack('\\217\\5ab')", "truncated data"},
        {"mp.unpack('\\205\\1')", "truncated data"},
        {"mp.unpack('\\221\\255\\255\\255\\255')", "truncated data"},
        {"mp.unpack('\\223\\127\\255\\255\\255\\1')", "truncated data"},
        {"mp.unpack('\\1\\193')", "invalid msgpack type byte 0xc1 at byte 2"},
        {"mp.unpack('\\212\\1\\0')", "extension types are not supported"},
        {"mp.unpack('\\129\\192\\1')", "map key is nil or NaN"},
        {"mp.unpack('\\129\\203\\127\\248\\0\\0\\0\\0\\0\\0\\1')", "map key is nil or NaN"},
        {"mp.unpack(string.rep('\\145', 100000))", "nested deeper than 64 levels"},
        {"mp.unpack(string.rep('\\145', 64) .. '\\144')", "nested deeper than 64 levels"},
        {"mp.unpack(nil)", "string expected"},
    };
    ASSERT_EQ(Run("mp = require 'cmsgpack'"), "");
    for (const Case& c : cases) {
        EXPECT_NE(Fails(c.code).find(c.message), std::string::npos) << c.code << " -> " << Run(c.code);
    }
    // Every strict prefix of one object is truncated, and each must fail cleanly.
    EXPECT_EQ(Run(R"lua(
        local packed = mp.pack { 1, -300, 2 ^ 40, 0.25, "text", string.rep("b", 300), { k = { true, false } } }
        for i = 0, #packed - 1 do
            local ok, err = pcall(mp.unpack, packed:sub(1, i))
            assert(i == 0 and ok or not ok and err:find "truncated", i .. ": " .. tostring(err))
        end
        -- As deep as packing goes unpacks, and packs again.
        local deepest = mp.unpack(string.rep("\145", 63) .. "\144")
        assert(mp.unpack(mp.pack(deepest)))
    )lua"),
              "");
}

TEST_F(LuaModules, Lz4BlocksRoundTrip) {
    // The noise comes from a fixed seed and is the same in each run. The product stays below 2^31
    // * 16807, about 3.6e13, so doubles hold it exactly. The size given to decompress is an upper
    // bound and not the exact length, as the call with 1000 extra bytes shows. The fourth input
    // has 100000 bytes and must shrink below 5000.
    EXPECT_EQ(Run(R"lua(
        local lz4 = require "lz4"
        local noise, seed = {}, 12345
        for i = 1, 5000 do
            seed = seed * 16807 % 2147483647
            noise[i] = string.char(seed % 256)
        end
        local inputs = { "", "a", "a\0b\0\0c", string.rep("abc\0", 25000), table.concat(noise) }
        for i, data in ipairs(inputs) do
            local block = lz4.compress(data)
            assert(lz4.decompress(block, #data) == data, "input " .. i)
            assert(lz4.decompress(block, #data + 1000) == data, "input " .. i .. " with a larger bound")
        end
        assert(#lz4.compress(inputs[4]) < #inputs[4] / 20, "repetitive data shrinks")
    )lua"),
              "");
}

// An LZ4 block carries no checksum, so damage can't always be detected. A cut block must therefore
// either fail or give something other than the data. For the changed blocks, where every seventh
// byte in turn is raised by one modulo 256, only the return from pcall matters and its result is
// ignored.
TEST_F(LuaModules, Lz4RejectsCorruptBlocksAndBadSizes) {
    struct Case {
        const char* code;
        const char* message;
    };
    // block and data are globals set just before the loop. A bound one byte below the real size
    // must fail and not return shortened data. NaN is refused along with negative sizes. An empty
    // string is not a valid block, since even empty data compresses to one byte.
    const Case cases[] = {
        {"lz4.decompress('\\255\\255\\255\\255', 100)", "corrupt block"},
        {"lz4.decompress(block, #data - 1)", "corrupt block"},
        {"lz4.decompress(block, -1)", "size must not be negative"},
        {"lz4.decompress(block, 0/0)", "size must not be negative"},
        {"lz4.decompress(block, 2^40)", "size too large"},
        {"lz4.decompress(block, 'many')", "number expected"},
        {"lz4.decompress(block)", "number expected"},
        {"lz4.decompress('', 10)", "corrupt block"},
        {"lz4.compress({})", "string expected"},
    };
    ASSERT_EQ(Run("lz4 = require 'lz4'; data = string.rep('hello\\0world', 500); block = lz4.compress(data)"), "");
    for (const Case& c : cases) {
        EXPECT_NE(Fails(c.code).find(c.message), std::string::npos) << c.code << " -> " << Run(c.code);
    }
    // A cut or flipped block either fails with a message or decodes to something other than the data.
    EXPECT_EQ(Run(R"lua(
        for i = 0, #block - 1 do
            local ok, out = pcall(lz4.decompress, block:sub(1, i), #data)
            assert(not ok and out:find "corrupt" or ok and out ~= data, "prefix " .. i)
        end
        for i = 1, #block, 7 do
            local bad = block:sub(1, i - 1) .. string.char((block:byte(i) + 1) % 256) .. block:sub(i + 1)
            pcall(lz4.decompress, bad, #data)
        end
    )lua"),
              "");
}

// game/legacy.proto (proto2) imports game/hero.proto (proto3); the set lists the importer first.
std::string GameDescriptorSet() {
    using Field = gpb::FieldDescriptorProto;
    // With the importer first, pb.load can succeed on this set only if it resolves imports by name
    // and doesn't rely on the order of the files.
    gpb::FileDescriptorSet set;

    // No syntax is set on this file, which in a descriptor means proto2. The set owns the file,
    // and the returned pointer is only for filling it in.
    gpb::FileDescriptorProto* legacy = set.add_file();
    legacy->set_name("game/legacy.proto");
    legacy->set_package("game");
    legacy->add_dependency("game/hero.proto");
    // Has no value 0, which proto2 allows. The enum is also closed: encoding mode = 5 is expected
    // to fail, while the proto3 enum Rank lets an unknown 7 through.
    AddProtoEnum(legacy, "Mode", {{"MODE_A", 1}, {"MODE_B", 2}});
    gpb::DescriptorProto* old = legacy->add_message_type();
    old->set_name("Legacy");
    // The one required field: both encoding and decoding must fail without it, and its value 0 is
    // still written.
    AddProtoField(old, "id", 1, Field::TYPE_INT32, Field::LABEL_REQUIRED);
    AddProtoField(old, "mode", 2, Field::TYPE_ENUM, Field::LABEL_OPTIONAL, ".game.Mode");
    AddProtoField(old, "item", 3, Field::TYPE_MESSAGE, Field::LABEL_OPTIONAL, ".game.Item");
    AddProtoField(old, "note", 4, Field::TYPE_STRING);

    gpb::FileDescriptorProto* hero = set.add_file();
    hero->set_name("game/hero.proto");
    hero->set_package("game");
    hero->set_syntax("proto3");
    AddProtoEnum(hero, "Rank", {{"RANK_NONE", 0}, {"RANK_GOLD", 1}, {"RANK_SILVER", 2}});
    gpb::DescriptorProto* item = hero->add_message_type();
    item->set_name("Item");
    AddProtoField(item, "id", 1, Field::TYPE_INT32);
    AddProtoField(item, "label", 2, Field::TYPE_STRING);

    // Refers to itself, which lets the tests nest messages to whatever depth they need.
    gpb::DescriptorProto* node = hero->add_message_type();
    node->set_name("Node");
    AddProtoField(node, "next", 1, Field::TYPE_MESSAGE, Field::LABEL_OPTIONAL, ".game.Node");
    AddProtoField(node, "value", 2, Field::TYPE_INT32);

    // Has a field for most kinds that the module converts: 64-bit integers, a zigzag integer,
    // bytes, a message, an enum, repeated fields and a map. Tests depend on the field numbers,
    // since these fix the tag bytes they compare.
    gpb::DescriptorProto* h = hero->add_message_type();
    h->set_name("Hero");
    AddProtoField(h, "level", 1, Field::TYPE_INT32);
    AddProtoField(h, "exp", 2, Field::TYPE_INT64);
    AddProtoField(h, "name", 3, Field::TYPE_STRING);
    AddProtoField(h, "avatar", 4, Field::TYPE_BYTES);
    AddProtoField(h, "skills", 5, Field::TYPE_INT32, Field::LABEL_REPEATED);
    AddProtoField(h, "weapon", 6, Field::TYPE_MESSAGE, Field::LABEL_OPTIONAL, ".game.Item");
    AddProtoField(h, "bag", 7, Field::TYPE_MESSAGE, Field::LABEL_REPEATED, ".game.Item");
    AddProtoField(h, "rank", 8, Field::TYPE_ENUM, Field::LABEL_OPTIONAL, ".game.Rank");
    AddProtoField(h, "stats", 9, Field::TYPE_MESSAGE, Field::LABEL_REPEATED, ".game.Hero.StatsEntry");
    AddProtoField(h, "guid", 10, Field::TYPE_UINT64);
    AddProtoField(h, "speed", 11, Field::TYPE_DOUBLE);
    AddProtoField(h, "scale", 12, Field::TYPE_FLOAT);
    AddProtoField(h, "alive", 13, Field::TYPE_BOOL);
    AddProtoField(h, "delta", 14, Field::TYPE_SINT32);
    AddProtoField(h, "titles", 15, Field::TYPE_STRING, Field::LABEL_REPEATED);
    AddProtoField(h, "ranks", 16, Field::TYPE_ENUM, Field::LABEL_REPEATED, ".game.Rank");
    // A protobuf map is a repeated field of a nested entry message, marked with map_entry, whose
    // key is field 1 and whose value is field 2. The entry's name follows from the field's: stats
    // gives StatsEntry.
    gpb::DescriptorProto* stats = h->add_nested_type();
    stats->set_name("StatsEntry");
    stats->mutable_options()->set_map_entry(true);
    AddProtoField(stats, "key", 1, Field::TYPE_STRING);
    AddProtoField(stats, "value", 2, Field::TYPE_INT32);

    return set.SerializeAsString();
}

class LuaPb : public LuaModules {
protected:
    // The base constructor has already opened L, and descriptors is initialised before this body.
    // The bytes are pushed with their length because serialised data can contain zeros. They stay
    // available as the Lua global descriptors, so tests can load them again.
    LuaPb() {
        lua_pushlstring(L, descriptors.data(), descriptors.size());
        lua_setglobal(L, "descriptors");
        EXPECT_EQ(Run("pb = require 'pb'; assert(pb.load(descriptors) == true)"), "");
    }

    const std::string descriptors = GameDescriptorSet();
};

TEST_F(LuaPb, EncodesAndDecodesEveryKindOfField) {
    // An enum may be given by name or number but decodes to a number, so the two names are
    // replaced by 1 before comparing. The 7 in ranks has no name in Rank and must still survive.
    // guid is the largest uint64, which no double can hold, so it travels as a string. The second
    // round trip feeds the decoded table back in and uses type names with a leading dot.
    EXPECT_EQ(Run(R"lua(
        local hero = {
            level = 7, exp = 2 ^ 40, name = "Aria", avatar = "\0\1\2\255", skills = { 3, 1, 2 },
            weapon = { id = 9, label = "sword" }, bag = { { id = 1, label = "" }, { id = 2, label = "x" } },
            rank = "RANK_GOLD", stats = { hp = 10, mp = 0 }, guid = "18446744073709551615",
            speed = 1.25, scale = 0.5, alive = true, delta = -5, titles = { "a", "" }, ranks = { 2, "RANK_GOLD", 7 },
        }
        local decoded = pb.decode("game.Hero", pb.encode("game.Hero", hero))
        hero.rank, hero.ranks[2] = 1, 1 -- enums come back as numbers
        same(decoded, hero)
        same(pb.decode(".game.Hero", pb.encode(".game.Hero", decoded)), hero)
    )lua"),
              "");
}

TEST_F(LuaPb, WritesStandardWireBytes) {
    // 150 is written as 96 01: its low seven bits with the continuation bit set, then the
    // remaining 1. A negative int32 is extended to 64 bits and takes ten bytes. In the Hero case
    // 2a is field 5 with a length, here 2, holding both skills packed together, and 70 is field
    // 14, whose zigzag form turns -1 into 1. The proto2 message writes both its zero and its empty
    // string, because there a field that is set counts as present.
    EXPECT_EQ(Run(R"lua(
        assert(hex(pb.encode("game.Item", { id = 150 })) == "089601")
        assert(hex(pb.encode("game.Item", { id = -1 })) == "08ffffffffffffffffff01")
        assert(hex(pb.encode("game.Item", { id = 0, label = "" })) == "", "proto3 defaults are not written")
        assert(hex(pb.encode("game.Hero", { delta = -1, skills = { 1, 2 } })) == "2a0201027001")
        assert(hex(pb.encode("game.Legacy", { id = 0, note = "" })) == "08002200", "proto2 writes what is set")
    )lua"),
              "");
}

TEST_F(LuaPb, DecodesAbsentFieldsByPresence) {
    // Proto3 scalars have no presence, so an absent one decodes to its default, and absent
    // repeated and map fields to empty tables. An absent message field such as weapon gets no key,
    // and same would report one as extra. In Legacy, unset fields are left out, while item = {} is
    // a message that is present and so shows the defaults of its own fields.
    EXPECT_EQ(Run(R"lua(
        same(pb.decode("game.Hero", ""), {
            level = 0, exp = 0, name = "", avatar = "", skills = {}, bag = {}, rank = 0, stats = {},
            guid = 0, speed = 0, scale = 0, alive = false, delta = 0, titles = {}, ranks = {},
        })
        same(pb.decode("game.Legacy", pb.encode("game.Legacy", { id = 3 })), { id = 3 })
        same(pb.decode("game.Legacy", pb.encode("game.Legacy", { id = 3, mode = "MODE_B", item = {} })),
             { id = 3, mode = 2, item = { id = 0, label = "" } })
    )lua"),
              "");
}

TEST_F(LuaPb, SixtyFourBitValuesAreNumbersOnlyWhenExact) {
    // The limit is 2^53 in either direction, up to which doubles hold every whole number. 2^53 + 2
    // is itself an exact double but still comes back as a string, since its neighbour 2^53 + 1
    // would have been rounded. Scripts must therefore expect either type from a 64-bit field. The
    // input form doesn't matter: "42" comes back as the number 42.
    EXPECT_EQ(Run(R"lua(
        local function exp(v) return pb.decode("game.Hero", pb.encode("game.Hero", { exp = v })).exp end
        assert(exp(2 ^ 53) == 2 ^ 53)
        assert(exp(-2 ^ 53) == -2 ^ 53)
        assert(exp(2 ^ 53 + 2) == "9007199254740994")
        assert(exp("9007199254740993") == "9007199254740993")
        assert(exp("-9223372036854775808") == "-9223372036854775808")
        assert(exp("42") == 42)
        local guid = pb.decode("game.Hero", pb.encode("game.Hero", { guid = 2 ^ 63 })).guid
        assert(guid == "9223372036854775808", guid)
    )lua"),
              "");
}

// Doubles narrow to float by round-to-nearest-even in struct and pb; cmsgpack keeps the double.
TEST_F(LuaPb, FloatsRoundToNearestEven) {
    // The largest float is 2^128 - 2^104, and half a unit above it lies half. There the tie goes
    // to the even neighbour, which is infinity. 2^75 is the spacing of doubles in this range, so
    // half - 2^75 is the very next double below and still rounds down. The subnormal tie is 1.5
    // times the smallest step and goes to 2. In the pb result, 65 is the tag of field 12 as four
    // fixed bytes; in cmsgpack, cb marks an eight-byte double.
    EXPECT_EQ(Run(R"lua(
        local struct, mp = require "struct", require "cmsgpack"
        local half = 2 ^ 128 - 2 ^ 103 -- the largest float plus half a unit in the last place
        local cases = { -- value, its float's little-endian bytes
            { "the largest float's shortest text", 3.4028235e38, "ffff7f7f" },
            { "just below the halfway point", half - 2 ^ 75, "ffff7f7f" },
            { "the halfway point, to even", half, "0000807f" },
            { "-the largest float's shortest text", -3.4028235e38, "ffff7fff" },
            { "-just below the halfway point", -(half - 2 ^ 75), "ffff7fff" },
            { "-the halfway point, to even", -half, "000080ff" },
            { "1e39", 1e39, "0000807f" },
            { "-1e39", -1e39, "000080ff" },
            { "inf", 1 / 0, "0000807f" },
            { "-inf", -1 / 0, "000080ff" },
            { "nan", 0 / 0, "0000c0ff" }, -- LuaJIT holds every NaN as the one quiet NaN with the sign set
            { "the smallest subnormal", 2 ^ -149, "01000000" },
            { "a subnormal tie, to even", 3 * 2 ^ -150, "02000000" },
        }
        for _, c in ipairs(cases) do
            local name, value, bytes = c[1], c[2], c[3]
            local got = hex(struct.pack("<f", value))
            assert(got == bytes, name .. ": struct packed " .. got)
            got = hex(pb.encode("game.Hero", { scale = value }))
            assert(got == "65" .. bytes, name .. ": pb encoded " .. got)
            got = hex(mp.pack(value))
            assert(got == "cb" .. hex(struct.pack(">d", value)), name .. ": cmsgpack packed " .. got)
        end
    )lua"),
              "");
}

TEST_F(LuaPb, LoadReportsBadSetsAndKeepsWhatWasLoaded) {
    gpb::FileDescriptorSet missingImport;
    gpb::FileDescriptorProto* orphan = missingImport.add_file();
    orphan->set_name("orphan.proto");
    orphan->add_dependency("nowhere.proto");
    // Reuses the name of a file that the fixture has already loaded, but with different content.
    // Loading identical files again is accepted further down.
    gpb::FileDescriptorSet clash;
    gpb::FileDescriptorProto* other = clash.add_file();
    other->set_name("game/hero.proto");
    other->set_package("elsewhere");
    gpb::FileDescriptorSet loop;
    // Each of the two files imports the other, so neither can be built first.
    for (auto [name, dependency] : {std::pair{"a.proto", "b.proto"}, std::pair{"b.proto", "a.proto"}}) {
        gpb::FileDescriptorProto* file = loop.add_file();
        file->set_name(name);
        file->add_dependency(dependency);
    }
    const std::pair<std::string, const char*> sets[] = {
        {"\xff\xff\xff", "not a serialised FileDescriptorSet"},
        {missingImport.SerializeAsString(), "nowhere.proto"},
        {clash.SerializeAsString(), "already"},
        {loop.SerializeAsString(), "import cycle"},
    };
    // A bad set is reported by returning false and a message, not by raising, so the chunk itself
    // must succeed. The message is then read from the stack and compared before lua_settop removes
    // it.
    for (const auto& [bytes, message] : sets) {
        lua_pushlstring(L, bytes.data(), bytes.size());
        lua_setglobal(L, "bad");
        EXPECT_EQ(Run("ok, message = pb.load(bad); assert(ok == false and type(message) == 'string')"), "");
        lua_getglobal(L, "message");
        EXPECT_NE(std::string(lua_tostring(L, -1)).find(message), std::string::npos) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }
    // The failed loads must not disturb the types from the fixture. After pb.clear the same encode
    // has to raise, and loading again brings the types back. The length 2 is one tag byte and one
    // value byte for level = 1.
    EXPECT_EQ(Run(R"lua(
        assert(pb.load(descriptors) == true, "the same files load again")
        assert(#pb.encode("game.Hero", { level = 1 }) == 2, "earlier types still work")
        pb.clear()
        assert(not pcall(pb.encode, "game.Hero", {}))
        assert(pb.load(descriptors))
        assert(#pb.encode("game.Hero", { level = 1 }) == 2, "types load again after clear")
    )lua"),
              "");
    // An argument of the wrong type raises an error, unlike a bad set, which gives false and a
    // message.
    EXPECT_NE(Fails("pb.load({})").find("string expected"), std::string::npos);
}

TEST_F(LuaPb, RejectsWrongTypesWithTheFieldsPath) {
    struct Case {
        const char* code;
        const char* message;
    };
    // The path in a message follows the table: weapon.id for a nested field, bag[2].id for an
    // element counted from 1, stats["hp"] for a map key. Range cases sit on the edge, such as 2^31
    // for int32 and 2^63 for int64. The table that contains itself is stopped by the depth limit.
    // The last case builds 70 nested Node messages from the inside out: byte 10 is the tag of
    // field 1 with a length, and the length takes two bytes from 128 upwards.
    const Case cases[] = {
        {"pb.encode('game.Nope', {})", "pb.encode: unknown message type 'game.Nope'"},
        {"pb.decode('game.Nope', '')", "pb.decode: unknown message type 'game.Nope'"},
        {"pb.encode('game.Hero', 5)", "table expected"},
        {"pb.encode('game.Hero', { level = 'x' })",
         "field 'level': expected a whole number in int32 range, got string"},
        {"pb.encode('game.Hero', { level = 1.5 })", "got number 1.5"},
        {"pb.encode('game.Hero', { level = 2^31 })", "int32 range, got number 2147483648"},
        {"pb.encode('game.Hero', { guid = -1 })", "field 'guid': expected a whole number in uint64 range"},
        {"pb.encode('game.Hero', { exp = '12x' })", "field 'exp': expected a whole number in int64 range"},
        {"pb.encode('game.Hero', { exp = 2^63 })", "field 'exp': expected a whole number in int64 range"},
        {"pb.encode('game.Hero', { name = 5 })", "field 'name': expected a string, got number 5"},
        {"pb.encode('game.Hero', { name = '\\255' })", "field 'name': a proto3 string must be UTF-8"},
        {"pb.encode('game.Hero', { alive = 1 })", "field 'alive': expected a boolean"},
        {"pb.encode('game.Hero', { speed = '1' })", "field 'speed': expected a number"},
        {"pb.encode('game.Hero', { weapon = { id = 'x' } })", "field 'weapon.id'"},
        {"pb.encode('game.Hero', { weapon = 3 })", "field 'weapon': expected a table for game.Item"},
        {"pb.encode('game.Hero', { bag = { { id = 1 }, { id = true } } })", "field 'bag[2].id': expected a whole"},
        {"pb.encode('game.Hero', { skills = { 1, 2, x = 3 } })", "field 'skills': a repeated field takes an array"},
        {"pb.encode('game.Hero', { skills = { [2] = 1 } })", "a repeated field takes an array"},
        {"pb.encode('game.Hero', { skills = 3 })", "field 'skills': expected a table"},
        {"pb.encode('game.Hero', { stats = { hp = 'full' } })", "field 'stats[\"hp\"]': expected a whole"},
        {"pb.encode('game.Hero', { stats = { [1] = 1 } })", "expected a string, got number 1"},
        {"pb.encode('game.Hero', { rank = 'RANK_PLATINUM' })", "\"RANK_PLATINUM\" is not a value of game.Rank"},
        {"pb.encode('game.Hero', { bogus = 1 })", "game.Hero has no field 'bogus'"},
        {"pb.encode('game.Hero', { [1] = 2 })", "field names must be strings, got number 1"},
        {"local t = {}; t.next = t; pb.encode('game.Node', t)", "nested deeper than 64 levels"},
        {"pb.encode('game.Legacy', {})", "game.Legacy is missing required fields: id"},
        {"pb.encode('game.Legacy', { id = 1, mode = 5 })", "field 'mode': 5 is not a value of game.Mode"},
        {"pb.decode('game.Hero', '\\255\\255\\255')", "data is not a valid game.Hero message"},
        {"pb.decode('game.Legacy', '')", "game.Legacy is missing required fields: id"},
        {"pb.decode('game.Hero')", "string expected"},
        // Deeper than encoding goes: the table would not encode again.
        {"local b = ''; for i = 1, 70 do local n = #b; "
         "b = '\\10' .. (n < 128 and string.char(n) or string.char(n % 128 + 128, math.floor(n / 128))) .. b end; "
         "pb.decode('game.Node', b)",
         "pb.decode: messages nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(Fails(c.code).find(c.message), std::string::npos) << c.code << " -> " << Run(c.code);
    }
    // A cut between two fields leaves a shorter but valid message, so a prefix may decode; when it
    // fails, the error must be the one for invalid data. The last loop puts 64 messages below the
    // top one, the deepest table that must pass both ways.
    EXPECT_EQ(Run(R"lua(
        local bytes = pb.encode("game.Hero", { name = "Aria", weapon = { id = 300, label = "long sword" }, skills = { 1, 2 } })
        for i = 0, #bytes - 1 do
            local ok, err = pcall(pb.decode, "game.Hero", bytes:sub(1, i))
            assert(ok or err:find "not a valid game.Hero", err)
        end
        assert(pb.decode("game.Hero", bytes).weapon.label == "long sword", "the module still works after errors")
        local deepest = {}
        for i = 1, 64 do deepest = { next = deepest } end
        assert(pb.decode("game.Node", pb.encode("game.Node", deepest)), "as deep as encoding goes decodes")
    )lua"),
              "");
}

}  // namespace
