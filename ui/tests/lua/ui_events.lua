-- The event components as the client binds them: the listener adds them, the drag data comes back as
-- the table given, and the drag state takes one source at a time.
assert(CDrag.DragMode.None == 0 and CDrag.DragMode.Entity == 1 and CDrag.DragMode.Clone == 2)
assert(CClick == nil and AnimationEventRegister == nil, "for templates only")

local card = VeskUIUtil.CreateSceneObject(nil, "Card").gameObject
local other = VeskUIUtil.CreateSceneObject(nil, "Other").gameObject
local drag = UIEventListener.AddDrag(card, function() end)
assert(UIEventListener.AddDrag(card, function() end) == drag, "one component, its slot replaced")
UIEventListener.ChangeDragMode(card, 2)
assert(drag.mode == CDrag.DragMode.Clone)
UIEventListener.ChangeDragMode(card, 3)
assert(drag.mode == CDrag.DragMode.Clone)

local data = {id = 7}
drag.Data = data
assert(rawequal(drag.Data, data))
assert(not DragManager.IsDraging())
DragManager.StartDrag(card, data)
DragManager.StartDrag(other, {id = 8})
assert(rawequal(DragManager.DragData, data), "a second source is refused")
DragManager.StopDarg(other)
assert(DragManager.IsDraging())
DragManager.StopDarg(card)
assert(not DragManager.IsDraging() and DragManager.DragData == nil)
print("ui events ok")
