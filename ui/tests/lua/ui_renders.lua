-- Script render classes, page views and tree nodes driven through the binding as the lists and tab
-- navigations drive them: construct, bind, attach the cell, then set the data.
local log = {}

-- A render class whose listed functions record their arguments; "new" makes a fresh instance.
local function Recorder(keys)
    local cls = {}
    for _, key in ipairs(keys) do
        cls[key] = function(...)
            log[#log + 1] = { key = key, n = select("#", ...), ... }
            if key == "new" then return { made = #log } end
        end
    end
    return cls
end

local ALL = { "new", "setObj", "setData", "setActive", "onDestroy", "scrollTween", "tweenIn", "tweenOut" }

local function Cell(name)
    local go = VeskUIUtil.CreateSceneObject(nil, name).gameObject
    local cell = go:AddComponent("CBaseRender")
    cell.defaultLabel = VeskUIUtil.CreateSceneObject(go, "Label").gameObject:AddComponent("CLabel")
    return cell, go
end

local function Keys()
    local keys = {}
    for i, entry in ipairs(log) do keys[i] = entry.key end
    return table.concat(keys, " ")
end

-- A full class bound with an option, attached, its data set twice.
do
    log = {}
    local option = { nScale = 2 }
    local render = BaseRender()
    render:BindLuaRender(Recorder(ALL), option)
    local cell, go = Cell("Item")
    render.Render = cell
    local data = { id = 1 }
    render:SetData(data)
    render:SetData(data)
    assert(Keys() == "new setObj setData setData", Keys())
    assert(log[1].n == 1 and rawequal(log[1][1], option), "new gets the option alone, never the class")
    local instance = render.luaInstance
    assert(instance.made == 1)
    assert(log[2].n == 2 and rawequal(log[2][1], instance) and log[2][2] == go, "setObj gets the cell's object")
    for i = 3, 4 do
        assert(log[i].n == 2 and rawequal(log[i][1], instance) and rawequal(log[i][2], data))
    end
    assert(rawequal(render.data, data) and render.Render == cell and render.SelfTransform == go.transform)

    -- The scroll and tween calls, the instance first.
    local done = function() end
    render:ScrollTween(4)
    render:TweenIn(done)
    render:TweenIn()
    render:TweenOut()
    assert(Keys() == "new setObj setData setData scrollTween tweenIn tweenIn tweenOut", Keys())
    assert(rawequal(log[5][1], instance) and log[5][2] == 4)
    assert(rawequal(log[6][2], done) and log[7][2] == nil and log[8].n == 1)

    -- Without an option, "new" gets nothing at all.
    log = {}
    BaseRender():BindLuaRender(Recorder({ "new" }))
    assert(log[1].n == 0)
end

-- A class without "new" raises and keeps what it looked up; a non-function counts as missing.
do
    local render = BaseRender()
    local cls = Recorder({ "setData" })
    cls.new = "not a function"
    local ok, err = pcall(render.BindLuaRender, render, cls)
    assert(not ok and err:find("There is no 'new' call function!", 1, true), err)
    assert(rawequal(render.luaRender, cls) and render.luaSetDataFunction ~= nil)
    assert(render.luaNewFunction == nil and render.luaInstance == nil)
end

-- The item's "label" fills the default label only when it is a non-empty text.
do
    log = {}
    local render = BaseRender()
    render:BindLuaRender(Recorder({ "new" }))
    local cell = Cell("Labelled")
    render.Render = cell
    for _, case in ipairs({ { { label = "Hi" }, "Hi" }, { { label = "" }, "Hi" }, { {}, "Hi" }, { { label = 5 }, "Hi" } }) do
        render:SetData(case[1])
        assert(cell.DefultLabel == case[2], cell.DefultLabel)
    end
    assert(Keys() == "new", "a class without setData is not called and nothing native runs")
end

-- SetActive: a bound class without "setActive" leaves the cell alone; unbound, the cell follows.
do
    local bound, unbound = BaseRender(), BaseRender()
    bound:BindLuaRender(Recorder({ "new" }))
    local boundCell, boundGo = Cell("Bound")
    local unboundCell, unboundGo = Cell("Unbound")
    bound.Render = boundCell
    unbound.Render = unboundCell
    bound:SetActive(false)
    unbound:SetActive(false)
    assert(boundGo.activeSelf and not unboundGo.activeSelf)
end

-- OnDestroy: onDestroy once with the instance; data, cell and instance gone, the tweens kept.
do
    log = {}
    local render = BaseRender()
    render:BindLuaRender(Recorder(ALL))
    render.Render = Cell("Doomed")
    render:SetData({ id = 2 })
    local instance = render.luaInstance
    log = {}
    render:OnDestroy()
    assert(Keys() == "onDestroy" and rawequal(log[1][1], instance))
    assert(render.data == nil and render.luaInstance == nil and render.Render == nil and render.luaRender == nil)
    assert(render.luaNewFunction == nil and render.luaSetObjFunction == nil and render.luaSetDataFunction == nil)
    assert(render.luaSetActiveFunction == nil and render.SelfTransform == nil)
    assert(render.luaOnDestroyFunction and render.luaScrollTween and render.luaTweenIn and render.luaTweenOut)
end

-- A view is its own table: data, then a page object, which gets the data again.
do
    log = {}
    local view = { __cname = "BagView" }
    for _, key in ipairs({ "loadTemplate", "setObj", "setData", "setActive" }) do
        view[key] = function(...) log[#log + 1] = { key = key, n = select("#", ...), ... } end
    end
    local page = BaseView()
    assert(page.LuaViewName == "")
    page:BindLuaView(view)
    assert(page.LuaViewName == "BagView")
    local data = { bag = 1 }
    page:SetData(data)
    local go = VeskUIUtil.CreateSceneObject(nil, "Page").gameObject
    page.MyObj = go
    page:LoadTemplate("UI/Bag/Templates/Bag")
    page:SetActive(false)
    assert(Keys() == "setData setObj setData loadTemplate setActive", Keys())
    assert(rawequal(log[1][1], view) and rawequal(log[1][2], data))
    assert(log[2][2] == go and rawequal(log[3][2], data) and log[4][2] == "UI/Bag/Templates/Bag")
    assert(log[5][2] == false and go.activeSelf, "no native fallback")
    -- Read off the table at every access.
    assert(page.MyObj == nil and not page.IsLoadingTemplate)
    view.myObj, view.isLoadingTemplate = go, true
    assert(page.MyObj == go and page.IsLoadingTemplate)
    view.myObj, view.isLoadingTemplate = "not an object", 0
    assert(page.MyObj == nil and not page.IsLoadingTemplate)
    log = {}
    page:OnDestroy()
    assert(#log == 0 and page.luaInstance == nil and page.data == nil)
end

-- Tree nodes read their keys off the instance.
do
    local Node = {}
    function Node.new()
        return { level = 2.5, childTreeHeight = 3.5, treeBgPath = "bg", childTreeData = { 1, 2, x = 3 },
                 childLuaRenderType = Node, childRenderName = 7 }
    end
    local node = TreeRender()
    node:BindLuaRender(Node)
    assert(node.Level == 2 and node.ChildTreeHeight == 4 and node.TreeBgPath == "bg" and node.ChildRenderName == "7")
    local items = node.ChildData
    assert(#items == 2 and items[1] == 1 and items[2] == 2 and node:HasChildData())
    assert(rawequal(node.ChildLuaRenderType, Node))
    node.luaInstance.level, node.luaInstance.childTreeData = nil, nil
    assert(node.Level == 0 and node.ChildData == nil and not node:HasChildData())
    node.ChildData = { "own" }
    assert(node.ChildData[1] == "own", "without the entry the node's own list answers")
    node.ChildRenderType = "TreeRender"
    assert(node.ChildRenderType == "TreeRender")
    local ok = pcall(function() node.ChildRenderType = "NoSuchRender" end)
    assert(not ok)
end

assert(ViewType.BaseRender == 10 and ViewType["自定义"] == 15 and ViewType.NotifyPanel == 16)
local vo = ComboBoxBaseVO()
vo.label = "first"
assert(vo.label == "first")
assert(ModuleCreateOptions == nil and (Qy.ModuleCreateOption == nil), "for templates only")
print("ui renders ok")
