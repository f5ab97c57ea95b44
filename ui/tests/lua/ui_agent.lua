-- The toolkit's script face: a hook set here answers the native operation, the statics read through.
assert(UIRoot.STANDARD_WIDTH == 720)
assert(UIRoot.root == nil, "no root in this scene")
assert(StringUtil.GetStrLength("ab你好") == 4)
local heard
VeskUIAgent.SetPlaySoundFun(function(key) heard = key end)
VeskUIAgent.PlaySound("audio_ui_normalClick_001")
assert(heard == "audio_ui_normalClick_001", tostring(heard))
assert(VeskUIAgent.CheckOpen("AnyView", nil) == true, "no check: open")
assert(VeskUIAgent.LoadShader("UI/Gray") == nil)
local loaded = false
VeskUIAgent.LoadUITexture("bg_login", function() loaded = true end)
assert(not loaded, "no loader: never called back")
print("ui agent ok")
