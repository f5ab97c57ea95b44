/*
 * Queues what the driver reports and turns it into one state per frame. The report methods check
 * each call against state that is current as of the last report, then queue what the frame needs;
 * the getters read separate frame fields. ApplyFrame, hooked to the Pump phase, carries one into
 * the other: keys, the mouse, touches, then the finger that stands in for mouse button 0, and last
 * the followers. It relies on the checks already made, so a report that skips them would break it.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

std::string KeyCodeName(KeyCode key) {
    const auto code = static_cast<int32_t>(key);
    if (key == KeyCode::Escape) return "Escape";
    if (key == KeyCode::Space) return "Space";
    if (code >= static_cast<int32_t>(KeyCode::A) && code <= static_cast<int32_t>(KeyCode::Z)) {
        // Relies on the letters' codes being consecutive: code 99 is 2 past A, so it gives "C".
        return std::string(1, static_cast<char>('A' + code - static_cast<int32_t>(KeyCode::A)));
    }
    if (code >= static_cast<int32_t>(KeyCode::Keypad1) && code <= static_cast<int32_t>(KeyCode::Keypad9)) {
        // Counts from 1, as the first code of the range is key 1: 259 gives 1 + 259 - 257,
        // "Keypad3". The function keys work the same way.
        return "Keypad" + std::to_string(1 + code - static_cast<int32_t>(KeyCode::Keypad1));
    }
    if (code >= static_cast<int32_t>(KeyCode::F1) && code <= static_cast<int32_t>(KeyCode::F12)) {
        return "F" + std::to_string(1 + code - static_cast<int32_t>(KeyCode::F1));
    }
    if (key == KeyCode::None) return "None";
    return std::to_string(code);
}

InputState::InputState(Engine& engine) : _engine(engine) {
    // The hook captures this, so the object must stay at its address and the destructor must take
    // the hook back before the engine runs another frame.
    _hook = engine.AddFrameHook(FramePhase::Pump, [this] { ApplyFrame(); });
}

InputState::~InputState() { _engine.RemoveFrameHook(_hook); }

InputState& InputState::Current() { return Engine::Instance().Service<InputState>(); }

// Answers for the reports so far, not for the frame: a finger reported down a moment ago counts
// here while _touches does not list it yet.
bool InputState::IsDown(int32_t fingerId) const {
    return std::find(_fingersDown.begin(), _fingersDown.end(), fingerId) != _fingersDown.end();
}

void InputState::BeginTouch(int32_t fingerId, const Vector2& position) {
    if (fingerId < 0) throw std::invalid_argument("finger ids are 0 or more, not " + std::to_string(fingerId));
    if (IsDown(fingerId)) throw std::invalid_argument("finger " + std::to_string(fingerId) + " is down already");
    // Updated at once rather than in ApplyFrame, so that begin, end and begin again of one finger
    // pass the checks within a single frame.
    _fingersDown.push_back(fingerId);
    _reported.push_back({Report::Begin, fingerId, position});
}

void InputState::MoveTouch(int32_t fingerId, const Vector2& position) {
    if (!IsDown(fingerId)) throw std::invalid_argument("finger " + std::to_string(fingerId) + " is not down");
    _reported.push_back({Report::Move, fingerId, position});
}

void InputState::EndTouch(int32_t fingerId, const Vector2& position) {
    if (!IsDown(fingerId)) throw std::invalid_argument("finger " + std::to_string(fingerId) + " is not down");
    std::erase(_fingersDown, fingerId);
    _reported.push_back({Report::End, fingerId, position});
}

void InputState::CancelTouch(int32_t fingerId) {
    if (!IsDown(fingerId)) throw std::invalid_argument("finger " + std::to_string(fingerId) + " is not down");
    std::erase(_fingersDown, fingerId);
    _reported.push_back({Report::Cancel, fingerId, {}});
}

// Calls between two frames join up: "a" and then "b" reach the frame as one InputString, "ab".
void InputState::TypeText(std::string_view text) { _typed.append(text); }

void InputState::CheckButton(int32_t button) {
    if (button < 0 || button >= kMouseButtons) {
        throw std::invalid_argument("mouse buttons are 0 to 2, not " + std::to_string(button));
    }
}

void InputState::MoveMouse(const Vector2& position) { _mouseReported.push_back({MouseReport::Move, 0, position}); }

void InputState::PressMouseButton(int32_t button) {
    // Must come before the shifts below, which need a button from 0 to 2.
    CheckButton(button);
    if (MouseBit(_buttonsReportedDown, button)) {
        throw std::invalid_argument("mouse button " + std::to_string(button) + " is down already");
    }
    _buttonsReportedDown |= static_cast<uint8_t>(1u << button);
    _mouseReported.push_back({MouseReport::Press, button, {}});
}

void InputState::ReleaseMouseButton(int32_t button) {
    CheckButton(button);
    if (!MouseBit(_buttonsReportedDown, button)) {
        throw std::invalid_argument("mouse button " + std::to_string(button) + " is not down");
    }
    _buttonsReportedDown &= static_cast<uint8_t>(~(1u << button));
    _mouseReported.push_back({MouseReport::Release, button, {}});
}

void InputState::ScrollMouse(const Vector2& delta) { _scrollReported += delta; }

// Turns a key into its index in the key bitsets. Their operator[] does no range check, so a code
// from outside has to pass here first.
size_t InputState::CheckKey(KeyCode key) {
    const auto code = static_cast<int32_t>(key);
    if (code < 0 || code > kMaxKeyCode) {
        throw std::invalid_argument("key codes are 0 to " + std::to_string(kMaxKeyCode) + ", not " +
                                    std::to_string(code));
    }
    return static_cast<size_t>(code);
}

void InputState::PressKey(KeyCode key) {
    const size_t bit = CheckKey(key);
    if (_keysReportedDown[bit]) throw std::invalid_argument("key " + KeyCodeName(key) + " is down already");
    _keysReportedDown[bit] = true;
    // The press is queued apart from the held bit, because a release clears that bit and would
    // otherwise hide a key tapped between two frames.
    _keyPresses.push_back(key);
}

// Only allows the next press of the key. Nothing is queued, as the frame's state has no notion of
// a key going up, and a press already queued still applies.
void InputState::ReleaseKey(KeyCode key) {
    const size_t bit = CheckKey(key);
    if (!_keysReportedDown[bit]) throw std::invalid_argument("key " + KeyCodeName(key) + " is not down");
    _keysReportedDown[bit] = false;
}

bool InputState::GetKeyDown(KeyCode key) const {
    const auto code = static_cast<int32_t>(key);
    return code >= 0 && code <= kMaxKeyCode && _keysDown[static_cast<size_t>(code)];
}

// A key reads as down for one frame only: the set is emptied and then filled from the presses
// queued since the last frame. A key that stays held is not queued again, so it reads false in the
// next frame.
void InputState::ApplyKeys() {
    if (_keysDown.none() && _keyPresses.empty()) return;
    _keysDown.reset();
    // Safe to index without a check, since PressKey let only codes from 0 to kMaxKeyCode into the
    // queue.
    for (const KeyCode key : _keyPresses) _keysDown[static_cast<size_t>(key)] = true;
    _keyPresses.clear();
}

// The reference points into the frame's list, which the next ApplyFrame changes; copy the touch to
// keep it longer.
const Touch& InputState::GetTouch(int32_t index) const {
    if (index < 0 || index >= TouchCount()) {
        throw std::out_of_range("touch " + std::to_string(index) + " of " + std::to_string(TouchCount()));
    }
    return _touches[static_cast<size_t>(index)];
}

// The pointer holds only until _touches grows or loses an element, so look the finger up again
// after either.
Touch* InputState::Find(int32_t fingerId) {
    for (Touch& t : _touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

int32_t InputState::AddFollower(Follower follower) {
    _followers.emplace_back(_nextFollower, std::move(follower));
    return _nextFollower++;
}

void InputState::RemoveFollower(int32_t id) {
    std::erase_if(_followers, [id](const auto& f) { return f.first == id; });
}

// Down and up last one frame, while _realHeld carries over. A press and a release of button 1 in
// the same frame set bit 1 (value 2) in both _mouseDown and _mouseUp and leave the button not
// held.
void InputState::ApplyMouse() {
    _mouseDown = _mouseUp = 0;
    _scrollDelta = std::exchange(_scrollReported, {});
    // The exchange empties the member and keeps the old queue alive for the loop.
    for (const MouseReported& r : std::exchange(_mouseReported, {})) {
        const auto bit = static_cast<uint8_t>(1u << r.button);
        switch (r.report) {
            case MouseReport::Move:
                _mousePosition = r.position;
                _mousePresent = true;
                break;
            case MouseReport::Press:
                _mouseDown |= bit;
                _realHeld |= bit;
                break;
            case MouseReport::Release:
                _mouseUp |= bit;
                _realHeld &= static_cast<uint8_t>(~bit);
                break;
        }
    }
    // Rebuilt from the real buttons in each frame, so the bit that a simulating finger adds later
    // does not stick once the finger is gone.
    _mouseHeld = _realHeld;
}

// Adds the finger's button 0 on top of what ApplyMouse set, so it must run after it and after the
// touches have their phases for the frame. The bits are or-ed in, which keeps a real left button,
// but the finger's position replaces the mouse's.
void InputState::SimulateMouse() {
    if (!simulateMouseWithTouches) {
        _mouseFinger = -1;
        return;
    }
    const Touch* finger = _mouseFinger >= 0 ? Find(_mouseFinger) : nullptr;
    if (!finger) {
        // Only a finger that goes down becomes the button: one already down when the last lifted
        // would press without a press.
        _mouseFinger = -1;
        for (const Touch& t : _touches) {
            if (t.phase != TouchPhase::Began) continue;
            _mouseFinger = t.fingerId;
            finger = &t;
            break;
        }
        if (!finger) return;
    }
    _mousePosition = finger->position;
    _mousePresent = true;
    if (finger->phase == TouchPhase::Began) _mouseDown |= 1;
    if (finger->phase == TouchPhase::Ended || finger->phase == TouchPhase::Canceled) {
        _mouseUp |= 1;
        _mouseFinger = -1;
    } else {
        // Set again in each frame the finger stays down, resting or moving, because ApplyMouse has
        // just reset the held bits to the real buttons.
        _mouseHeld |= 1;
    }
}

void InputState::ApplyFrame() {
    ApplyKeys();
    ApplyMouse();
    // The old _inputString is part of the test so that a frame without input still runs once after
    // typing and clears the text. Touches count too: resting ones need their phase reset and
    // lifted ones must go.
    if (_touches.empty() && _reported.empty() && _typed.empty() && _inputString.empty()) return;
    // Last frame's lifted fingers go; the others stand still until a report moves them.
    std::erase_if(_touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Deltas start from zero here because the reports below add to them.
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2{};
    }
    _inputString = std::exchange(_typed, {});

    std::vector<Touch> changes;
    changes.reserve(_reported.size());
    for (const Reported& r : std::exchange(_reported, {})) {
        // Null only for a Begin. The other reports are queued only for a finger that is down, so
        // its touch is either left from an earlier frame or was added earlier in this loop.
        Touch* touch = Find(r.fingerId);
        if (r.report == Report::Begin) {
            // A finger may lift and go down again within one frame: the new touch replaces the old.
            if (!touch) touch = &_touches.emplace_back();
            *touch = Touch{r.fingerId, r.position, Vector2{}, TouchPhase::Began};
            changes.push_back(*touch);
            continue;
        }
        Touch change = *touch;
        if (r.report == Report::Cancel) {
            // A cancel carries no position, so the touch keeps the last one it had.
            change.phase = touch->phase = TouchPhase::Canceled;
        } else {
            // Several moves add up: from x 10 to 14 and then to 12 gives 4 - 2, a delta of 2 at
            // position 12. Followers hear the running sum, 4 and then 2. The delta must be taken
            // before the position is overwritten.
            touch->deltaPosition += r.position - touch->position;
            touch->position = r.position;
            change = *touch;
            change.phase = r.report == Report::End ? TouchPhase::Ended : TouchPhase::Moved;
            // Within the frame that it began a touch stays Began, as the frame's state says.
            if (r.report == Report::End || touch->phase != TouchPhase::Began) touch->phase = change.phase;
        }
        changes.push_back(change);
    }
    // Before the followers are called, so that one which polls the mouse sees this frame's button
    // and position.
    SimulateMouse();
    if (changes.empty() && _inputString.empty()) return;

    // A copy: a follower may come or go while it hears the frame.
    const std::vector<std::pair<int32_t, Follower>> followers = _followers;
    // Each change goes to all the followers before the next one does. As the list is a copy, a
    // follower removed during the frame still hears the rest of it, and one added starts with the
    // next frame, so what a callback uses must outlive the frame.
    for (const Touch& change : changes) {
        for (const auto& [id, follower] : followers) {
            if (follower.onTouch) _engine.SafeCall(nullptr, "input follower", [&] { follower.onTouch(change); });
        }
    }
    if (_inputString.empty()) return;
    for (const auto& [id, follower] : followers) {
        if (follower.onText) _engine.SafeCall(nullptr, "input follower", [&] { follower.onText(_inputString); });
    }
}

// These calls look up the current InputState each time and hold nothing themselves. Touches and
// strings are returned by value, so a caller may keep them past the frame, unlike the references
// InputState gives.
int32_t Input::TouchCount() { return InputState::Current().TouchCount(); }
Touch Input::GetTouch(int32_t index) { return InputState::Current().GetTouch(index); }
std::vector<Touch> Input::Touches() { return InputState::Current().Touches(); }
std::string Input::InputString() { return InputState::Current().InputString(); }
bool Input::GetMouseButtonDown(int32_t button) { return InputState::Current().GetMouseButtonDown(button); }
bool Input::GetMouseButton(int32_t button) { return InputState::Current().GetMouseButton(button); }
bool Input::GetMouseButtonUp(int32_t button) { return InputState::Current().GetMouseButtonUp(button); }
Vector3 Input::MousePosition() { return Vector3(InputState::Current().MousePosition()); }
Vector2 Input::MouseScrollDelta() { return InputState::Current().MouseScrollDelta(); }
bool Input::GetKeyDown(KeyCode key) { return InputState::Current().GetKeyDown(key); }
bool Input::AnyKeyDown() { return InputState::Current().AnyKeyDown(); }
bool Input::SimulateMouseWithTouches() { return InputState::Current().simulateMouseWithTouches; }
void Input::SetSimulateMouseWithTouches(bool simulate) { InputState::Current().simulateMouseWithTouches = simulate; }

}  // namespace engine
