-- The native modules are there without a search path.
local cjson = require "cjson"
local decoded = cjson.decode('{"a":[1,2,3],"b":"x"}')
assert(decoded.a[3] == 3 and decoded.b == "x", "cjson decodes")
for _, name in ipairs({"cjson.safe", "lpeg", "struct", "cmsgpack", "lz4", "pb"}) do
    assert(package.loaded[name] or require(name), name .. " is loaded")
end
