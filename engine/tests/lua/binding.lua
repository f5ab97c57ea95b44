-- The engine's own types at their paths, the helpers scripts get, and the command line.
assert(arg[0]:match("binding%.lua$"), "arg[0] is the script")
assert(arg[1] == "first" and arg[2] == "second arg", "the arguments pass through")

assert(type(engine.Object) == "table", "engine.Object is bound")
assert(type(engine.Transform) == "table", "engine.Transform is bound")
assert(type(engine.AsyncOperation) == "table", "engine.AsyncOperation is bound")
local ok = pcall(function() return engine.Component() end)
assert(not ok, "components are not made by calling their class")

assert(IsNull(nil) and IsNull(false), "IsNull takes nil and false")
assert(not IsNull(engine.Object), "a class table is not null")

local greet = require "lib.greet"
assert(greet.hello("lua") == "hello lua", "require reads modules beside the script")
print("binding ok")
