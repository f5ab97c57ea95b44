#pragma once

#include <array>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/Core/UIDelegates.h"

// Drags an object with the pointer and records the drag, with its data, in DragManager for a drop.
// Entity mode moves `target`; Clone mode moves a copy of `target` made on the drag layer and
// destroys it at the end; None only reports. The moved object takes no rays while it moves, so the
// drop finds what lies under it. Every phase calls its callback first; nothing happens while
// `dragAble` is off.
class CDrag : public engine::UIBehaviour,
              public engine::IInitializePotentialDragHandler,
              public engine::IBeginDragHandler,
              public engine::IDragHandler,
              public engine::IEndDragHandler {
public:
    enum class DragMode : int32_t { None = 0, Entity = 1, Clone = 2 };

    DragMode mode = DragMode::Entity;
    bool dragAble = true;
    // Grab the moved object by its centre, which jumps under the pointer, instead of where it was hit.
    bool dragOnCenter = false;
    // Keeps the moved object's edges inside this rect; none when null.
    engine::Ref<engine::RectTransform> boundTransform;
    engine::Ref<engine::RectTransform> target;

    // Handed to DragManager when the drag begins, so a drop receives it.
    const engine::reflect::ScriptValue& Data() const { return _data; }
    void SetData(engine::reflect::ScriptValue value) { _data = std::move(value); }

    void AddInitDrag(UIDelegates::PointerDelegate callback) { _onInitDrag = std::move(callback); }
    void RemoveInitDrag() { _onInitDrag = nullptr; }
    void AddBeginDrag(UIDelegates::PointerDelegate callback) { _onBeginDrag = std::move(callback); }
    void RemoveBeginDrag() { _onBeginDrag = nullptr; }
    void AddDrag(UIDelegates::PointerDelegate callback) { _onDrag = std::move(callback); }
    void RemoveDrag() { _onDrag = nullptr; }
    void AddEndDrag(UIDelegates::PointerDelegate callback) { _onEndDrag = std::move(callback); }
    void RemoveEndDrag() { _onEndDrag = nullptr; }

    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnDestroy() override;

private:
    // Makes the clone of `target` on the drag layer the moved object.
    void MakeClone(const engine::PointerEventData& eventData);
    // Where the moved object's pivot grabs the pointer: the hit point, or the centre (then moved there).
    void FixGrabPoint(const engine::PointerEventData& eventData);
    // Puts the moved object under the pointer, less the grab offset, inside the bounds.
    void MoveToPointer(const engine::PointerEventData& eventData);

    UIDelegates::PointerDelegate _onInitDrag;
    UIDelegates::PointerDelegate _onBeginDrag;
    UIDelegates::PointerDelegate _onDrag;
    UIDelegates::PointerDelegate _onEndDrag;

    // The bounds' world corners at the last move.
    std::array<engine::Vector3, 4> _corners{};
    engine::Vector2 _dragOffset;
    // The pointer's world point on the moved object's plane at the last move.
    engine::Vector3 _mousePos;
    engine::Ref<engine::GameObject> _cloneInstance;
    engine::Ref<engine::RectTransform> _dragTargetTrans;
    engine::reflect::ScriptValue _data;
};
