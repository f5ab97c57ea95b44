#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Engine;
class Canvas;
class CanvasScaler;
class Graphic;
class RectTransform;

// The UI rebuild of one engine, run in the frame's UIRebuild phase: canvas scalers update their
// canvases' scale factors, root canvases take the screen's size, then every queued layout root is
// laid out (inputs children first, sizes parents first, horizontal before vertical), then every
// queued graphic rebuilds its mesh and material. Layout marks made while a layout pass runs are
// dropped (the pass is settling those sizes); graphics queued while graphics rebuild wait for the
// next frame.
class CanvasUpdateRegistry {
public:
    explicit CanvasUpdateRegistry(Engine& engine);
    ~CanvasUpdateRegistry();
    CanvasUpdateRegistry(const CanvasUpdateRegistry&) = delete;
    CanvasUpdateRegistry& operator=(const CanvasUpdateRegistry&) = delete;

    static CanvasUpdateRegistry& Instance();
    // Runs the whole rebuild now, as the frame would.
    static void ForceUpdateCanvases() { Instance().PerformUpdate(); }

    void QueueLayout(RectTransform* root);
    void QueueGraphic(Graphic* graphic);
    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    void RegisterScaler(CanvasScaler* scaler);
    void UnregisterScaler(CanvasScaler* scaler);

    void PerformUpdate();
    // One layout pass over the rect's subtree.
    void RebuildLayout(RectTransform* root);

    bool IsRebuildingLayout() const { return _layingOut > 0; }
    bool IsRebuildingGraphics() const { return _rebuildingGraphics; }
    // Layout passes run so far; for tests.
    int32_t LayoutPassCount() const { return _layoutPasses; }

private:
    template <class T>
    struct Queue {
        std::vector<Ref<T>> items;
        std::unordered_set<int32_t> ids;
        bool Add(T* item);
        std::vector<Ref<T>> Take();
    };

    Engine& _engine;
    int32_t _hook = 0;
    Queue<RectTransform> _layouts;
    Queue<Graphic> _graphics;
    std::vector<Ref<Canvas>> _canvases;
    std::vector<Ref<CanvasScaler>> _scalers;
    int32_t _layingOut = 0;
    bool _rebuildingGraphics = false;
    int32_t _layoutPasses = 0;
};

}  // namespace engine
