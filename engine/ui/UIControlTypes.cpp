// The event data and the selectable controls, apart from the graphics' unit so neither grows too
// large to compile quickly.

#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UITypes.h"

namespace engine {

// Called from UITypes::Register once UIBehaviour, Graphic, RectTransform and Text are in the
// registry, since the entries below derive from them or refer to them. Within this function a base
// comes before its derived classes and an enum before the class whose property uses it; keep to
// that when adding a control.
void RegisterUIControlTypes(reflect::Registry& r) {
    // The quoted string is the name the registry gets, and it is separate from the C++ enumerator.
    // Renaming one does not rename the other, so the pairs have to be kept matched by hand.
    r.Enum<Slider::Direction>("engine.Slider.Direction")
        .Value("LeftToRight", Slider::Direction::LeftToRight)
        .Value("RightToLeft", Slider::Direction::RightToLeft)
        .Value("BottomToTop", Slider::Direction::BottomToTop)
        .Value("TopToBottom", Slider::Direction::TopToBottom);
    // Registered under PointerEventData's name although the C++ enum stands directly in the
    // namespace. The event's button field below has this type, and Toggle::OnPointerClick compares
    // against its Left value.
    r.Enum<InputButton>("engine.PointerEventData.InputButton")
        .Value("Left", InputButton::Left)
        .Value("Right", InputButton::Right)
        .Value("Middle", InputButton::Middle);

    // Event data reaches scripts as a copy (the binding copies records it hands over), so a
    // script may keep it past the event; the objects and cameras in it are weak handles.
    r.Class<RaycastResult>("engine.RaycastResult")
        .Field("gameObject", &RaycastResult::gameObject)
        .Field("distance", &RaycastResult::distance)
        .Field("screenPosition", &RaycastResult::screenPosition)
        .Field("worldPosition", &RaycastResult::worldPosition)
        .Field("sortingLayer", &RaycastResult::sortingLayer)
        .Field("sortingOrder", &RaycastResult::sortingOrder)
        .Field("depth", &RaycastResult::depth)
        .Property("isValid", &RaycastResult::IsValid);
    // The used property has a getter and no setter, so a script marks an event through Use and
    // cannot clear the mark by assigning to the property.
    r.Class<BaseEventData>("engine.BaseEventData")
        .Property("used", &BaseEventData::Used)
        .Method("Use", &BaseEventData::Use);
    // Inherits used and Use from BaseEventData. The two camera properties are computed on each
    // read: enterEventCamera comes from the raycast under the pointer now and pressEventCamera
    // from the one stored for the press, so they can differ during a drag. RaycastResult above
    // does not list its eventCamera as a field, which makes these properties the way to reach it.
    r.Class<PointerEventData, BaseEventData>("engine.PointerEventData")
        .Field("pointerId", &PointerEventData::pointerId)
        .Field("button", &PointerEventData::button)
        .Field("position", &PointerEventData::position)
        .Field("delta", &PointerEventData::delta)
        .Field("pressPosition", &PointerEventData::pressPosition)
        .Field("scrollDelta", &PointerEventData::scrollDelta)
        .Field("clickCount", &PointerEventData::clickCount)
        .Field("clickTime", &PointerEventData::clickTime)
        .Field("dragging", &PointerEventData::dragging)
        .Field("pointerCurrentRaycast", &PointerEventData::pointerCurrentRaycast)
        .Field("pointerPressRaycast", &PointerEventData::pointerPressRaycast)
        .Field("pointerEnter", &PointerEventData::pointerEnter)
        .Field("pointerPress", &PointerEventData::pointerPress)
        .Field("pointerDrag", &PointerEventData::pointerDrag)
        .Property("enterEventCamera", [](const PointerEventData& e) { return e.pointerCurrentRaycast.eventCamera; })
        .Property("pressEventCamera", [](const PointerEventData& e) { return e.pointerPressRaycast.eventCamera; });
    // A separate type from Slider's Direction, though the four names are the same. Each control's
    // direction property takes its own enum, so a change to one list does not carry over to the
    // other.
    r.Enum<Scrollbar::Direction>("engine.Scrollbar.Direction")
        .Value("LeftToRight", Scrollbar::Direction::LeftToRight)
        .Value("RightToLeft", Scrollbar::Direction::RightToLeft)
        .Value("BottomToTop", Scrollbar::Direction::BottomToTop)
        .Value("TopToBottom", Scrollbar::Direction::TopToBottom);
    // Comes ahead of the ScrollRect entry, whose movementType property is of this type and is
    // copied to clones.
    r.Enum<ScrollRect::MovementType>("engine.ScrollRect.MovementType")
        .Value("Unrestricted", ScrollRect::MovementType::Unrestricted)
        .Value("Elastic", ScrollRect::MovementType::Elastic)
        .Value("Clamped", ScrollRect::MovementType::Clamped);
    // An enumerator added to the C++ type needs its own Value line here before it has a name in
    // the registry.
    r.Enum<InputField::ContentType>("engine.InputField.ContentType")
        .Value("Standard", InputField::ContentType::Standard)
        .Value("IntegerNumber", InputField::ContentType::IntegerNumber);

    // The base of the controls that can be selected; they inherit these members and do not repeat
    // them. References cross as Ref, while the C++ accessors work with raw pointers, so the getter
    // wraps and the setter unwraps; an empty reference therefore reaches SetTargetGraphic as null.
    // The interactable property and the IsInteractable method are separate queries, and
    // Toggle::Flip asks the method before it acts.
    r.Class<Selectable, UIBehaviour>("engine.Selectable")
        .Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable)
        .Serialized()
        .Property(
            "targetGraphic", [](const Selectable& s) { return Ref<Graphic>(s.TargetGraphic()); },
            [](Selectable& s, Ref<Graphic> g) { s.SetTargetGraphic(g.Get()); })
        .Serialized()
        .Method("IsInteractable", &Selectable::IsInteractable)
        .Method("Select", [](Selectable& s) { s.Select(); });
    // Adds no members of its own: through reflection a button offers what Selectable offers, under
    // its own type name.
    r.Class<Button, Selectable>("engine.Button");

