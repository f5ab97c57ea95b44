#include "engine/ui/GraphicRaycaster.h"

#include "engine/ui/Canvas.h"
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

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    Canvas* canvas = GetGameObject()->GetComponent<Canvas>();
    if (!IsActive() || !canvas || !canvas->IsActiveAndEnabled()) return;
    Camera* camera = canvas->EventCamera();
    const Vector2 point = eventData.position;
    const Vector3 viewDirection = camera ? camera->GetTransform()->Forward() : Vector3::Forward();
    const int32_t layer = SortingLayer::GetLayerValueFromID(canvas->EffectiveSortingLayerID());
    const int32_t order = canvas->EffectiveSortingOrder();
    // Depth counts every graphic of the root canvas in drawing order (hierarchy order, later on top).
    int32_t depth = 0;
    canvas->RootCanvas()->GetGameObject()->VisitHierarchy(
        [&](GameObject* go) {
            for (Graphic* graphic : go->GetComponents<Graphic>()) {
                ++depth;
                if (!graphic->IsActive() || !graphic->RaycastTarget()) continue;
                const RectTransform* rect = graphic->GetRectTransform();
                if (!rect || graphic->GetCanvas() != canvas) continue;
                if (_ignoreReversedGraphics && Vector3::Dot(viewDirection, rect->Forward()) <= 0) continue;
                if (!RectTransformUtility::RectangleContainsScreenPoint(*rect, point, camera)) continue;
                if (!graphic->Raycast(point, camera)) continue;
                RaycastResult hit;
                hit.gameObject = go;
                hit.module = const_cast<GraphicRaycaster*>(this);
                hit.eventCamera = camera;
                if (camera) {
                    const Transform* eye = camera->GetTransform();
                    hit.distance = Vector3::Dot(eye->Forward(), rect->Position() - eye->Position());
                    if (hit.distance < 0) continue;
                }
                hit.sortingLayer = layer;
                hit.sortingOrder = order;
                hit.depth = depth;
                hit.screenPosition = point;
                RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, point, camera, hit.worldPosition);
                results.push_back(hit);
            }
        },
        false);
}

}  // namespace engine
