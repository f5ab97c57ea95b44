#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Engine;

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen as the frame sees it, in screen pixels (y up).
struct Touch {
    int32_t fingerId = 0;
    Vector2 position;
    // How far it moved since the last frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// The engine's input as a frame sees it. The driver (the platform, or a test) reports touches and
// typed text as they come; the next frame applies them all at its start (the Pump phase, before
// Update), so the whole frame sees one state: a finger that went down is Began, one that moved is
// Moved, the others Stationary, and one that lifted is still listed, as Ended or Canceled, until the
// next frame. The text typed since the last frame is the frame's InputString. Followers (the event
// system) then hear each change in the order it was reported. Main thread only.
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

    // The frame's view.
    int32_t TouchCount() const { return static_cast<int32_t>(_touches.size()); }
    // Throws std::out_of_range outside [0, TouchCount()).
    const Touch& GetTouch(int32_t index) const;
    const std::vector<Touch>& Touches() const { return _touches; }
    const std::string& InputString() const { return _inputString; }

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

    void ApplyFrame();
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
};

// Static views of the running engine's input, the way system code and scripts ask for it.
class Input {
public:
    static int32_t TouchCount();
    static Touch GetTouch(int32_t index);
    static std::vector<Touch> Touches();
    static std::string InputString();
};

}  // namespace engine
