-- The toolkit's graphics and buttons as the client's scripts reach them: a path names an atlas to
-- load (no loader is installed here, so none arrives), a gray graphic takes its own material, a
-- button's slots take script functions.
local root = VeskUIUtil.CreateSceneObject(nil, "Screen").gameObject
local sprite = VeskUIUtil.CreateSceneObject(root, "Icon").gameObject:AddComponent("CSprite")
sprite.Path = "icon.item.1001"
assert(sprite.SpriteName == "item.1001", sprite.SpriteName)
assert(sprite.Atlas == nil, "no loader: no atlas")
sprite.Size = {x = 64, y = 32}
assert(sprite.Width == 64 and sprite.Height == 32)
sprite.Gray = true
assert(sprite.Gray and sprite.material ~= nil)
sprite.Gray = false

local texture = VeskUIUtil.CreateSceneObject(root, "Picture").gameObject:AddComponent("CTexture")
texture:SetLoadCompleteBack(function(item) error("no loader: never called back") end)
texture.Path = "bg_login"
assert(texture.Path == "bg_login" and texture.texture == nil)

local go = VeskUIUtil.CreateSceneObject(root, "Button").gameObject
local button = go:AddComponent("CButton")
button.label = VeskUIUtil.CreateSceneObject(go, "Label").gameObject:AddComponent("CLabel")
button.Text = "确定"
assert(button.label.text == "确定")
button:AddClick(function(e) end)
button.IsEnabled = false
assert(not button.interactable and button.label.Gray)
button:ShowRedTip(true)
button:ClearCD()
print("ui sprites ok")
