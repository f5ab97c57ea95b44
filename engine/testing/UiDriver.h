#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/testing/Harness.h"
#include "engine/ui/EventData.h"

namespace engine::testing {

// Drives the UI as a user would, by screen point or by object (the centre of its rect on the
// screen, through the camera of its canvas). The mouse pointer goes straight to the event system
// and acts at once; touches and typing go through the engine's input, which the next frame
// applies, so those calls step that frame before they return. Time between clicks or drag moves
// passes by stepping frames, never by waiting.
class UiDriver {
public:
    explicit UiDriver(Harness& harness, float frameTime = 1.0f / 60) : _harness(harness), _frameTime(frameTime) {}

    // Throws std::invalid_argument for an object without a rect transform.
    static Vector2 ScreenPointOf(const GameObject* target);

    void Press(const Vector2& point, InputButton button = InputButton::Left);
    void Press(const GameObject* target, InputButton button = InputButton::Left);
    void Move(const Vector2& point);
    void Release(const Vector2& point);
    // Where the pointer is.
    void Release();
    // `count` clicks, `interval` seconds of engine time apart (one frame of that length each).
    void Click(const Vector2& point, int32_t count = 1, float interval = 1.0f / 60);
    void Click(const GameObject* target, int32_t count = 1, float interval = 1.0f / 60);

    // Press at the path's first point, a move to each later point, release at the last.
    enum class Pace { AllAtOnce, FramePerMove };
    void Drag(const std::vector<Vector2>& path, Pace pace = Pace::AllAtOnce);
    // A drag from the source's centre to the target's in `moves` equal steps, released there.
    void Drop(const GameObject* source, const GameObject* target, int32_t moves = 4, Pace pace = Pace::AllAtOnce);
    // `moves` equal steps from `from` to `to`, both included.
    static std::vector<Vector2> Line(const Vector2& from, const Vector2& to, int32_t moves);

    void Wheel(const Vector2& point, const Vector2& delta);
    void Wheel(const GameObject* target, const Vector2& delta);
    // The pointer onto the object without a press, and off every object.
    void Enter(const GameObject* target);
    void Exit();

    // Each steps one frame.
    void TouchDown(int32_t fingerId, const Vector2& point);
    void TouchDown(int32_t fingerId, const GameObject* target);
    void TouchMove(int32_t fingerId, const Vector2& point);
    // Where the finger is.
    void TouchUp(int32_t fingerId);
    void TouchCancel(int32_t fingerId);
    int32_t TouchCount() const;

    // The mouse as the engine's input polls it (Input::GetMouseButton...), not the event system's
    // pointer above; each steps one frame.
    void MouseDown(const Vector2& point, int32_t button = 0);
    void MouseMove(const Vector2& point);
    void MouseUp(int32_t button = 0);
    void MouseScroll(const Vector2& delta);

    void Select(GameObject* target);
    void Submit();
    // Steps one frame.
    void Type(std::string_view text);

    void Step(int32_t frames = 1);

private:
    Harness& _harness;
    float _frameTime;
};

}  // namespace engine::testing
