-- File, JSON, time and scene-object utilities at their paths.
local FileUtil, JsonUtil, TimeUtil = Qy.FileUtil, Qy.JsonUtil, Qy.TimeUtil
local SceneObjectUtil = Qy.SceneObjectUtil

-- JSON: the mode texts are script-readable; reads over tables.
assert(JsonUtil.jsonNotNull == "JASON_NOT_NULL" and JsonUtil.jsonOption == "JSON_OPTION")
assert(JsonUtil.jsonOptionNotAlert == "JSON_OPTION_NOT_ALERT")
local node = { name = "vesk", level = 7, list = { "a", "b" }, child = { x = 1 } }
assert(JsonUtil.GetJsonString(node, "name", JsonUtil.jsonOption) == "vesk")
assert(JsonUtil.GetJsonString(node, "missing", JsonUtil.jsonOption) == "")
assert(JsonUtil.GetJsonString(nil, "name", JsonUtil.jsonOption) == "", "nil is no node")
assert(JsonUtil.TryGetInt(node, "level", -1) == 7 and JsonUtil.TryGetInt(node, "name", -1) == -1)
assert(JsonUtil.TryGetString(node, "nope", "dflt") == "dflt")
assert(JsonUtil.HasKey(node, "child") and not JsonUtil.HasKey(node, "nope"))
assert(JsonUtil.GetJsonData(node, "child", JsonUtil.jsonOption, "").x == 1)
assert(JsonUtil.GetJsonData(node, "nope", JsonUtil.jsonOption, "") == nil)
assert(JsonUtil.GetJsonStringByArr(node.list, 1, "tip", JsonUtil.jsonOption) == "b", "indices count from 0")

-- Time.
assert(TimeUtil.GetTimeIntern(7) == "07" and TimeUtil.GetNumIntern(7) == "7" and TimeUtil.GetTimeIntern(123) == "123")
assert(tostring(TimeUtil.TimeStampInt()) == TimeUtil.TimeStamp() or tonumber(TimeUtil.TimeStamp()) >= TimeUtil.TimeStampInt())
local date = TimeUtil.ConvertToDateTime("0")
assert(date.year == 1970 or date.year == 1969, "a date record")

-- Files, in the persistent folder.
local root = Qy.SystemConfig.RootPath
FileUtil.WriteUserText("notes.txt", "a\0b")
assert(FileUtil.ReadUserText("notes.txt") == "a\0b")
assert(FileUtil.LoadFileToByte(root .. "notes.txt") == "a\0b" and FileUtil.GetFileSize(root .. "notes.txt") == 3)
assert(FileUtil.LoadFileToByte(root .. "none.bin") == nil, "a missing file reads as nil")
local saved = false
FileUtil.SaveFile("x\0y", root .. "s", "f.bin", function() saved = true end)
assert(saved and FileUtil.LoadFileToByte(root .. "s/f.bin") == "x\0y", "SaveFile calls back")
FileUtil.SaveFile("z", root .. "s", "g.txt")
local all = FileUtil.GetFiles(root .. "s")
local txt = FileUtil.GetFiles(root .. "s", { ".txt" }, false, nil, false)
assert(#all == 2 and #txt == 1 and txt[1]:match("g%.txt$"))
FileUtil.Delete(root .. "s", { ".bin" }, false)
assert(#FileUtil.GetFiles(root .. "s") == 1)
FileUtil.Delete(root .. "s")
assert(#FileUtil.GetFiles(root .. "s") == 0, "no extension list deletes every file")
assert(FileUtil.GetFileName("a/b/c.txt") == "c.txt" and FileUtil.GetFileNameOutExt("a\\b\\c.txt", "\\") == "c")
local map = FileUtil.ParseMap("a:1,,b:2")
assert(map.a == "1" and map.b == "2")
local list = FileUtil.ParseList(" x;y ", ";")
assert(#list == 2 and list[1] == "x" and list[2] == "y")
assert(FileUtil.GetValue("2.6", "Int32") == 3 and FileUtil.GetValue("0", "Bool") == false)
assert(FileUtil.GetValue("1,2", "List", "Int32")[2] == 2 and FileUtil.GetValue("x", "Color") == nil)
assert(FileUtil.Decode(FileUtil.Decode("\0\1\2\3", 2), 2) == "\0\1\2\3", "Decode is its own inverse")
local url = FileUtil.FormatRouterUrl("http://r", { { "k", "v" }, { "a", "b" } })
assert(url:match("^http://r%?k=v&a=b&time=%d+&md5=%x+$"), url)
assert(not pcall(FileUtil.FormatRouterUrl, "http://r", { { "k" } }), "a pair needs a key and a value")

-- Scene objects: handles in and out, a table of results.
local go = SceneObjectUtil.CreateSceneObject("root")
assert(not SceneObjectUtil.IsNull(go))
assert(SceneObjectUtil.IsComponent(SceneObjectUtil.GetComponent(go, "Transform")))
local comps = SceneObjectUtil.GetAllComponents(SceneObjectUtil.GetComponent(go, "Transform"))
assert(#comps >= 1 and SceneObjectUtil.IsTransform(comps[1]))
local found = SceneObjectUtil.GetAllChildComponents(comps[1], "engine.Transform", {})
assert(#found == 1 and found[1] == comps[1], "the same handle comes back")
assert(not pcall(SceneObjectUtil.GetAllChildComponents, comps[1], "engine.Transform", nil))
assert(SceneObjectUtil.GetObjectValue(comps[1], "name") == "root", "a value through a dotted member path")
print("utilities ok")
