#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Component;
class Engine;

enum class GizmoKind { WireCube, Icon };

// One drawing call of a gizmo pass, in world space.
struct GizmoCall {
    GizmoKind kind = GizmoKind::WireCube;
    Color color = Color::White();
    Vector3 center;
    Vector3 size;      // a wire cube's
    std::string icon;  // an icon's file name, as given
    bool allowScaling = true;
};

// What a gizmo drawer calls from OnDrawGizmos. Each drawer starts in white; outside a pass the
// calls throw std::logic_error.
class Gizmos {
public:
    static Color color();
    static void SetColor(const Color& color);
    static void DrawWireCube(const Vector3& center, const Vector3& size);
    // The icon is looked up by file name among the editor's gizmo icons (nothing is drawn here).
    static void DrawIcon(const Vector3& center, const std::string& name, bool allowScaling = true);
};

// A component that draws scene-view gizmos: OnDrawGizmos runs in every gizmo pass while the
// component is active and enabled. Mixed into a component class beside its component base.
class GizmoDrawer {
public:
    GizmoDrawer();
    virtual ~GizmoDrawer();
    GizmoDrawer(const GizmoDrawer&) = delete;
    GizmoDrawer& operator=(const GizmoDrawer&) = delete;

    virtual void OnDrawGizmos() = 0;

private:
    friend class GizmoRecorder;
    class GizmoRecorder* _recorder = nullptr;  // none when made without a running engine
};

// The editor's gizmo pass: in the Render phase, only when the engine runs as the editor
// (Facts::isEditor), every gizmo drawer is called in creation order and its calls are recorded
// instead of drawn. Main thread only.
class GizmoRecorder {
public:
    explicit GizmoRecorder(Engine& engine);
    ~GizmoRecorder();
    GizmoRecorder(const GizmoRecorder&) = delete;
    GizmoRecorder& operator=(const GizmoRecorder&) = delete;

    static GizmoRecorder& Current();

    // The calls of the latest finished pass, in call order.
    const std::vector<GizmoCall>& LastPass() const { return _lastPass; }
    int32_t PassCount() const { return _passCount; }

    // Runs one pass now, editor or not.
    void RunPass();

    // For Gizmos.
    void Record(GizmoCall call);
    Color& PassColor();

private:
    friend class GizmoDrawer;
    void Add(GizmoDrawer* drawer) { _drawers.push_back(drawer); }
    void Remove(GizmoDrawer* drawer);

    Engine& _engine;
    int32_t _hook = 0;
    std::vector<GizmoDrawer*> _drawers;  // creation order; null where one went during a pass
    bool _inPass = false;
    Color _color = Color::White();
    std::vector<GizmoCall> _calls;
    std::vector<GizmoCall> _lastPass;
    int32_t _passCount = 0;
};

}  // namespace engine
