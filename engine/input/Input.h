#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Engine;

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// The engine's key codes. Only the keys the client listens for are named; any code from 0 to
// kMaxKeyCode can be reported and read, and one without a name is written as its number.
enum class KeyCode : int32_t {
    None = 0,
    Escape = 27,
    Space = 32,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,  // to 122
    Keypad1 = 257,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,  // to 265
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,  // to 293
};
inline constexpr int32_t kMaxKeyCode = 511;

// "Escape", "Space", "A", "Keypad1", "F7"; "28" for a code without a name.
std::string KeyCodeName(KeyCode key);

// One finger on the screen as the frame sees it, in screen pixels (y up).
struct Touch {
    int32_t fingerId = 0;
    Vector2 position;
    // How far it moved since the last frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// The engine's input as a frame sees it. The driver (the platform, or a test) reports touches, the
// mouse and typed text as they come; the next frame applies them all at its start (the Pump phase,
// before Update), so the whole frame sees one state: a finger that went down is Began, one that moved
// is Moved, the others Stationary, and one that lifted is still listed, as Ended or Canceled, until
// the next frame. A mouse button is down in the frame its press applies, held until its release, and
// up in the frame that applies the release; the wheel's delta is what turned since the last frame.
// While `simulateMouseWithTouches` is on, the first finger down (until it lifts) is mouse button 0
// and moves the mouse position. The text typed since the last frame is the frame's InputString.
// Followers (the event system) then hear each touch change in the order it was reported; the mouse
// is polled only. Keys are like mouse buttons: a key went down in the frame its press applies (even
// when its release applies in the same frame). Main thread only.
class InputState {
public:
    explicit InputState(Engine& engine);
    ~InputState();
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    // The running engine's input.
    static InputState& Current();

    // The driver's side. A finger (id 0 or more; negative ids are the mouse's pointers) goes down
    // once and then moves and lifts (ends or is cancelled); anything else is a driver's mistake and
    // throws std::invalid_argument.
    void BeginTouch(int32_t fingerId, const Vector2& position);
    void MoveTouch(int32_t fingerId, const Vector2& position);
    void EndTouch(int32_t fingerId, const Vector2& position);
    void CancelTouch(int32_t fingerId);
    // UTF-8 as the keyboard gives it: "\b" deletes backwards and "\n" is the return key.
    void TypeText(std::string_view text);
    // Buttons 0 (left), 1 (right) and 2 (middle). A button goes down once, then up; anything else,
    // or another button number, throws std::invalid_argument.
    void MoveMouse(const Vector2& position);
    void PressMouseButton(int32_t button);
    void ReleaseMouseButton(int32_t button);
    void ScrollMouse(const Vector2& delta);
    // A key goes down once, then up; anything else, or a code outside 0 to kMaxKeyCode, throws
    // std::invalid_argument.
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);

    // The frame's view.
    int32_t TouchCount() const { return static_cast<int32_t>(_touches.size()); }
    // Throws std::out_of_range outside [0, TouchCount()).
    const Touch& GetTouch(int32_t index) const;
    const std::vector<Touch>& Touches() const { return _touches; }
    const std::string& InputString() const { return _inputString; }
    // Any other button number reads false.
    bool GetMouseButtonDown(int32_t button) const { return MouseBit(_mouseDown, button); }
    bool GetMouseButton(int32_t button) const { return MouseBit(_mouseHeld, button); }
    bool GetMouseButtonUp(int32_t button) const { return MouseBit(_mouseUp, button); }
    // Screen pixels, y up; (0, 0) until the mouse or a simulating finger reports a position.
    const Vector2& MousePosition() const { return _mousePosition; }
    bool MousePresent() const { return _mousePresent; }
    const Vector2& MouseScrollDelta() const { return _scrollDelta; }
    // Any other code reads false.
    bool GetKeyDown(KeyCode key) const;
    bool AnyKeyDown() const { return _keysDown.any(); }

    bool simulateMouseWithTouches = true;

    // Whoever turns input into events. `onTouch` hears every change of the frame as the touch was
    // right after it (a finger that went down and moved within one frame is heard Began, then
    // Moved); `onText` the frame's text, when there is some.
    struct Follower {
        std::function<void(const Touch&)> onTouch;
        std::function<void(const std::string&)> onText;
    };
    int32_t AddFollower(Follower follower);
    void RemoveFollower(int32_t id);

private:
    enum class Report { Begin, Move, End, Cancel };
    struct Reported {
        Report report;
        int32_t fingerId;
        Vector2 position;
    };
    enum class MouseReport { Move, Press, Release };
    struct MouseReported {
        MouseReport report;
        int32_t button;
        Vector2 position;
    };
    static constexpr int32_t kMouseButtons = 3;

    static size_t CheckKey(KeyCode key);
    static bool MouseBit(uint8_t bits, int32_t button) {
        return button >= 0 && button < kMouseButtons && (bits & (1u << button)) != 0;
    }
    static void CheckButton(int32_t button);
    void ApplyFrame();
    void ApplyMouse();
    void ApplyKeys();
    void SimulateMouse();
    Touch* Find(int32_t fingerId);
    bool IsDown(int32_t fingerId) const;

    Engine& _engine;
    int32_t _hook = 0;
    // Reported since the last frame, and the fingers down once those apply.
    std::vector<Reported> _reported;
    std::vector<int32_t> _fingersDown;
    std::string _typed;
    std::vector<Touch> _touches;
    std::string _inputString;
    std::vector<std::pair<int32_t, Follower>> _followers;
    int32_t _nextFollower = 1;

    std::vector<MouseReported> _mouseReported;
    uint8_t _buttonsReportedDown = 0;  // once the reports apply
    Vector2 _scrollReported;
    // The frame's mouse: the real buttons, and button 0 as the simulating finger gives it.
    uint8_t _mouseDown = 0, _mouseHeld = 0, _mouseUp = 0;
    uint8_t _realHeld = 0;
    Vector2 _mousePosition;
    Vector2 _scrollDelta;
    bool _mousePresent = false;
    int32_t _mouseFinger = -1;  // the finger that is button 0; -1 while none is

    // Presses since the last frame, the keys held once the reports apply, and the frame's keys.
    std::vector<KeyCode> _keyPresses;
    std::bitset<kMaxKeyCode + 1> _keysReportedDown;
    std::bitset<kMaxKeyCode + 1> _keysDown;
};

// Static views of the running engine's input, the way system code and scripts ask for it.
class Input {
public:
    static int32_t TouchCount();
    static Touch GetTouch(int32_t index);
    static std::vector<Touch> Touches();
    static std::string InputString();
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    // z is 0.
    static Vector3 MousePosition();
    static Vector2 MouseScrollDelta();
    static bool GetKeyDown(KeyCode key);
    static bool AnyKeyDown();
    static bool SimulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool simulate);
};

}  // namespace engine
