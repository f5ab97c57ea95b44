/*
 * Passes the recorded drag's data on to the drop callback.
 */
#include "ui/Core/CDrop.h"

#include "ui/Core/DragManager.h"

void CDrop::OnDrop(engine::PointerEventData&) {
    if (!DragManager::IsDraging()) return;
    UIDelegates::Invoke(_onDrop, DragManager::DragData());
}
