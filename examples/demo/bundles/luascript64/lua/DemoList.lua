-- One list on the UI root: twenty-one cells of the bundle template "UI/DemoList/Templates/Item" show
-- fifty items; the script scrolls it and prints which items each draw filled.
DemoList = {}

local function say(text) print("[demo] " .. text) end

local filled = {}

local Cell = { templateName = "UI/DemoList/Templates/Item" }
function Cell.new() return {} end
function Cell.setData(self, item) filled[#filled + 1] = item.id end

local function report(what)
    say(what .. ": drew " .. table.concat(filled, " "))
    filled = {}
end

-- Runs inside a routine: waits for the template to arrive.
function DemoList.run()
    local parent = UIRoot.root
    local view = VeskUIUtil.CreateSceneObject(parent, "DemoList")
    view.sizeDelta = { x = 300, y = 400 }
    view.gameObject:SetActive(false)
    local mask = VeskUIUtil.CreateSceneObject(view.gameObject, "Mask")
    mask.sizeDelta = { x = 300, y = 400 }
    local content = VeskUIUtil.CreateSceneObject(mask.gameObject, "Content")
    local list = view.gameObject:AddComponent("CList")
    list.content = content
    list.mask = mask.gameObject:AddComponent("engine.Mask")
    list.horizontal = false
    list.columns = 1
    view.gameObject:SetActive(true)

    local items = {}
    for i = 1, 50 do items[i] = { id = i - 1 } end
    list.LuaItemRender = Cell
    list.LuaDataProvider = items
    local waited = 0
    while #filled == 0 and waited < 3 do
        coroutine.yield(0.1)
        waited = waited + 0.1
    end
    report("list of " .. list.DataCount .. " from " .. list.RenderTemplatePath)
    list:GotoIndex(10, false)
    report("list at item " .. list:getStartIndex())
    list.content.anchoredPosition = { x = 0, y = 440 }
    coroutine.yield(0.1)
    report("list scrolled a row to item " .. list:getStartIndex())
end
