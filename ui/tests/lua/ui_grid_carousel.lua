-- The grid list and the carousel as a screen's script drives them: cells bound to a script class,
-- selections and scrolls reported to script functions, data and selections handed over as tables.
Done = false

local function Rect(parent, name, w, h)
    local rect = VeskUIUtil.CreateSceneObject(parent, name)
    rect.sizeDelta = { x = w, y = h }
    return rect
end

-- A render class whose instances keep what they were given.
local made = {}
local Cell = {}
function Cell.new(...)
    local instance = { option = ..., given = select("#", ...) }
    made[#made + 1] = instance
    return instance
end
function Cell.setObj(self, go) self.go = go end
function Cell.setData(self, data) self.data = data end

local function WaitUntil(condition, frames)
    for _ = 1, frames do
        if condition() then return true end
        coroutine.yield()
    end
    return condition()
end

local function Click(go) go:GetComponent("CBaseRender"):OnPointerClick({ pointerPress = go }) end

-- A grid of 4 columns in a view 500 high: Mask > Content, the cell template beside the content.
local bag = Rect(nil, "Bag", 440, 500).gameObject
bag:SetActive(false)
local mask = Rect(bag, "Mask", 440, 500)
local content = Rect(mask.gameObject, "Content", 10, 10)
local cellRect = Rect(mask.gameObject, "Cell", 100, 100)
local template = cellRect.gameObject:AddComponent("CBaseRender")
template.selectBg = Rect(cellRect.gameObject, "Select", 100, 100).gameObject:AddComponent("CSprite")
cellRect.gameObject:SetActive(false)
local grid = bag:AddComponent("VDraggableList")
grid.content = content
grid.mask = mask.gameObject:AddComponent("engine.Mask")
bag:SetActive(true)
assert(grid.renderTemplate == template, "found under the mask")
assert(grid.itemRender == "BaseRender" and grid.padX == 8 and grid.loadCountPerFrame == 10)

local gridReports = {}
grid:AddSelect(function(index) gridReports[#gridReports + 1] = index end)
grid.LuaItemRender = Cell
grid:OnInitView(4, true)
local items = {}
for i = 1, 100 do items[i] = { id = i } end
grid.LuaDataProvider = items
-- Before the block exists: it waits for it.
grid:GoToIndex(45, true)
assert(not grid.isInitFinish and #grid.SelectList == 0)

-- A carousel of five cells over a 600-high viewport, its cell template outside it.
local fancyGo = Rect(nil, "Fancy", 600, 600).gameObject
fancyGo:SetActive(false)
local viewport = Rect(fancyGo, "Viewport", 600, 600)
Rect(viewport.gameObject, "Content", 600, 600)
local fancyCell = Rect(nil, "FancyCell", 100, 100).gameObject
local fancyTemplate = fancyCell:AddComponent("CFancyRender")
fancyCell:SetActive(false)
local fancy = fancyGo:AddComponent("CFancyList")
fancy.viewport = viewport
fancy.renderTemplate = fancyTemplate
fancyGo:SetActive(true)
assert(fancy.movementType == CFancyList.MovementType.Unrestricted and fancy.voiceID == "3100000007")
assert(math.abs(fancy.CellInterval - 0.2) < 1e-6 and fancy.ScrollOffset == 0.5 and fancy.SelectIndex == -1)
assert(CFancyList.MovementDirection.Down == 3 and CFancyList.ScrollDirection.Horizontal == 1)

local selects, scrolls = {}, {}
fancy:AddSelect(function(index) selects[#selects + 1] = index end)
fancy:AddScroll(function(index) scrolls[#scrolls + 1] = index end)
local option = { scale = 2 }
fancy.LuaItemRenderOption = option
fancy.LuaItemRender = Cell
local gridCells = 28

engine.StartCoroutine(function()
    -- The grid: 28 cells bound without an option, then the jump to index 45's row, focused.
    assert(WaitUntil(function() return grid.isInitFinish end, 10), "the block is made")
    assert(#made == 28)
    for _, instance in ipairs(made) do
        assert(instance.given == 0, "new() without an option")
        assert(instance.go ~= nil)
    end
    assert(WaitUntil(function() return grid.SelectList[1] == 45 end, 60), "focused once set up")
    assert(WaitUntil(function() return grid:GetRenderPos(46) ~= nil end, 60), "the jump reached its row")
    local rect = grid:GetRenderPos(46)
    assert(rect == grid:GetRenderPos(45, false), "one-based from scripts")
    local focused = rect.gameObject:GetComponent("CBaseRender")
    assert(focused.Index == 45 and grid:IsIndexSelected(45))
    -- Multiple selection: the click takes 45 off and reports it one-based.
    Click(rect.gameObject)
    assert(#gridReports == 1 and gridReports[1] == 46 and not grid:IsIndexSelected(45))
    grid.LuaSelectList = { 3, 5 }
    assert(grid.LuaSelectList == nil, "the table is not kept")
    local selection = grid.SelectList
    assert(#selection == 2 and selection[1] == 3 and selection[2] == 5 and grid:IsIndexSelected(5))
    local shown = 0
    for _, instance in ipairs(made) do
        local data = instance.data
        if data then
            local cell = instance.go:GetComponent("CBaseRender")
            assert(rawequal(data, items[cell.Index + 1]), "each cell shows its own item")
            shown = shown + 1
        end
    end
    assert(shown == 28)

    -- The carousel: the data table resets it and selects item 0 by an animated scroll.
    fancy.LuaDataProvider = { "a", "b", "c", "d", "e" }
    assert(fancy.DataCount == 5 and fancy.SelectIndex == 0 and #scrolls == 0, "animated: not reported yet")
    assert(#made == gridCells + 5)
    for i = gridCells + 1, #made do
        assert(rawequal(made[i].option, option), "new(option)")
    end
    assert(WaitUntil(function() return #scrolls == 1 end, 60) and scrolls[1] == 0)
    local function CellShowing(item)
        for i = gridCells + 1, #made do
            local go = made[i].go
            if go.activeSelf and go:GetComponent("CFancyRender").Index == item then return go end
        end
    end
    Click(CellShowing(0))
    assert(#selects == 1 and selects[1] == 0, "the selected cell is selected again")
    Click(CellShowing(1))
    assert(#selects == 1 and fancy.SelectIndex == 1, "another scrolls to it")
    assert(WaitUntil(function() return #scrolls == 2 end, 60) and scrolls[2] == 1)
    assert(fancy:GetItemData(1) == "b" and fancy:GetItemData(5) == nil)

    -- A cell's look from a script hook.
    local places = {}
    local hooked = CellShowing(1):GetComponent("CFancyRender")
    hooked:AddPositionChange(function(p) places[#places + 1] = p end)
    fancy:ScrollTo(1.5, 0)
    assert(#places >= 1 and math.abs(places[#places] - 0.4) < 1e-5 and math.abs(hooked.CurrentPosition - 0.4) < 1e-5)
    print("ui grid and carousel ok")
    Done = true
end)
