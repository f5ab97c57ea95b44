-- A tab navigation over two script views, as a window's script builds it: the tab group from a
-- template (reached by index), one page refused by the open check until it opens, and the order in
-- which the views hear their loads, objects and visibility.
Done = false
local root = VeskUIUtil.CreateSceneObject(nil, "Window").gameObject
local navGo = VeskUIUtil.CreateSceneObject(root, "Nav").gameObject
local group = VeskUIUtil.CreateSceneObject(navGo, "Tabs").gameObject:AddComponent("CTabGroup")
local tabGo = VeskUIUtil.CreateSceneObject(root, "Tab").gameObject
local tab = tabGo:AddComponent("CTabBar")
tab.label = VeskUIUtil.CreateSceneObject(tabGo, "Label").gameObject:AddComponent("CLabel")
group.toggleRender = tab
group.columns = 0
group:Add()
group:Add(-1, "商店")
assert(group[0] ~= nil and group[2] == nil, "0-based, nil past the end")
assert(group[1].gameObject.name == "Tab1" and group[1].Text == "商店")
group.TabSound = "audio_tab"
assert(group[0].Sound == "audio_tab")

-- The navigation wakes once its tab group is set.
navGo:SetActive(false)
local nav = navGo:AddComponent("CTabNavigation")
nav.tabBars = group
navGo:SetActive(true)
assert(nav.mode == CTabNavigation.BindMode.ByLoad)

local calls = {}
local function View(name)
    local view = { __cname = name }
    function view.loadTemplate(self, asset)
        calls[#calls + 1] = name .. ":loadTemplate:" .. asset
        self.isLoadingTemplate = true
    end
    function view.setObj(self, obj)
        calls[#calls + 1] = name .. ":setObj"
        self.myObj = obj
        self.isLoadingTemplate = false
    end
    function view.setActive(_, on) calls[#calls + 1] = name .. ":setActive:" .. tostring(on) end
    return view
end
nav:AddView(View("BagView"), "UI/Bag/Templates/Bag")
nav:AddView(View("ShopView"), "UI/Shop/Templates/Shop")
local views = nav.ViewList
assert(#views == 2 and views[2].LuaViewName == "ShopView")

local shopOpen = false
VeskUIAgent.SetCheckOpenFun(function(key, tabNav)
    assert(tabNav == nav)
    return key ~= "ShopView" or shopOpen
end)
local selected = {}
nav:AddSelect(function(i) selected[#selected + 1] = i end)

nav.SelectIndex = 0
-- The template arrives: the view is handed its object.
views[1].MyObj = VeskUIUtil.CreateSceneObject(navGo, "BagPage").gameObject
group[1].isOn = true -- a click on the second tab: refused, nothing loads
assert(group.SelectIndex == 1 and nav.SelectIndex == 1)
shopOpen = true
nav:Refresh()
views[2].MyObj = VeskUIUtil.CreateSceneObject(navGo, "ShopPage").gameObject
nav.SelectIndex = 0

local expected = table.concat({
    "BagView:loadTemplate:UI/Bag/Templates/Bag", "BagView:setActive:true", "BagView:setObj",
    "BagView:setActive:false",
    "ShopView:loadTemplate:UI/Shop/Templates/Shop", "ShopView:setActive:true", "ShopView:setObj",
    "ShopView:setActive:false", "BagView:setActive:true",
}, " ")
assert(table.concat(calls, " ") == expected, table.concat(calls, " "))
assert(table.concat(selected, " ") == "0 1 1 0", table.concat(selected, " "))

nav:SetTabBarLabelList({ "背包" })
assert(group[0].Text == "背包" and group[1].Text == "商店")
VeskUIAgent.SetCheckOpenFun(nil)
print("ui tabs ok")
Done = true
