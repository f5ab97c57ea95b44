#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// Base of the UI layer's components: what the rect transform and canvas groups tell the UI
// components on their object. Only components that are enabled and active hear these.
class UIBehaviour : public Component {
public:
    bool IsActive() const { return IsActiveAndEnabled(); }
    // Null when the object still has a plain transform.
    RectTransform* GetRectTransform() const;

    // The rectangle's size or placement in its parent changed.
    virtual void OnRectTransformDimensionsChange() {}
    // The object moved under another parent.
    virtual void OnTransformParentChanged() {}
    // A canvas group on the object or above it changed.
    virtual void OnCanvasGroupChanged() {}
    // A canvas above the object changed (enabled, scale factor, sorting).
    virtual void OnCanvasHierarchyChanged() {}
};

class GameObject;

namespace ui {

// Calls `notify` on every enabled and active UI behaviour on `root`'s object (and its descendants
// when `subtree`), each call guarded so one failing component does not stop the rest.
template <class F>
void NotifyBehaviours(GameObject* root, bool subtree, F&& notify);

}  // namespace ui

}  // namespace engine

#include "engine/ui/UIBehaviour.inl"
