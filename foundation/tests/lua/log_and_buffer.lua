-- The log facade, its masks and the byte buffer, at their namespace paths.
local Comlib = Assets.Plugins.Scripts.Comlib
local GLog, LogLevel, LogShowType = Comlib.GLog, Comlib.LogLevel, Comlib.LogShowType
local GLogUtil = Assets.Script.Com.Utils.GLogUtil
local ByteArray = Comlib.Tools.ByteArray

local levels = { None = 0, All = 1, Info = 2, Warning = 4, Error = 8, Except = 16, Lua = 32, LuaError = 64 }
for name, value in pairs(levels) do
    assert(LogLevel[name] == value, "LogLevel." .. name)
end
assert(LogShowType.Editor == 0 and LogShowType.WriteFile == 1 and LogShowType.GameConsole == 2, "LogShowType")

-- Masks: a combined level passes only when every bit is set; All passes only an All mask.
GLog.SetLogLevel(LogShowType.Editor, LogLevel.Info + LogLevel.Lua)
assert(GLog.HasLogLevel(LogShowType.Editor, LogLevel.Info))
assert(GLog.HasLogLevel(LogShowType.Editor, LogLevel.Info + LogLevel.Lua))
assert(not GLog.HasLogLevel(LogShowType.Editor, LogLevel.Info + LogLevel.Error))
assert(not GLog.HasLogLevel(LogShowType.Editor, LogLevel.All))
GLog.AddLogLevel(LogShowType.Editor, LogLevel.Error)
assert(GLog.HasLogLevel(LogShowType.Editor, "Error"), "an enumerator's name is accepted")
GLogUtil.SetLogLevelByLua(LogShowType.WriteFile, { LogLevel.Warning, LogLevel.LuaError })
assert(GLogUtil.HasLogLevelByLua(LogShowType.WriteFile, { LogLevel.Info, LogLevel.LuaError }))
assert(not GLogUtil.HasLogLevelByLua(LogShowType.WriteFile, {}))

-- The in-game console sink and the traceback are script functions, read back as themselves.
local lines = {}
local function sink(line, level) lines[#lines + 1] = { line, level } end
GLog.attackDebugConsoleLog = sink
assert(GLog.attackDebugConsoleLog == sink, "the sink reads back")
GLog.getLuaTraceback = function() return "lua-trace" end
GLog.SetLogLevel(LogShowType.Editor, LogLevel.None)  -- keep the engine console quiet
GLog.SetLogLevel(LogShowType.GameConsole, LogLevel.All)
GLog.Info("plain")
GLog.LuaDefine(LogLevel.Lua, "with trace", true)
GLog.Error("bad", false)
assert(#lines == 3, "three lines reach the sink")
assert(lines[1][1]:match("^%[Info%]%(%d+:%d+:%d+:%d+%)%-plain$"), lines[1][1])
assert(lines[1][2] == LogLevel.Info)
assert(lines[2][1]:match("with trace\n\nlua%-trace$"), lines[2][1])
assert(lines[3][2] == LogLevel.Error)
GLog.attackDebugConsoleLog = nil
assert(GLog.attackDebugConsoleLog == nil)
GLog.getLuaTraceback = nil
GLog.Info("after")
assert(#lines == 3, "a cleared sink gets nothing")
GLog.InitLog()

-- The buffer: big-endian numbers, the variable-length form, binary strings both ways.
local ba = ByteArray()
ba:WriteInt32(1)
ba:WriteByte(255)
assert(ba.Length == 5 and ba.Position == 5)
assert(#ba.Buffer == 4096 and ba.Buffer:sub(1, 5) == "\0\0\0\1\255", "Buffer is the backing array")
ba:WriteLong(-256)
ba:WriteBytes("a\0b\0\0c")
ba:WriteBytes("xx\0yy", 2, 2)
ba:WriteUtf("名字\0z")
ba.Position = 0
assert(ba:ReadInt() == 1 and ba:ReadUnsignedByte() == 255)
assert(ba:ReadLong(true) == -256)
assert(ba:ReadBytes(string.rep("-", 8), 1, 6) == "-a\0b\0\0c-", "ReadBytes returns the array as filled")
assert(ba:ReadUtfBytes(2) == "\0y")
assert(ba:ReadUtf() == "名字\0z")
local ok, message = pcall(function() return ba:ReadByte() end)
assert(not ok and message:match("ReadByte"), "a read past Length is an error")

ba.luaData = "\0\1\2\0"
assert(ba.luaData == "\0\1\2\0" and #ba.luaData == 4, "luaData keeps its zero bytes")
ba:ResetBuffer("p\0q")
assert(ba.Length == 3 and ba.Position == 0 and ba:ReadUtfBytes(3) == "p\0q")
ba:Compress()
ba:Uncompress()
assert(ba.Length == 3 and ba:ReadUtfBytes(3) == "p\0q", "Compress and Uncompress round-trip")
assert(ByteArray.DeCompressByte(ByteArray.CompressByte("z\0z")) == "z\0z")
ba:Clear()
ba:WriteInt64("9007199254740993")
ba.Position = 0
assert(ba:ReadInt64(true) == "9007199254740993", "64-bit values cross as text")

-- The pool hands the recycled instance back, empty.
local pooled = ByteArray.GetByteArray()
pooled:WriteByte(7)
pooled:Dispose()
local again = ByteArray.GetByteArray()
assert(again.Length == 0, "a disposed buffer comes back cleared")
print("log and buffer ok")
