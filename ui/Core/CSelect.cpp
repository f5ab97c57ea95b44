/*
 * Passes selection changes to one callback, and answers a deselect caused by a press inside the
 * object by selecting it again.
 */
#include "ui/Core/CSelect.h"

#include "engine/core/Transform.h"
#include "ui/Util/VeskUIUtil.h"

void CSelect::OnSelect(engine::BaseEventData&) { UIDelegates::Invoke(_onSelect, true); }

void CSelect::OnDeselect(engine::BaseEventData& eventData) {
    const auto* pointer = dynamic_cast<const engine::PointerEventData*>(&eventData);
    const engine::GameObject* hit = pointer ? pointer->pointerCurrentRaycast.gameObject.Get() : nullptr;
    if (ignoreChildSelect && hit && hit->GetTransform()->IsChildOf(GetTransform())) {
        StartCoroutine(SelectNextFrame(engine::Ref<CSelect>(this)));
        return;
    }
    UIDelegates::Invoke(_onSelect, false);
}

engine::Routine CSelect::SelectNextFrame(engine::Ref<CSelect> self) {
    co_await engine::NextFrame{};
    // The object may be destroyed during the frame waited, so the reference is tested before use.
    if (self) VeskUIUtil::SetSelectedSceneObject(self->GetGameObject());
}
