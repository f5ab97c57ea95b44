-- The scripts' helpers and event agents as the scripts reach them.
assert(CmdCodeUtil.GetMergeCmd(1, 2) == 65538)
assert(CmdCodeUtil.GetCmd(65538) == 1 and CmdCodeUtil.GetSubCmd(65538) == 2)
local wide = CmdCodeUtil.GetMergeCmd(32768, 1)
assert(wide == -2147483647, wide)
assert(CmdCodeUtil.GetCmd(wide) == -32768 and CmdCodeUtil.GetSubCmd(wide) == 1)
assert(CmdCodeUtil.GetMergeCmd(1, -1) == 65535 and CmdCodeUtil.GetCmd(65535) == 0)
assert(CmdCodeUtil.GetSubCmd(-1) == 65535 and CmdCodeUtil.GetCmd(-1) == -1)
-- The static classes can be made, to no effect.
assert(CmdCodeUtil() ~= nil and CommonUtil() ~= nil and ComponentUtil() ~= nil and AnimationUtil() ~= nil)

-- A texture filled by pixel, not applied, and another stamped into it.
local tex = ComponentUtil.CreatTexture(2, 2, engine.TextureFormat.RGBA32, false, false, {r = 1, g = 0, b = 0, a = 1})
assert(tex.width == 2 and tex.height == 2)
local stamp = ComponentUtil.CreatTexture(1, 1, engine.TextureFormat.RGBA32, false, false, {r = 0, g = 0, b = 1, a = 1})
ComponentUtil.FillTextureByIndex(tex, 1, 1, stamp)
assert(not pcall(ComponentUtil.FillTextureByIndex, tex, 2, 2, stamp), "a block outside raises")

-- Rich text: the names formatted in, the escapes processed; too few names raise.
local label = VeskUIUtil.CreateSceneObject(nil, "Label").gameObject
local text = label:AddComponent("engine.RichText")
CommonUtil.SetRichTextSprite(label.transform, "<sprite name={0}>\\n{1}", {"gold", "x"})
assert(text.text == "<sprite name=gold>\nx", text.text)
local ok, err = pcall(CommonUtil.SetRichTextSprite, label.transform, "{0}{1}", {"one"})
assert(not ok and tostring(err):find("Index"), err)
assert(not pcall(CommonUtil.SetLayoutElementMinHeight, label, 10), "no layout element: a null reference")
CommonUtil.CopyText("copied")
ComponentUtil.CopyStrToBoard("copied again")
assert(ComponentUtil.GetUITemplate("") == nil and ComponentUtil.GetUITemplate("0") == nil)

-- Animation shortcuts do nothing for a null object.
AnimationUtil.PlayAni(nil, "idle", true, 1, nil)
AnimationUtil.PlayCommonAni(nil, "open", 1)

-- The click helper's sound, and the agents.
local button = VeskUIUtil.CreateSceneObject(nil, "Button").gameObject
local click = button:AddComponent("ClickAudioHelper")
assert(click.sound == "audio_ui_normalClick_001")
click.sound = "audio_ui_close"
click:OnPointerClick()

local animator, agent = AnimatorEventAgent.GetAnimatorAndAgent(button)
assert(animator == nil and agent == nil, "no animator: two nils")
assert(not pcall(AnimatorEventAgent.GetAnimatorAndAgent, nil), "a null object raises")

local unit = VeskUIUtil.CreateSceneObject(nil, "Unit").gameObject:AddComponent("UnitAgent")
unit:SetLocalPosition(1, 2, 3, true)
assert(unit.tem.x == 1 and unit.tem.y == 2 and unit.tem.z == 3)
assert(unit.gameObject.transform.localPosition.x == 0, "without a parent nothing moves")
unit:SetLocalPosition(4, 5, 6, false)
assert(unit.gameObject.transform.localPosition.z == 6)
unit:AddOnTriggerExitHandler(function() end)
unit:AddOnCollisionEnter2DHandler(function() end)
local enabled = 0
unit:SetOnEnableCallBack(function() enabled = enabled + 1 end)
unit.gameObject:SetActive(false)
unit.gameObject:SetActive(true)
assert(enabled == 1)
assert(unit.Bip01 == nil and unit.M_P_M_10 == nil)

-- The delegate types the scripts name wrap a function; the methods take either.
local names = LoopViewHelper.LoopViewItemNameDelegate(function(index) return "cell" end)
assert(names ~= nil)
unit:AddOnTriggerExitHandler(UnitAgent.OnTriggerExitHandler(function() end))
unit:AddOnCollisionEnterHandler(UnitAgent.OnCollisionEnterHandler(function() end))
assert(AnimatorEventAgent.AnimatorEventAgentHandler(function() end) ~= nil)