    // A clone copies the serialized members from top to bottom. If the source has a range of 0 to
    // 10 and a value of 7, the range is in place before the 7 arrives; with value listed first,
    // the 7 would be clamped against whatever range the new slider started with. The
    // normalizedValue property can be set but is not serialized, so value alone carries the
    // position.
    r.Class<Slider, Selectable>("engine.Slider")
        .Property(
            "fillRect", [](const Slider& s) { return Ref<RectTransform>(s.FillRect()); },
            [](Slider& s, Ref<RectTransform> rect) { s.SetFillRect(rect.Get()); })
        .Serialized()
        .Property(
            "handleRect", [](const Slider& s) { return Ref<RectTransform>(s.HandleRect()); },
            [](Slider& s, Ref<RectTransform> rect) { s.SetHandleRect(rect.Get()); })
        .Serialized()
        .Property("direction", &Slider::GetDirection, &Slider::SetDirection)
        .Serialized()
        .Property("minValue", &Slider::MinValue, &Slider::SetMinValue)
        .Serialized()
        .Property("maxValue", &Slider::MaxValue, &Slider::SetMaxValue)
        .Serialized()
        .Property("wholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers)
        .Serialized()
        // After the range, which clamps it.
        .Property("value", &Slider::Value, &Slider::SetValue)
        .Serialized()
        .Property("normalizedValue", &Slider::NormalizedValue, &Slider::SetNormalizedValue);

    // The member list is not a property, because membership is set from the other side, through
    // each toggle's group. SetAllTogglesOff is wrapped in a lambda since a plain member pointer
    // loses the default argument; called this way, notify is true and each toggle that changes
    // reports.
    r.Class<ToggleGroup, UIBehaviour>("engine.ToggleGroup")
        .Property("allowSwitchOff", &ToggleGroup::AllowSwitchOff, &ToggleGroup::SetAllowSwitchOff)
        .Serialized()
        .Method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn)
        .Method("ActiveToggles",
                [](const ToggleGroup& g) {
                    // ActiveToggles gives raw pointers, which would dangle if a script kept the
                    // list after a toggle was destroyed. Each is wrapped in a Ref, in the same
                    // joining order.
                    std::vector<Ref<Toggle>> on;
                    for (Toggle* t : g.ActiveToggles()) on.emplace_back(t);
                    return on;
                })
        .Method("SetAllTogglesOff", [](ToggleGroup& g) { g.SetAllTogglesOff(); });

