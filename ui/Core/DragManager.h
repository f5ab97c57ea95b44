#pragma once

#include "engine/core/GameObject.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/ui/RectTransform.h"

// The one drag under way: its source object and the data it carries to a drop. A second source
// cannot start while one is recorded. The source is held weakly, so a source destroyed mid-drag
// ends the drag and lets its data go.
class DragManager {
public:
    static bool IsDraging();
    // Nil while no drag is under way.
    static engine::reflect::ScriptValue DragData();
    // Where clones of dragged objects go; the UI root's rect until set.
    static engine::RectTransform* DragLayer();
    static void SetDragLayer(engine::RectTransform* value) { _dragLayer = value; }

    // Records `go` and its data only when no drag is under way.
    static void StartDrag(engine::GameObject* go, engine::reflect::ScriptValue data);
    // Clears the drag only when `go` is the recorded source.
    static void StopDarg(engine::GameObject* go);

private:
    // Lets the data of a source that was destroyed go.
    static void ForgetDestroyedSource();

    static engine::Ref<engine::RectTransform> _dragLayer;
    static engine::Ref<engine::GameObject> _currentDrag;
    static engine::reflect::ScriptValue _currentData;
};
