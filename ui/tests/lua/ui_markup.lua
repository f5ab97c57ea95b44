-- The rich label's markup as the chat scripts build it: HtmlUtil's builders and patterns, then a
-- label's HtmlText, whose displayed text drops the tags and holds a place for each image.
local img = HtmlUtil.Img("bag.sword")
assert(img == "<img src=bag.sword scale=1 size=24 click=  />", img)
assert(HtmlUtil.Img("bag.sword", 0.8, 30, "open") == "<img src=bag.sword scale=0.8 size=30 click=open />")
assert(HtmlUtil.Link("Boss", "npc:7") == "<a href=npc:7><color=#00ff00ff>[Boss]</color></a>")
assert(HtmlUtil.Link("Boss", "npc:7", "ff0000", false) == "<a href=npc:7><color=#ff0000ff>Boss</color></a>")
assert(HtmlUtil.Emo("&7;") == "<emo name=&7; scale=1 size=24 />")
assert(HtmlUtil.ReplaceEmo("x&7;", 1, 24) == "x<emo name=&7; scale=1 size=24 />")
assert(HtmlUtil.Size("a", 30) == "<size=30>a</size>" and HtmlUtil.Size("a", "30") == "<size=30>a</size>")
assert(HtmlUtil.ReplaceSize("[size=30]big[size]") == "<size=30>big</size>")
assert(HtmlUtil.ReplaceColor("[color=ff0000]red[color]") == "<color=#ff0000ff>red</color>")
assert(HtmlUtil.Bold("b") == "<b>b</b>" and HtmlUtil.Italic("i") == "<i>i</i>")
assert(HtmlUtil.SetBroastColorTag("Ann", "ffcc00") == "_ffcc00_Ann_#_")
assert(HtmlUtil.BLANK == "　" and HtmlUtil.EMPTY_CLICK == " " and HtmlUtil.DEFAULT_FONT_SIZE == 24)

-- Indices count UTF-16 units, so the Chinese text before the tag counts one a character.
local m = HtmlUtil.allReg:Match("你好" .. HtmlUtil.Link("go", "x:1"))
assert(m.Success and m.Index == 2 and m.Groups[5].Value == "x:1" and m.Groups[0].Value == m.Value, tostring(m.Index))
assert(not m:NextMatch().Success)
assert(HtmlUtil.sizeBracketReg:Replace("[size=30]a[size]", "<$1>$2") == "<30>a")
assert(#HtmlUtil.emoReg:Matches(HtmlUtil.Emo("&1;") .. HtmlUtil.Emo("&2;")) == 2)

local root = VeskUIUtil.CreateSceneObject(nil, "Chat").gameObject
local label = VeskUIUtil.CreateSceneObject(root, "Line").gameObject:AddComponent("CRichLabel")
label.fontSize = 24
label.HtmlText = "ab" .. HtmlUtil.Link("Boss", "npc:7") .. "cd"
assert(label.HtmlText == "ab" .. HtmlUtil.Link("Boss", "npc:7") .. "cd")
assert(label.text == "ab<color=#00ff00ff>[Boss]</color>cd", label.text)
label:AddLink(function(linkStr) end)
label.HtmlText = "x" .. HtmlUtil.Img("../a.b") .. "y"
assert(label.text == "x" .. HtmlUtil.Img("../a.b") .. "y", "a path out of the atlases stays text")
print("ui markup ok")
