-- The Lua host's utilities as the scripts see them, in a runtime the host did not build.
local Join = Script.LuaBind.Join
assert(Join.LuaUtil ~= nil and Join.LuaDataUtil ~= nil)
assert(Join.LuaUtil.DoFun("Main.main") == nil, "no client: no function")
assert(Join.LuaUtil.DoFun("Main.main", {1, 2}) == nil)
local copy = Join.LuaDataUtil.changePlayableBinding({"a", 2, true})
assert(#copy == 3 and copy[1] == "a" and copy[2] == 2 and copy[3] == true)
assert(type(Join.LuaUtil.LuaRequireComplete) == "function")
assert(Join.LuaEngineFileUtils == nil and Join.LuaRemoteSocket == nil, "the script sources stay native")