    // Cloning a toggle that is on runs three steps on a new one that starts off. SetGraphic first
    // disables the check mark, because _isOn is still false. SetGroup then registers the toggle if
    // it is active. SetIsOn(true) last switches the group's other toggles off and enables the
    // mark. If the clone is inactive meanwhile, the group part waits for OnEnable. Copying isOn as
    // false ends at once in Set, since nothing changes.
    r.Class<Toggle, Selectable>("engine.Toggle")
        .Property(
            "graphic", [](const Toggle& t) { return Ref<Graphic>(t.GetGraphic()); },
            [](Toggle& t, Ref<Graphic> g) { t.SetGraphic(g.Get()); })
        .Serialized()
        .Property(
            "group", [](const Toggle& t) { return Ref<ToggleGroup>(t.GetGroup()); },
            [](Toggle& t, Ref<ToggleGroup> g) { t.SetGroup(g.Get()); })
        .Serialized()
        .Property("isOn", &Toggle::IsOn, &Toggle::SetIsOn)
        .Serialized()
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);

    // As with the slider, the position comes after the members it depends on, so a clone snaps it
    // by the copied step count and not by the one it was created with.
    r.Class<Scrollbar, Selectable>("engine.Scrollbar")
        .Property(
            "handleRect", [](const Scrollbar& s) { return Ref<RectTransform>(s.HandleRect()); },
            [](Scrollbar& s, Ref<RectTransform> rect) { s.SetHandleRect(rect.Get()); })
        .Serialized()
        .Property("direction", &Scrollbar::GetDirection, &Scrollbar::SetDirection)
        .Serialized()
        .Property("numberOfSteps", &Scrollbar::NumberOfSteps, &Scrollbar::SetNumberOfSteps)
        .Serialized()
        .Property("size", &Scrollbar::Size, &Scrollbar::SetSize)
        .Serialized()
        // After the steps, which snap it.
        .Property("value", &Scrollbar::Value, &Scrollbar::SetValue)
        .Serialized()
        .Method("SetValueWithoutNotify", &Scrollbar::SetValueWithoutNotify);

    // With a characterLimit of 20 on the source, a clone has that limit and the content type
    // before the text arrives, so the text is filtered by the source's rules. The isFocused
    // property is read-only; scripts move the focus with the Activate and Deactivate methods. The
    // placeholder may be any Graphic, while textComponent has to be a Text.
    r.Class<InputField, Selectable>("engine.InputField")
        .Property(
            "textComponent", [](const InputField& f) { return Ref<Text>(f.TextComponent()); },
            [](InputField& f, Ref<Text> t) { f.SetTextComponent(t.Get()); })
        .Serialized()
        .Property(
            "placeholder", [](const InputField& f) { return Ref<Graphic>(f.Placeholder()); },
            [](InputField& f, Ref<Graphic> g) { f.SetPlaceholder(g.Get()); })
        .Serialized()
        .Property("contentType", &InputField::GetContentType, &InputField::SetContentType)
        .Serialized()
        .Property("characterLimit", &InputField::CharacterLimit, &InputField::SetCharacterLimit)
        .Serialized()
        // After the rules that filter it.
        .Property("text", &InputField::GetText, [](InputField& f, const std::string& s) { f.SetText(s); })
        .Serialized()
        .Property("isFocused", &InputField::IsFocused)
        .Method("SetTextWithoutNotify", [](InputField& f, const std::string& s) { f.SetTextWithoutNotify(s); })
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);

    // Derives from UIBehaviour and not from Selectable, so it has no interactable or targetGraphic
    // member. It comes after Scrollbar, which two of its properties refer to. The velocity and the
    // normalized positions can be set by scripts but are not serialized, so a clone takes the
    // settings and references and not the motion of the moment.
    r.Class<ScrollRect, UIBehaviour>("engine.ScrollRect")
        .Property(
            "content", [](const ScrollRect& s) { return Ref<RectTransform>(s.Content()); },
            [](ScrollRect& s, Ref<RectTransform> rect) { s.SetContent(rect.Get()); })
        .Serialized()
        .Property(
            "viewport", [](const ScrollRect& s) { return Ref<RectTransform>(s.Viewport()); },
            [](ScrollRect& s, Ref<RectTransform> rect) { s.SetViewport(rect.Get()); })
        .Serialized()
        .Property("horizontal", &ScrollRect::Horizontal, &ScrollRect::SetHorizontal)
        .Serialized()
        .Property("vertical", &ScrollRect::Vertical, &ScrollRect::SetVertical)
        .Serialized()
        .Property("movementType", &ScrollRect::GetMovementType, &ScrollRect::SetMovementType)
        .Serialized()
        .Property("elasticity", &ScrollRect::Elasticity, &ScrollRect::SetElasticity)
        .Serialized()
        .Property("inertia", &ScrollRect::Inertia, &ScrollRect::SetInertia)
        .Serialized()
        .Property("decelerationRate", &ScrollRect::DecelerationRate, &ScrollRect::SetDecelerationRate)
        .Serialized()
        .Property("scrollSensitivity", &ScrollRect::ScrollSensitivity, &ScrollRect::SetScrollSensitivity)
        .Serialized()
        .Property(
            "horizontalScrollbar", [](const ScrollRect& s) { return Ref<Scrollbar>(s.HorizontalScrollbar()); },
            [](ScrollRect& s, Ref<Scrollbar> bar) { s.SetHorizontalScrollbar(bar.Get()); })
        .Serialized()
        .Property(
            "verticalScrollbar", [](const ScrollRect& s) { return Ref<Scrollbar>(s.VerticalScrollbar()); },
            [](ScrollRect& s, Ref<Scrollbar> bar) { s.SetVerticalScrollbar(bar.Get()); })
        .Serialized()
        .Property("velocity", &ScrollRect::Velocity, &ScrollRect::SetVelocity)
        .Property("normalizedPosition", &ScrollRect::NormalizedPosition, &ScrollRect::SetNormalizedPosition)
        .Property("horizontalNormalizedPosition", &ScrollRect::HorizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition)
        .Property("verticalNormalizedPosition", &ScrollRect::VerticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition)
        .Method("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace engine
