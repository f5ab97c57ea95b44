-- The system configuration's statics: fields as read-write properties, operations, read-only ones.
local SystemConfig = Qy.SystemConfig
assert(SystemConfig.APP_SECRET == nil, "the report key stays native")
assert(SystemConfig.APP_ID == 30)
assert(SystemConfig.SyscfgPath == "syscfg")
assert(SystemConfig.RootPath:sub(-1) == "/", "the folders are set at first use")
assert(type(SystemConfig.deviceId) == "string" and SystemConfig.deviceId ~= "")
assert(SystemConfig.GetLuaType() == (SystemConfig.IsLua64 and "luascript64" or "luascript32"))
assert(SystemConfig.GetPlatForm() == "android")

SystemConfig.Init('{"AppVersion":"3","ResVersion":"12","PatchVersion":"0","ChatMuteTime":"5","Lang":"en"}')
assert(SystemConfig.AppVersion == 3 and SystemConfig.ResVersion == 12 and SystemConfig.ChatMuteTime == 5)
assert(SystemConfig.IsOtherLang())
SystemConfig.AppVersion = 4
assert(SystemConfig.AppVersion == 4, "a field is written through the class")
SystemConfig.REAL_PFNUM = 9
SystemConfig.REAL_PFNAME = "nine"
assert(SystemConfig.GetPfNum() == 9 and SystemConfig.GetPfName() == "nine")
SystemConfig.REAL_PFNUM = 0

SystemConfig.Account = "player"
assert(SystemConfig.Account == "player" and SystemConfig.GetExtCfg("Account") == "player")
SystemConfig.SaveExtCfg("k", "v")
SystemConfig.SaveExtCfg()
assert(Qy.FileUtil.LoadFileToString(SystemConfig.ExtSyscfgPath):match('"k":"v"'), "the document was written")
SystemConfig.SaveResVersion("10")
assert(SystemConfig.ResVersion == 12 and SystemConfig.GetExtCfg("ResVersion") == "10")

SystemConfig.DownloadRemoteResType = "1"
assert(SystemConfig.CanDownloadRemoteRes and SystemConfig.CanAutoDownloadRemoteRes)
assert(not SystemConfig.CanManualDownloadRemoteRes)
local ok, message = pcall(function() SystemConfig.IsEditor = true end)
assert(not ok and message:match("read%-only"), message)
assert(SystemConfig.uiRoot == nil)
local root = Qy.SceneObjectUtil.CreateSceneObject("UIRoot")
SystemConfig.uiRoot = root
assert(SystemConfig.uiRoot == root, "an engine object field keeps its handle")
print("system config ok")
