-- The key-value store and the bit operations, as globals.

-- Storage: text and integers under the scripts' keys, defaults for absent keys.
assert(LocalStorageUtil.ReadString("lua_never") == "" and LocalStorageUtil.ReadInt("lua_never") == 0)
LocalStorageUtil.CreateOrUpdate("lua_name", "英雄")
LocalStorageUtil.CreateOrUpdate("lua_level", 12)
assert(LocalStorageUtil.ReadString("lua_name") == "英雄")
assert(LocalStorageUtil.ReadInt("lua_level") == 12)
assert(LocalStorageUtil.ReadString("lua_level") == "", "a number is stored as an integer, not a text")
LocalStorageUtil.CreateOrUpdate("lua_digits", "12")
assert(LocalStorageUtil.ReadString("lua_digits") == "12" and LocalStorageUtil.ReadInt("lua_digits") == 0,
    "a string is stored as text")
LocalStorageUtil.Delete("lua_name")
assert(LocalStorageUtil.ReadString("lua_name") == "")

-- Bits: signed 32-bit results, shift counts modulo 32, the sign copied on a right shift.
local cases = {
    { BitMath.BitRight(-8, 1), -4 },
    { BitMath.BitLeft(1, 33), 2 },
    { BitMath.BitLeft(1, 31), -2147483648 },
    { BitMath.BitSet(0, 31, true), -2147483648 },
    { BitMath.BitSet(-1, 0, false), -2 },
    { BitMath.BitAnd(12, 10), 8 },
    { BitMath.BitOr(12, 10), 14 },
}
for i, c in ipairs(cases) do
    assert(c[1] == c[2], "case " .. i .. ": " .. tostring(c[1]) .. " ~= " .. tostring(c[2]))
end
assert(BitMath.BitCheck(5, 2) == true and BitMath.BitCheck(5, 1) == false)
assert(BitMath.BitCheck(-1, -1) == false, "a negative bit number names no bit")
local ok, message = pcall(BitMath.BitCheck, 5, 31)
assert(not ok and tostring(message):find("too large or too small"), tostring(message))
