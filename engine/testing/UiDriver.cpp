/*
 * Turns test gestures into calls on the event system or into changes of the engine's input state.
 * Targets given as objects are first reduced to a screen point by ScreenPointOf, and the calls
 * taking points do the rest. Pointer calls reach the current EventSystem directly, while touch,
 * mouse and typing calls change InputState and then step a frame through the harness. Both are
 * looked up through Current() at each call, so the driver itself keeps only the harness and its
 * frame time.
 */
#include "engine/testing/UiDriver.h"

#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::testing {

namespace {

EventSystem& Events() { return EventSystem::Current(); }

// Well off the screen, where no graphic is.
constexpr Vector2 kNowhere{-100000, -100000};

}  // namespace

Vector2 UiDriver::ScreenPointOf(const GameObject* target) {
    // A null target and one with another kind of transform both end in the exception below.
    const auto* rect = target ? dynamic_cast<const RectTransform*>(target->GetTransform()) : nullptr;
    if (!rect) throw std::invalid_argument("UiDriver: the target has no rect transform");
    const Canvas* canvas = Canvas::Of(target);
    const Camera* camera = canvas ? canvas->EventCamera() : nullptr;
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre even when the rect
    // is rotated.
    return RectTransformUtility::WorldToScreenPoint(camera, (corners[0] + corners[2]) * 0.5f);
}

void UiDriver::Press(const Vector2& point, InputButton button) { Events().PointerDown(point, button); }
void UiDriver::Press(const GameObject* target, InputButton button) { Press(ScreenPointOf(target), button); }
void UiDriver::Move(const Vector2& point) { Events().PointerMove(point); }
void UiDriver::Release(const Vector2& point) { Events().PointerUp(point); }
void UiDriver::Release() { Events().PointerUp(Events().Pointer().position); }

// Frames pass only between clicks: a count of 3 with an interval of 0.1 gives click, 0.1 s frame,
// click, 0.1 s frame, click. No frame follows the last one, and a count of zero does nothing.
void UiDriver::Click(const Vector2& point, int32_t count, float interval) {
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) _harness.Step(interval);
        Events().Click(point);
    }
}

void UiDriver::Click(const GameObject* target, int32_t count, float interval) {
    Click(ScreenPointOf(target), count, interval);
}

// With FramePerMove the frame comes before each move, so one passes between the press and the
// first move, but none between the last move and the release. A path of one point is a press and a
// release in place.
void UiDriver::Drag(const std::vector<Vector2>& path, Pace pace) {
    if (path.empty()) throw std::invalid_argument("UiDriver: a drag needs a path");
    Press(path.front());
    for (size_t i = 1; i < path.size(); ++i) {
        if (pace == Pace::FramePerMove) Step();
        Move(path[i]);
    }
    Release(path.back());
}

void UiDriver::Drop(const GameObject* source, const GameObject* target, int32_t moves, Pace pace) {
    // Both centres are worked out before the press, so the path stays as planned even if the drag
    // moves either object.
    Drag(Line(ScreenPointOf(source), ScreenPointOf(target), moves), pace);
}

// Gives one point more than there are moves: from x = 0 to x = 100 in 4 moves yields 0, 25, 50, 75
// and 100. Fewer than one move throws, which also keeps the division from being by zero.
std::vector<Vector2> UiDriver::Line(const Vector2& from, const Vector2& to, int32_t moves) {
    if (moves < 1) throw std::invalid_argument("UiDriver: a line needs at least one move");
    std::vector<Vector2> points;
    points.reserve(static_cast<size_t>(moves) + 1);
    for (int32_t i = 0; i <= moves; ++i) {
        points.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
    }
    return points;
}

void UiDriver::Wheel(const Vector2& point, const Vector2& delta) { Events().Scroll(point, delta); }
void UiDriver::Wheel(const GameObject* target, const Vector2& delta) { Wheel(ScreenPointOf(target), delta); }
void UiDriver::Enter(const GameObject* target) { Move(ScreenPointOf(target)); }
void UiDriver::Exit() { Move(kNowhere); }

void UiDriver::TouchDown(int32_t fingerId, const Vector2& point) {
    InputState::Current().BeginTouch(fingerId, point);
    Step();
}

void UiDriver::TouchDown(int32_t fingerId, const GameObject* target) { TouchDown(fingerId, ScreenPointOf(target)); }

void UiDriver::TouchMove(int32_t fingerId, const Vector2& point) {
    InputState::Current().MoveTouch(fingerId, point);
    Step();
}

// Ends the touch at the finger's last position. It returns right after the step, without going on
// through a touch list that ending the touch may have changed.
void UiDriver::TouchUp(int32_t fingerId) {
    InputState& input = InputState::Current();
    for (const Touch& touch : input.Touches()) {
        if (touch.fingerId == fingerId) {
            input.EndTouch(fingerId, touch.position);
            Step();
            return;
        }
    }
    throw std::invalid_argument("UiDriver: finger " + std::to_string(fingerId) + " is not down");
}

void UiDriver::TouchCancel(int32_t fingerId) {
    InputState::Current().CancelTouch(fingerId);
    Step();
}

int32_t UiDriver::TouchCount() const { return InputState::Current().TouchCount(); }

void UiDriver::Select(GameObject* target) { Events().SetSelectedGameObject(target); }
void UiDriver::Submit() { Events().Submit(); }

void UiDriver::Type(std::string_view text) {
    InputState::Current().TypeText(text);
    Step();
}

// Position and press are set before the one step, so the same frame sees both.
void UiDriver::MouseDown(const Vector2& point, int32_t button) {
    InputState& input = InputState::Current();
    input.MoveMouse(point);
    input.PressMouseButton(button);
    Step();
}

void UiDriver::MouseMove(const Vector2& point) {
    InputState::Current().MoveMouse(point);
    Step();
}

void UiDriver::MouseUp(int32_t button) {
    InputState::Current().ReleaseMouseButton(button);
    Step();
}

void UiDriver::MouseScroll(const Vector2& delta) {
    InputState::Current().ScrollMouse(delta);
    Step();
}

// Uses the driver's fixed frame time; Click passes its own interval to the harness instead.
void UiDriver::Step(int32_t frames) { _harness.Step(_frameTime, frames); }

}  // namespace engine::testing
