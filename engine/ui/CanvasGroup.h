#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;

// A test a component makes on rays that reach its graphic or the graphics below it.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const = 0;
};

// Settings shared by a subtree. Walking up from an object, the enabled groups on it and its
// ancestors combine up to and including the first that ignores parent groups: alphas multiply,
// any group that is not interactable makes the subtree not interactable, and any group that does
// not block raycasts lets rays through every graphic below it. Disabled groups count for nothing.
class CanvasGroup : public Component, public ICanvasRaycastFilter {
public:
    float Alpha() const { return _alpha; }
    // Clamped to [0, 1].
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value);
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    bool IsRaycastLocationValid(const Vector2&, const Camera*) const override { return _blocksRaycasts; }

    static float InheritedAlpha(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);

    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

private:
    // Tells the UI behaviours below.
    void Changed();

    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine
