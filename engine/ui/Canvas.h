#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace engine {

class RectTransform;

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of drawn UI, or a nested canvas that sorts on its own. A root canvas in a screen
// space drives its rect transform: its size is the screen's divided by the scale factor and its
// scale the scale factor, so the canvas's units are reference pixels. An overlay canvas sits at the
// screen's centre in world space, one world unit per screen pixel; a camera canvas sits
// `planeDistance` in front of its camera, filling the view (with no camera it behaves as an overlay).
// A world-space canvas is placed by its transform like anything else.
class Canvas : public Component {
public:
    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    Camera* WorldCamera() const { return _worldCamera.Get(); }
    void SetWorldCamera(Camera* camera);
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance);

    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }
    int32_t SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int32_t order) { _sortingOrder = order; }
    int32_t SortingLayerID() const { return _sortingLayerId; }
    // An unknown id is refused with a warning.
    void SetSortingLayerID(int32_t id);
    std::string SortingLayerName() const;
    // An unknown name is refused with a warning; the layer stays as it was.
    void SetSortingLayerName(const std::string& name);

    // Set by the canvas scaler on a root canvas; ignored (1) below one.
    float ScaleFactor() const;
    void SetScaleFactor(float factor);
    float ReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { _referencePixelsPerUnit = value; }

    // No enabled canvas above it.
    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    // The camera that sees it: none for an overlay (or a camera canvas without camera).
    Camera* EventCamera() const;
    // What this canvas sorts by: its own order and layer when it is a root or overrides sorting,
    // else the nearest such canvas's above it.
    int32_t EffectiveSortingOrder() const;
    int32_t EffectiveSortingLayerID() const;
    // The enabled canvas nearest above an object, its own included.
    static Canvas* Of(const GameObject* go);

    // Places a root screen-space canvas for the current screen; does nothing to other canvases.
    void UpdateDrivenRect();
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    const Canvas* SortingCanvas() const;
    void HierarchyChanged();

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _worldCamera;
    float _planeDistance = 100;
    bool _overrideSorting = false;
    int32_t _sortingOrder = 0;
    int32_t _sortingLayerId = 0;
    float _scaleFactor = 1;
    float _referencePixelsPerUnit = 100;
};

}  // namespace engine
