/*
 * Moves an object along with the pointer through the four drag phases. The press picks the moved
 * object and fixes the offset between its pivot and the pointer; in Clone mode the begin phase
 * swaps in a fresh copy and measures the offset again. Each drag event then places the object from
 * the pointer's present position and that offset, so no error adds up over many moves. The end
 * phase clears the record in DragManager and undoes what the begin phase did.
 */
#include "ui/Core/CDrag.h"

#include "engine/core/Console.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/Core/DragManager.h"
#include "ui/Util/VeskUIUtil.h"

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

// MoveToPointer() ends in SetLocalPosition(), so pointer and bounds are first brought into the
// parent's space. For an object without a parent, world and local space are the same.
Vector3 InParentSpace(const RectTransform& rect, const Vector3& world) {
    const engine::Transform* parent = rect.Parent();
    return parent ? parent->InverseTransformPoint(world) : world;
}

// Raycasts and interaction of the moved object; an Entity drag without a target moves nothing.
void EnableEvent(const RectTransform* moved, bool enable) {
    if (moved) VeskUIUtil::EnableEvent(moved->GetGameObject(), enable, enable);
}

}  // namespace

void CDrag::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    if (!dragAble) return;
    UIDelegates::Invoke(_onInitDrag, eventData);
    _dragTargetTrans = mode == DragMode::Entity ? target.Get() : GetRectTransform();
    FixGrabPoint(eventData);
}

void CDrag::OnBeginDrag(engine::PointerEventData& eventData) {
    if (!dragAble) return;
    UIDelegates::Invoke(_onBeginDrag, eventData);
    if (mode == DragMode::None) return;
    if (mode == DragMode::Clone) {
        if (!target) {
            engine::Console::Error("there is no target to clone!");
            // Nothing moves: not even this object, which the drag began with.
            _dragTargetTrans = nullptr;
            // Leaves before StartDrag(), so no drag is recorded from here.
            return;
        }
        MakeClone(eventData);
    }
    // Has to follow MakeClone(): in Clone mode the copy loses its raycasts and the original keeps
    // them.
    EnableEvent(_dragTargetTrans.Get(), false);
    DragManager::StartDrag(GetGameObject(), _data);
}

void CDrag::MakeClone(const engine::PointerEventData& eventData) {
    // A clone whose drag never ended goes before the reference to it is overwritten.
    if (_cloneInstance) engine::Object::Destroy(_cloneInstance.Get());
    // The caller has checked that `target` is set.
    const RectTransform& original = *target;
    engine::GameObject* clone = engine::GameObject::Instantiate(original.GetGameObject(), DragManager::DragLayer());
    // The copy has to show even if the original is inactive.
    clone->SetActive(true);
    _cloneInstance = clone;
    auto* rect = dynamic_cast<RectTransform*>(clone->GetTransform());
    rect->SetLocalScale(original.LocalScale());
    const Vector3 at = original.Position();
    rect->SetPosition({at.x + eventData.delta.x, at.y + eventData.delta.y, 0});
    const engine::Rect size = original.GetRect();
    // Stretched anchors would take their size from the drag layer instead of the original's
    // parent, so the original's size is written out.
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.width);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.height);
    _dragTargetTrans = rect;
    // The offset from the press was measured on this component's own rect and does not fit the
    // copy.
    FixGrabPoint(eventData);
}

void CDrag::OnDrag(engine::PointerEventData& eventData) {
    if (!dragAble) return;
    UIDelegates::Invoke(_onDrag, eventData);
    if (mode == DragMode::None || !_dragTargetTrans) return;
    MoveToPointer(eventData);
}

void CDrag::OnEndDrag(engine::PointerEventData& eventData) {
    if (!dragAble) return;
    UIDelegates::Invoke(_onEndDrag, eventData);
    if (mode == DragMode::None) return;
    DragManager::StopDarg(GetGameObject());
    // A clone is destroyed with its raycasts still off; an object that stays gets them back.
    if (_cloneInstance) {
        engine::Object::Destroy(_cloneInstance.Get());
        _cloneInstance = nullptr;
    } else {
        EnableEvent(_dragTargetTrans.Get(), true);
    }
}

void CDrag::OnDestroy() {
    // A clone left on the drag layer by a drag that never ended would stay there for good.
    if (_cloneInstance) engine::Object::Destroy(_cloneInstance.Get());
}

void CDrag::FixGrabPoint(const engine::PointerEventData& eventData) {
    RectTransform* moved = _dragTargetTrans.Get();
    if (!moved) return;
    if (dragOnCenter) {
        // The rect's centre is relative to the pivot: a 100 by 40 rect with pivot {0, 0} gives
        // {50, 20}, so the pivot lands 50 left of and 20 below the pointer.
        _dragOffset = moved->GetRect().center();
        MoveToPointer(eventData);
        return;
    }
    Vector2 local;
    // When the pointer cannot be projected onto the rect, the earlier offset stays.
    if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*moved, eventData.position,
                                                                         eventData.PressEventCamera(), local)) {
        _dragOffset = local;
    }
}

void CDrag::MoveToPointer(const engine::PointerEventData& eventData) {
    RectTransform& moved = *_dragTargetTrans;
    Vector3 world;
    if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(moved, eventData.position,
                                                                          eventData.PressEventCamera(), world)) {
        return;
    }
    _mousePos = world;
    const Vector3 pointer = InParentSpace(moved, world);
    Vector3 position{pointer.x - _dragOffset.x, pointer.y - _dragOffset.y, 0};
    if (const RectTransform* bounds = boundTransform.Get()) {
        _corners = bounds->GetWorldCorners();
        // Corners 0 and 2 are opposite ones and serve as the lower and upper limit on both axes.
        const Vector3 low = InParentSpace(moved, _corners[0]);
        const Vector3 high = InParentSpace(moved, _corners[2]);
        const engine::Rect rect = moved.GetRect();
        const Vector2 size{rect.width, rect.height};
        const Vector2& pivot = moved.Pivot();
        for (int axis = 0; axis < 2; ++axis) {
            // The pivot may stop no closer to an edge than the part of the object on that side.
            // Width 100 with pivot 0.25 reaches 25 below and 75 above, so bounds from 0 to 500
            // keep x within 25 and 425.
            const float below = size[axis] * pivot[axis];
            const float above = size[axis] * (1 - pivot[axis]);
            if (position[axis] - below < low[axis]) {
                position[axis] = low[axis] + below;
            } else if (position[axis] + above > high[axis]) {
                position[axis] = high[axis] - above;
            }
        }
    }
    moved.SetLocalPosition(position);
}
