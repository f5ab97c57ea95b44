/*
 * Describes the two scroll containers to the reflection registry, so that templates and scripts
 * reach their members by name. The entry point registers CContainer before CCanvas, because the
 * second names the first as its base. Scrolls that end with a callback go through two small
 * templates, which add a form without the callback beside the full one. Nothing here keeps state;
 * the functions only fill the registry they are given.
 */
#include "ui/Core/ContainerScriptTypes.h"

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/reflect/Registry.h"
#include "ui/Core/CCanvas.h"
#include "ui/Core/CContainer.h"

namespace Qy {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Ref;
using engine::Vector2;
using CallBack = CCanvas::CallBack;

// AddChild is registered twice under one name, for a GameObject and for a RectTransform. The
// lambdas pick the C++ overload by their parameter types, which a bare member address could not
// do. NumberChildren and SelfTransform have a getter and no setter, so they can only be read.
void RegisterContainer(engine::reflect::Registry& registry) {
    registry.Class<CContainer, engine::ScrollRect>("CContainer")
        .Field("mask", &CContainer::mask)
        .Serialized()
        .Method("Contains", [](const CContainer& c, RectTransform* trans) { return c.Contains(trans); })
        .Method("AddChild", [](CContainer& c, GameObject* go, const Vector2& pos) { c.AddChild(go, pos); })
        .Method("AddChild", [](CContainer& c, RectTransform* trans, const Vector2& pos) { c.AddChild(trans, pos); })
        .Method("RemoveChild", &CContainer::RemoveChild)
        .Method("ContentChanged", &CContainer::ContentChanged)
        .Method("AddContentChange",
                [](CContainer& c, std::function<void()> callback) { c.AddContentChange(std::move(callback)); })
        .Method("RemoveContentChange", &CContainer::RemoveContentChange)
        .Property("SelfTransform", [](CContainer& c) { return Ref<RectTransform>(c.SelfTransform()); })
        .Property("NumberChildren", &CContainer::NumberChildren)
        .Property("Width", &CContainer::Width, &CContainer::SetWidth)
        .Property("Height", &CContainer::Height, &CContainer::SetHeight)
        .Property("Size", &CContainer::Size, &CContainer::SetSize);
}

// The callback of a scroll may be left out.
template <class Scroll>
void ScrollMethod(engine::reflect::TypeBuilder<CCanvas>& type, const char* name, Scroll scroll) {
    // The member pointer is captured by value, so the registered lambdas do not refer back to this
    // call's arguments. ScrollToTop, for example, becomes ScrollToTop(anim), which passes nullptr
    // as the callback, and ScrollToTop(anim, callback).
    type.Method(name, [scroll](CCanvas& c, bool anim) { (c.*scroll)(anim, nullptr); })
        .Method(name, [scroll](CCanvas& c, bool anim, CallBack callback) { (c.*scroll)(anim, std::move(callback)); });
}

// The same pair of forms for scrolls that take a position ahead of the flag: (to, anim) and (to,
// anim, callback).
template <class Scroll>
void MoveMethod(engine::reflect::TypeBuilder<CCanvas>& type, const char* name, Scroll scroll) {
    type.Method(name, [scroll](CCanvas& c, const Vector2& to, bool anim) { (c.*scroll)(to, anim, nullptr); })
        .Method(name, [scroll](CCanvas& c, const Vector2& to, bool anim, CallBack callback) {
            (c.*scroll)(to, anim, std::move(callback));
        });
}

void RegisterCanvas(engine::reflect::Registry& registry) {
    // Held in a named variable because the helpers take the builder by non-const reference and go
    // on adding to the same type.
    auto type = registry.Class<CCanvas, CContainer>("CCanvas");
    type.Field("autoAlphaScrollBar", &CCanvas::autoAlphaScrollBar)
        .Serialized()
        // Eases cross as their numbers, as elsewhere in the toolkit.
        .Property(
            "ease", [](const CCanvas& c) { return static_cast<int32_t>(c.ease); },
            [](CCanvas& c, int32_t value) { c.ease = static_cast<engine::Ease>(value); })
        .Serialized()
        .Field("easeTime", &CCanvas::easeTime)
        .Serialized()
        .Field("horizontalLimit", &CCanvas::horizontalLimit)
        .Serialized()
        .Field("verticalLimit", &CCanvas::verticalLimit)
        .Serialized()
        .Method("IsTop", &CCanvas::IsTop)
        .Method("IsBottom", &CCanvas::IsBottom)
        .Method("IsLeft", &CCanvas::IsLeft)
        .Method("IsRight", &CCanvas::IsRight)
        .Method("Clear", &CCanvas::Clear)
        .Method("GetChildCount", &CCanvas::GetChildCount)
        .Method("ClearTopChild", &CCanvas::ClearTopChild)
        .Method("StopMovement", &CCanvas::StopMovement)
        .Method("OnDrag", [](CCanvas& c, engine::PointerEventData& eventData) { c.OnDrag(eventData); })
        .Method("AddPositionChange",
                [](CCanvas& c, CCanvas::PositionCallBack callback) { c.AddPositionChange(std::move(callback)); })
        .Method("RemovePositionChange", &CCanvas::RemovePositionChange)
        .Method("AddDragChange",
                [](CCanvas& c, CCanvas::DragCallBack callback) { c.AddDragChange(std::move(callback)); })
        .Method("RemoveDragChange", &CCanvas::RemoveDragChange)
        .Method("AddPositionBound",
                [](CCanvas& c, CCanvas::BoundCallBack callback) { c.AddPositionBound(std::move(callback)); })
        .Method("RemovePositionBound", &CCanvas::RemovePositionBound);
    ScrollMethod(type, "ScrollToLeft", &CCanvas::ScrollToLeft);
    ScrollMethod(type, "ScrollToRight", &CCanvas::ScrollToRight);
    ScrollMethod(type, "ScrollToTop", &CCanvas::ScrollToTop);
    ScrollMethod(type, "ScrollToBottom", &CCanvas::ScrollToBottom);
    // These two take a Vector2 first, so the lambdas of ScrollMethod would not match their
    // parameters.
    MoveMethod(type, "Scroll", &CCanvas::Scroll);
    MoveMethod(type, "ScrollTo", &CCanvas::ScrollTo);
}

}  // namespace

void RegisterContainerScriptTypes(engine::reflect::Registry& registry) {
    RegisterContainer(registry);
    RegisterCanvas(registry);
}

}  // namespace Qy
