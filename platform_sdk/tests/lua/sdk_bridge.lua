-- The string-command bridge and its receiver: script functions as callbacks.
local SdkInterface, SdkCallBack = Qy.SdkInterface, Qy.SdkCallBack
local bridge = SdkInterface.Instance()
assert(bridge ~= nil and type(bridge.GetString) == "function")
-- No Java class is defined here: a valued call gives its default.
assert(bridge:GetString("GetGameId", "") == "" and bridge:GetInt("x", "{}") == 0 and bridge:GetBool("x", "") == false)
local ok, message = pcall(function() bridge:DoActionAsyn("t", "{}", function() end) end)
assert(not ok and message:match("DoActionAsyn"), "the asynchronous call is not implemented")

local user, iap = {}, {}
SdkCallBack.RegisterLuaCallback(function(msg) user[#user + 1] = msg end, function(msg) iap[#iap + 1] = msg end)
SdkCallBack.WxExternalCall(0, "ok")
assert(user[1] == "code=0&msg=ok", "the user callback gets the text")
bridge:Init()
local receiver = Qy.SceneObjectUtil.GetComponent(Qy.SceneObjectUtil.CreateSceneObject("probe"), "Transform")
assert(receiver ~= nil)
SdkCallBack.UnregisterLuaCallback()
SdkCallBack.WxExternalCall(1, "late")
assert(#user == 1, "an unregistered callback gets nothing")
SdkInterface.DestroyInstance()
assert(SdkInterface.Instance() ~= nil)
print("sdk bridge ok")
