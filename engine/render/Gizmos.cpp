/*
 * Gathers gizmo drawing calls into a list instead of drawing them. A drawer registers with the
 * engine's recorder when constructed, and a pass calls OnDrawGizmos on the registered drawers
 * whose component is active and enabled. The static calls made there reach the same recorder,
 * which stores each with the current colour. When the walk ends, the list replaces the previous
 * pass's result.
 */
#include "engine/render/Gizmos.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

GizmoRecorder& PassRecorder() {
    Engine* engine = Engine::Current();
    if (!engine) throw std::logic_error("Gizmos can only be called from inside OnDrawGizmos");
    return engine->Service<GizmoRecorder>();
}

}  // namespace

Color Gizmos::color() { return PassRecorder().PassColor(); }
void Gizmos::SetColor(const Color& color) { PassRecorder().PassColor() = color; }

void Gizmos::DrawWireCube(const Vector3& center, const Vector3& size) {
    GizmoRecorder& recorder = PassRecorder();
    recorder.Record({GizmoKind::WireCube, recorder.PassColor(), center, size, {}, true});
}

void Gizmos::DrawIcon(const Vector3& center, const std::string& name, bool allowScaling) {
    GizmoRecorder& recorder = PassRecorder();
    recorder.Record({GizmoKind::Icon, recorder.PassColor(), center, {}, name, allowScaling});
}

GizmoDrawer::GizmoDrawer() {
    if (Engine* engine = Engine::Current()) {
        _recorder = &engine->Service<GizmoRecorder>();
        _recorder->Add(this);
    }
}

GizmoDrawer::~GizmoDrawer() {
    if (_recorder) _recorder->Remove(this);
}

GizmoRecorder::GizmoRecorder(Engine& engine) : _engine(engine) {
    // The hook captures this, so the destructor has to remove it before the recorder goes away.
    _hook = engine.AddFrameHook(FramePhase::Render, [this] {
        if (_engine.GetFacts().isEditor) RunPass();
    });
}

GizmoRecorder::~GizmoRecorder() {
    _engine.RemoveFrameHook(_hook);
    // A drawer may outlive the recorder; clearing its pointer keeps its destructor from calling
    // Remove on a dead object.
    for (GizmoDrawer* drawer : _drawers) {
        if (drawer) drawer->_recorder = nullptr;
    }
}

GizmoRecorder& GizmoRecorder::Current() { return Engine::Instance().Service<GizmoRecorder>(); }

void GizmoRecorder::RunPass() {
    if (_inPass) throw std::logic_error("a gizmo pass cannot start inside another");
    _calls.clear();
    _inPass = true;
    // Drawers made during the pass wait for the next one.
    const size_t count = _drawers.size();
    // Walks by index because a drawer constructed during the pass appends to the vector and may
    // reallocate it, which would invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        GizmoDrawer* drawer = _drawers[i];
        // The drawer is mixed into a component: it draws while that component would update.
        const auto* component = dynamic_cast<const Component*>(drawer);
        if (!drawer || !component || !component->IsActiveAndEnabled()) continue;
        _color = Color::White();
        _engine.SafeCall(component, "OnDrawGizmos", [drawer] { drawer->OnDrawGizmos(); });
    }
    _inPass = false;
    // If A destroys B in the list A, B, C, the walk sees A, null, C and still reaches C at index
    // 2; only now does the list shrink to A, C.
    std::erase(_drawers, nullptr);
    // Until this point LastPass still gives the previous pass, even to code running inside
    // OnDrawGizmos.
    _lastPass = std::exchange(_calls, {});
    ++_passCount;
}

void GizmoRecorder::Record(GizmoCall call) {
    if (!_inPass) throw std::logic_error("Gizmos can only be called from inside OnDrawGizmos");
    _calls.push_back(std::move(call));
}

Color& GizmoRecorder::PassColor() {
    if (!_inPass) throw std::logic_error("Gizmos can only be called from inside OnDrawGizmos");
    return _color;
}

void GizmoRecorder::Remove(GizmoDrawer* drawer) {
    const auto it = std::find(_drawers.begin(), _drawers.end(), drawer);
    if (it == _drawers.end()) return;
    // During a pass the slot is kept, so the pass's walk stays in step.
    if (_inPass) {
        *it = nullptr;
    } else {
        _drawers.erase(it);
    }
}

}  // namespace engine
