/*
 * Publishes the pointer, drag and selection types to the reflection registry, in four groups that
 * the entry point runs one after another. Components are registered with their engine base type,
 * and their listeners come as Add and Remove pairs called on an instance. DragManager and
 * UIEventListener differ: they have no base, are marked Abstract and offer static members alone,
 * so scripts call them on the type. The registered strings are the names that scripts and
 * templates use, so changing one breaks whoever uses the old name.
 */
#include "ui/Core/EventScriptTypes.h"

#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptValue.h"
#include "ui/Core/AnimationEventRegister.h"
#include "ui/Core/CBoxCollider.h"
#include "ui/Core/CButton.h"
#include "ui/Core/CClick.h"
#include "ui/Core/CDrag.h"
#include "ui/Core/CDrop.h"
#include "ui/Core/CEnterExit.h"
#include "ui/Core/CGuideClick.h"
#include "ui/Core/CSelect.h"
#include "ui/Core/DragManager.h"
#include "ui/Core/UIEventListener.h"

namespace Qy {

namespace {

namespace reflect = engine::reflect;
using engine::RectTransform;
using engine::UIBehaviour;

// ScriptVisible(false) hides both types from scripts while their members stay registered, so a
// template can still fill the fields of CClick.
void RegisterTemplateOnly(reflect::Registry& registry) {
    registry.Class<CClick, UIBehaviour>("CClick")
        .ScriptVisible(false)
        .Field("voiceID", &CClick::voiceID)
        .Field("occupyDoubleClick", &CClick::occupyDoubleClick)
        .Field("longTrigerTime", &CClick::longTrigerTime)
        .Field("longUpdateTime", &CClick::longUpdateTime);
    // The two handlers are registered with Message, not Method, under the exact names of the C++
    // members.
    registry.Class<AnimationEventRegister, engine::Component>("AnimationEventRegister")
        .ScriptVisible(false)
        .Message("onAnimationStart", &AnimationEventRegister::onAnimationStart)
        .Message("onAnimationEnd", &AnimationEventRegister::onAnimationEnd);
}

// The listener methods go in by plain member address, which compiles only while a method has a
// single overload. A second AddClick, for instance, would make &CBoxCollider::AddClick ambiguous
// and call for a lambda that names its parameters.
void RegisterHitAreas(reflect::Registry& registry) {
    registry.Class<CBoxCollider, engine::MaskableGraphic>("CBoxCollider")
        .Property("showWhiteSource", &CBoxCollider::ShowWhiteSource, &CBoxCollider::SetShowWhiteSource)
        .Serialized()
        .Method("AddMouseDown", &CBoxCollider::AddMouseDown)
        .Method("RemoveMouseDown", &CBoxCollider::RemoveMouseDown)
        .Method("AddMouseUp", &CBoxCollider::AddMouseUp)
        .Method("RemoveMouseUp", &CBoxCollider::RemoveMouseUp)
        .Method("AddClick", &CBoxCollider::AddClick)
        .Method("RemoveClick", &CBoxCollider::RemoveClick)
        .Method("AddSelect", &CBoxCollider::AddSelect)
        .Method("RemoveSelect", &CBoxCollider::RemoveSelect);
    registry.Class<CGuideClick, UIBehaviour>("CGuideClick")
        .Method("AddMouseDown", &CGuideClick::AddMouseDown)
        .Method("RemoveMouseDown", &CGuideClick::RemoveMouseDown)
        .Method("AddMouseUp", &CGuideClick::AddMouseUp)
        .Method("RemoveMouseUp", &CGuideClick::RemoveMouseUp)
        .Method("AddClick", &CGuideClick::AddClick)
        .Method("RemoveClick", &CGuideClick::RemoveClick);
    registry.Class<CEnterExit, UIBehaviour>("CEnterExit")
        .Method("AddEnter", &CEnterExit::AddEnter)
        .Method("RemoveEnter", &CEnterExit::RemoveEnter)
        .Method("AddExit", &CEnterExit::AddExit)
        .Method("RemoveExit", &CEnterExit::RemoveExit);
    registry.Class<CSelect, UIBehaviour>("CSelect")
        .Field("ignoreChildSelect", &CSelect::ignoreChildSelect)
        .Method("AddSelect", &CSelect::AddSelect)
        .Method("RemoveSelect", &CSelect::RemoveSelect);
}

void RegisterDrag(reflect::Registry& registry) {
    registry.Enum<CDrag::DragMode>("CDrag.DragMode")
        .Value("None", CDrag::DragMode::None)
        .Value("Entity", CDrag::DragMode::Entity)
        .Value("Clone", CDrag::DragMode::Clone);
    // Data goes through SetData, while mode, dragAble, dragOnCenter, boundTransform and target are
    // written straight to the members, with no code run on the change.
    registry.Class<CDrag, UIBehaviour>("CDrag")
        .Field("mode", &CDrag::mode)
        .Field("dragAble", &CDrag::dragAble)
        .Field("dragOnCenter", &CDrag::dragOnCenter)
        .Field("boundTransform", &CDrag::boundTransform)
        .Field("target", &CDrag::target)
        .Property("Data", &CDrag::Data, &CDrag::SetData)
        .Method("AddInitDrag", &CDrag::AddInitDrag)
        .Method("RemoveInitDrag", &CDrag::RemoveInitDrag)
        .Method("AddBeginDrag", &CDrag::AddBeginDrag)
        .Method("RemoveBeginDrag", &CDrag::RemoveBeginDrag)
        .Method("AddDrag", &CDrag::AddDrag)
        .Method("RemoveDrag", &CDrag::RemoveDrag)
        .Method("AddEndDrag", &CDrag::AddEndDrag)
        .Method("RemoveEndDrag", &CDrag::RemoveEndDrag);
    registry.Class<CDrop, UIBehaviour>("CDrop")
        .Method("AddDrop", &CDrop::AddDrop)
        .Method("RemoveDrop", &CDrop::RemoveDrop);
    // DragData has no setter: the data changes through StartDrag, which does nothing while another
    // drag is recorded, and StopDarg, which needs the recorded source object. DragLayer crosses as
    // a Ref, so the getter wraps the raw pointer and the setter unwraps it.
    registry.Class<DragManager>("DragManager")
        .Abstract()
        .StaticMethod("IsDraging", &DragManager::IsDraging)
        .StaticProperty("DragData", &DragManager::DragData)
        .StaticProperty(
            "DragLayer", [] { return engine::Ref<RectTransform>(DragManager::DragLayer()); },
            [](engine::Ref<RectTransform> value) { DragManager::SetDragLayer(value.Get()); })
        .StaticMethod("StartDrag", &DragManager::StartDrag)
        .StaticMethod("StopDarg", &DragManager::StopDarg);
}

void RegisterListener(reflect::Registry& registry) {
    // A function added to UIEventListener needs its own line here before scripts can call it by
    // name.
    registry.Class<UIEventListener>("UIEventListener")
        .Abstract()
        .StaticMethod("AddMouseDown", &UIEventListener::AddMouseDown)
        .StaticMethod("AddMouseUp", &UIEventListener::AddMouseUp)
        .StaticMethod("AddClick", &UIEventListener::AddClick)
        .StaticMethod("AddDoubleClick", &UIEventListener::AddDoubleClick)
        .StaticMethod("AddDrag", &UIEventListener::AddDrag)
        .StaticMethod("AddDrop", &UIEventListener::AddDrop)
        .StaticMethod("AddSelect", &UIEventListener::AddSelect)
        .StaticMethod("AddEnter", &UIEventListener::AddEnter)
        .StaticMethod("AddExit", &UIEventListener::AddExit)
        .StaticMethod("ChangeDragMode", &UIEventListener::ChangeDragMode)
        .StaticMethod("Print", &UIEventListener::Print);
}

}  // namespace

void RegisterEventScriptTypes(reflect::Registry& registry) {
    RegisterTemplateOnly(registry);
    RegisterHitAreas(registry);
    RegisterDrag(registry);
    RegisterListener(registry);
}

}  // namespace Qy
