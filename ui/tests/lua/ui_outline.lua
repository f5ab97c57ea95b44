-- The thick outline as a script drives it: the pass count set, then the mesh edit called with a
-- quad built through the engine's vertex helper.
local root = VeskUIUtil.CreateSceneObject(nil, "Title").gameObject
local outline = root:AddComponent("COutline")
assert(outline.pxNum == 1)
outline.effectDistance = {x = 2, y = -2}

local function Quad()
    local vh = engine.VertexHelper()
    for _, p in ipairs({{0, 0}, {0, 10}, {10, 10}, {10, 0}}) do
        local v = engine.UIVertex()
        v.position = {x = p[1], y = p[2], z = 0}
        v.color = {r = 1, g = 1, b = 1, a = 1}
        vh:AddVert(v)
    end
    vh:AddTriangle(0, 1, 2)
    vh:AddTriangle(2, 3, 0)
    return vh
end

local counts = {}
for _, passes in ipairs({0, 1, 2}) do
    outline.pxNum = passes
    local vh = Quad()
    outline:ModifyMesh(vh)
    counts[#counts + 1] = vh.currentVertCount
end
-- Untouched, then five times the six-entry stream per pass.
assert(counts[1] == 4 and counts[2] == 30 and counts[3] == 150, table.concat(counts, ","))

outline.pxNum = 1
local vh = Quad()
outline:ModifyMesh(vh)
local first, last = engine.UIVertex(), engine.UIVertex()
vh:PopulateUIVertex(first, 0)
vh:PopulateUIVertex(last, 29)
-- The first copy moved by (2, -2) in the effect colour; the quad itself draws last.
assert(first.position.x == 2 and first.position.y == -2, first.position.x .. "," .. first.position.y)
assert(first.color.r == 0 and last.color.r == 1)
print("ui outline ok")
