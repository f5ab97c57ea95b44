/*
 * Keeps the current drag in static members shared by the whole program; queries first drop the
 * data of a destroyed source, so the two never outlast each other for a caller.
 */
#include "ui/Core/DragManager.h"

#include <utility>

#include "ui/Base/UIRoot.h"

engine::Ref<engine::RectTransform> DragManager::_dragLayer;
engine::Ref<engine::GameObject> DragManager::_currentDrag;
engine::reflect::ScriptValue DragManager::_currentData;

void DragManager::ForgetDestroyedSource() {
    if (!_currentDrag) _currentData = {};
}

bool DragManager::IsDraging() {
    ForgetDestroyedSource();
    return _currentDrag != nullptr;
}

engine::reflect::ScriptValue DragManager::DragData() {
    ForgetDestroyedSource();
    return _currentData;
}

engine::RectTransform* DragManager::DragLayer() {
    // Looked up on demand, and again once a layer set earlier is destroyed, since its Ref then
    // tests false.
    if (!_dragLayer) _dragLayer = UIRoot::rootTransform;
    return _dragLayer.Get();
}

void DragManager::StartDrag(engine::GameObject* go, engine::reflect::ScriptValue data) {
    if (!go || IsDraging()) return;
    _currentDrag = go;
    _currentData = std::move(data);
}

void DragManager::StopDarg(engine::GameObject* go) {
    if (!go || _currentDrag.Get() != go) return;
    _currentDrag = nullptr;
    _currentData = {};
}
