/*
 * Finds which graphics of one canvas lie under a pointer position. While enabled, the component is
 * registered with the current EventSystem; Raycast sets up a Walk, which descends from the root
 * canvas, tracks the nearest enabled canvas and tests each graphic it meets. Hits are appended in
 * hierarchy order with the sorting values needed to compare them; nothing is sorted here.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SortingLayer.h"

namespace engine {

void GraphicRaycaster::OnEnable() { EventSystem::Current().RegisterRaycaster(this); }

void GraphicRaycaster::OnDisable() {
    if (Engine::Current()) EventSystem::Current().UnregisterRaycaster(this);
}

struct GraphicRaycaster::Walk {
    const GraphicRaycaster& self;
    const Canvas* canvas;
    Camera* camera;
    Vector2 point;
    Vector3 viewDirection;
    int32_t layer, order;
    std::vector<RaycastResult>& results;
    // Every graphic of the root canvas in drawing order (hierarchy order, later on top).
    int32_t depth = 0;

    // `owner`: the canvas the objects above belong to, as Canvas::Of finds it.
    void Visit(GameObject* go, const Canvas* owner) {
        if (!go->ActiveInHierarchy()) return;
        const size_t count = go->ComponentCount();
        // A pass of its own, so the canvas owns the object's graphics wherever it stands among the
        // components. A disabled canvas leaves the outer owner in place.
        for (size_t i = 0; i < count; ++i) {
            const auto* c = ui::As<Canvas>(go->ComponentAt(i));
            if (c && c->IsActiveAndEnabled()) {
                owner = c;
                break;
            }
        }
        for (size_t i = 0; i < count; ++i) {
            if (const auto* graphic = ui::As<Graphic>(go->ComponentAt(i))) Test(go, *graphic, owner);
        }
        for (const Transform* child : go->GetTransform()->Children()) Visit(child->GetGameObject(), owner);
    }

    void Test(GameObject* go, const Graphic& graphic, const Canvas* owner) {
        // Counted before any test, so skipped graphics leave gaps: of three graphics where the
        // second is no raycast target, the others get depths 1 and 3.
        ++depth;
        if (owner != canvas || !graphic.IsActive() || !graphic.RaycastTarget()) return;
        const RectTransform* rect = graphic.GetRectTransform();
        if (!rect) return;
        // Zero counts as reversed too, so a rect seen edge-on is not hit.
        if (self._ignoreReversedGraphics && Vector3::Dot(viewDirection, rect->Forward()) <= 0) return;
        if (!RectTransformUtility::RectangleContainsScreenPoint(*rect, point, camera)) return;
        if (!graphic.Raycast(point, camera)) return;
        RaycastResult hit;
        hit.gameObject = go;
        hit.module = const_cast<GraphicRaycaster*>(&self);
        hit.eventCamera = camera;
        if (camera) {
            const Transform* eye = camera->GetTransform();
            // Measured along the camera's forward axis to the transform's position, not in a
            // straight line: an eye at z = -10 facing +z sees a rect at (5, 0, 0) at distance 10.
            // A negative value means behind the camera.
            hit.distance = Vector3::Dot(eye->Forward(), rect->Position() - eye->Position());
            if (hit.distance < 0) return;
        }
        hit.sortingLayer = layer;
        hit.sortingOrder = order;
        hit.depth = depth;
        hit.screenPosition = point;
        RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, point, camera, hit.worldPosition);
        results.push_back(hit);
    }
};

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    Canvas* canvas = GetGameObject()->GetComponent<Canvas>();
    if (!IsActive() || !canvas || !canvas->IsActiveAndEnabled()) return;
    Camera* camera = canvas->EventCamera();
    const Canvas* root = canvas->RootCanvas();
    Walk walk{*this,
              canvas,
              camera,
              eventData.position,
              camera ? camera->GetTransform()->Forward() : Vector3::Forward(),
              SortingLayer::GetLayerValueFromID(canvas->EffectiveSortingLayerID()),
              canvas->EffectiveSortingOrder(),
              results};
    // Starts at the root even for a nested canvas, so depths found by different raycasters under
    // one root share the same count.
    walk.Visit(root->GetGameObject(), root);
}

}  // namespace engine
