/*
 * Gathers UI work during the frame and settles it in one go from an engine frame hook, or at once
 * through ForceUpdateCanvases. Scalers and canvases stay registered and are walked every time,
 * while layout roots and graphics sit in queues that PerformUpdate empties. RebuildLayout collects
 * a subtree's components first and then runs four passes over them; the _layingOut counter it
 * holds up makes QueueLayout drop marks meanwhile. Calls into components go through SafeCall.
 */
#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    for (const Ref<T>& r : list) {
        if (r.Get() == item) return;
    }
    list.emplace_back(item);
}

template <class T>
void Remove(std::vector<Ref<T>>& list, T* item) {
    // References whose object is gone are swept out along the way.
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
}

template <class I, class F>
void ForEachIn(const std::vector<Ref<Component>>& components, F&& call) {
    for (const Ref<Component>& c : components) {
        Component* component = c.Get();
        // Checked again right before each call, since an earlier call in the same pass may have
        // destroyed or disabled this component.
        if (!component || !component->IsActiveAndEnabled()) continue;
        if (auto* typed = dynamic_cast<I*>(component)) {
            Engine::Instance().SafeCall(component, "layout", [&] { call(*typed); });
        }
    }
}

}  // namespace

template <class T>
bool CanvasUpdateRegistry::Queue<T>::Add(T* item) {
    // The id set makes repeated marks cheap: only the first one since the last Take adds an item,
    // and null is turned away.
    if (!item || !ids.insert(item->GetInstanceID()).second) return false;
    items.emplace_back(item);
    return true;
}

template <class T>
std::vector<Ref<T>> CanvasUpdateRegistry::Queue<T>::Take() {
    // The ids go together with the items, so something marked while the taken batch is being
    // worked through is accepted again and lands in the next batch.
    ids.clear();
    return std::exchange(items, {});
}

CanvasUpdateRegistry::CanvasUpdateRegistry(Engine& engine) : _engine(engine) {
    _hook = engine.AddFrameHook(FramePhase::UIRebuild, [this] { PerformUpdate(); });
}

// The hook's lambda holds this, so it must not outlive the registry.
CanvasUpdateRegistry::~CanvasUpdateRegistry() { _engine.RemoveFrameHook(_hook); }

CanvasUpdateRegistry& CanvasUpdateRegistry::Instance() { return Engine::Instance().Service<CanvasUpdateRegistry>(); }

void CanvasUpdateRegistry::QueueLayout(RectTransform* root) {
    // A layout pass changing sizes marks what it is laying out already; those marks would only
    // make the pass chase itself.
    if (_layingOut == 0) _layouts.Add(root);
}

void CanvasUpdateRegistry::QueueGraphic(Graphic* graphic) { _graphics.Add(graphic); }

void CanvasUpdateRegistry::RegisterCanvas(Canvas* canvas) { AddOnce(_canvases, canvas); }
void CanvasUpdateRegistry::UnregisterCanvas(Canvas* canvas) { Remove(_canvases, canvas); }
void CanvasUpdateRegistry::RegisterScaler(CanvasScaler* scaler) { AddOnce(_scalers, scaler); }
void CanvasUpdateRegistry::UnregisterScaler(CanvasScaler* scaler) { Remove(_scalers, scaler); }

void CanvasUpdateRegistry::PerformUpdate() {
    // A copy is walked, because Handle may lead to scalers being registered or removed, which
    // would invalidate iterators into the live list.
    for (const Ref<CanvasScaler>& s : std::vector<Ref<CanvasScaler>>(_scalers)) {
        if (CanvasScaler* scaler = s.Get()) _engine.SafeCall(scaler, "CanvasScaler", [scaler] { scaler->Handle(); });
    }
    for (const Ref<Canvas>& c : std::vector<Ref<Canvas>>(_canvases)) {
        if (Canvas* canvas = c.Get()) _engine.SafeCall(canvas, "Canvas", [canvas] { canvas->UpdateDrivenRect(); });
    }
    for (const Ref<RectTransform>& root : _layouts.Take()) {
        if (root) RebuildLayout(root.Get());
    }
    _rebuildingGraphics = true;
    for (const Ref<Graphic>& g : _graphics.Take()) {
        if (Graphic* graphic = g.Get()) _engine.SafeCall(graphic, "Graphic rebuild", [graphic] { graphic->Rebuild(); });
    }
    _rebuildingGraphics = false;
}

void CanvasUpdateRegistry::RebuildLayout(RectTransform* root) {
    GameObject* top = root->GetGameObject();
    // An inactive root has already left the queue by now, so it needs a new mark to be laid out
    // later.
    if (!top->ActiveInHierarchy()) return;
    // A counter rather than a flag: a RebuildLayout called from inside another must not let marks
    // through again until the outer one ends.
    ++_layingOut;
    ++_layoutPasses;
    // Per object, in hierarchy order: self controllers ahead of the others.
    std::vector<Ref<Component>> elements, controllers;
    top->VisitHierarchy(
        [&](GameObject* go) {
            const std::vector<Component*> all = go->AllComponents();
            for (Component* c : all) {
                if (dynamic_cast<ILayoutElement*>(c)) elements.emplace_back(c);
                if (dynamic_cast<ILayoutSelfController*>(c)) controllers.emplace_back(c);
            }
            for (Component* c : all) {
                if (dynamic_cast<ILayoutController*>(c) && !dynamic_cast<ILayoutSelfController*>(c)) {
                    controllers.emplace_back(c);
                }
            }
        },
        false);
    // The visit order A, B, C becomes C, B, A, so a parent can sum up inputs its children have
    // already computed.
    std::vector<Ref<Component>> childrenFirst(elements.rbegin(), elements.rend());
    ForEachIn<ILayoutElement>(childrenFirst, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    ForEachIn<ILayoutController>(controllers, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    // Vertical inputs wait until widths are set, since a height may depend on the width, as with
    // wrapped text.
    ForEachIn<ILayoutElement>(childrenFirst, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    ForEachIn<ILayoutController>(controllers, [](ILayoutController& c) { c.SetLayoutVertical(); });
    --_layingOut;
}

}  // namespace engine
