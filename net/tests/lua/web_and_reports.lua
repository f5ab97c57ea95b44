-- The HTTP utility's URL builders and the loss-code reports, reached from a script.
local WebUtil, SystemConfig = Qy.WebUtil, Qy.SystemConfig
SystemConfig.Init('{"AppVersion":"3","ResVersion":"7","PatchVersion":"0","ChatMuteTime":"0",' ..
    '"Router":"http://router","PfName":"p","AgentName":"a","GameNameEn":"g","OID":"o"}')
SystemConfig.deviceId = "d"

assert(WebUtil.TIME_OUT == 20000)
WebUtil.errorMsg = "x"
assert(WebUtil.errorMsg == "x")
assert(WebUtil.GetUpdateUrl() == "http://router")
local args = WebUtil.GetUrlBaseArgv()
assert(args.agentName == "a" and args.pfName == "p" and args.gameName == "g" and args.deviceID == "d" and args.oid == "o")
assert(WebUtil.GetUrlBaseArgvSpec().oid == nil)
assert(WebUtil.CheckAndroidAddChannelParam({ a = "1" }).channelID ~= nil, "the map comes back with the channel")

local url = WebUtil.GetCfgUrl()
assert(url:match("^http://router/client_api/GetAgentServerConfig%.php%?agentName=a&apkVersion=3&channelID=" ..
    "&deviceID=d&gameName=g&oid=o&pfName=p&resVersion=7&time=%d+&md5=%x+$"), url)
-- The same builder over a table and over a query text.
local fromMap = WebUtil.FormatGetUrl("http://b", { b = "2", a = "x y" })
local fromText = WebUtil.FormatGetUrl("http://b", "b=2&a=x y")
assert(fromMap:match("^http://b%?a=x%%20y&b=2&time=") or fromMap:match("^http://b%?a=x%+y&b=2&time="), fromMap)
assert(fromMap:gsub("time=%d+&md5=%x+", "") == fromText:gsub("time=%d+&md5=%x+", ""), "both forms sign alike")
assert(not pcall(WebUtil.FormatGetUrl, "http://b", "novalue"), "a piece without '=' fails")
assert(WebUtil.GetGameNoticeUrl("1", "2"):match("noticeID=2&pfName=p&resVersion=7&serverID=1"))

-- Reports with an empty log endpoint send nothing and raise nothing.
SystemConfig.RouterUrl = ""
Qy.GameSendLose.SetSendLoseDic({ [10101] = "start", ["10102"] = "purge" })
Qy.GameSendLose.SendLose("10101", nil, "loseCode")
Qy.GameSendLose.SendLose("x", { extra = 1 }, "other")
Qy.GameSendLose.SendDeviceLog("device", nil)
WebUtil.SendLose("step", { a = 1 })

-- A request with no routine host answers at once through its failure callback, the reason in errorMsg.
WebUtil.Init(nil)
local failedWith
WebUtil.AsynHttpGet("http://127.0.0.1:9/never", function() error("no reply can come") end,
    function() failedWith = WebUtil.errorMsg end)
assert(failedWith == "WebUtil has no routine host; request dropped", tostring(failedWith))
-- Analytics stays silent until both of its settings are filled; properties travel as JSON object text.
local Track = Qy.ZeStatAnalysisTrack
Track.EnableLog(false)
Track.Init()
SystemConfig.StatAnalysisAppId = "app-7"
SystemConfig.StatAnalysisServer = "https://stat.test"
Track.Init()
Track.SetUid("u-1")
Track.CheckTimestamp(1767225600123)
Track.SetProperties('{"vip":true}')
Track.SetUserProperties("{}")
Track.UserAdd("gold", 5)
Track.Track("login", "{}")
print("web and reports ok")
