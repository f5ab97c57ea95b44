#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

InputState::InputState(Engine& engine) : _engine(engine) {
    _hook = engine.AddFrameHook(FramePhase::Pump, [this] { ApplyFrame(); });
}

InputState::~InputState() { _engine.RemoveFrameHook(_hook); }

InputState& InputState::Current() { return Engine::Instance().Service<InputState>(); }

bool InputState::IsDown(int32_t fingerId) const {
    return std::find(_fingersDown.begin(), _fingersDown.end(), fingerId) != _fingersDown.end();
}

void InputState::BeginTouch(int32_t fingerId, const Vector2& position) {
    if (fingerId < 0) throw std::invalid_argument("finger ids are 0 or more, not " + std::to_string(fingerId));
    if (IsDown(fingerId)) throw std::invalid_argument("finger " + std::to_string(fingerId) + " is down already");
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

void InputState::TypeText(std::string_view text) { _typed.append(text); }

const Touch& InputState::GetTouch(int32_t index) const {
    if (index < 0 || index >= TouchCount()) {
        throw std::out_of_range("touch " + std::to_string(index) + " of " + std::to_string(TouchCount()));
    }
    return _touches[static_cast<size_t>(index)];
}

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

void InputState::ApplyFrame() {
    if (_touches.empty() && _reported.empty() && _typed.empty() && _inputString.empty()) return;
    // Last frame's lifted fingers go; the others stand still until a report moves them.
    std::erase_if(_touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2{};
    }
    _inputString = std::exchange(_typed, {});

    std::vector<Touch> changes;
    changes.reserve(_reported.size());
    for (const Reported& r : std::exchange(_reported, {})) {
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
            change.phase = touch->phase = TouchPhase::Canceled;
        } else {
            touch->deltaPosition += r.position - touch->position;
            touch->position = r.position;
            change = *touch;
            change.phase = r.report == Report::End ? TouchPhase::Ended : TouchPhase::Moved;
            // Within the frame that it began a touch stays Began, as the frame's state says.
            if (r.report == Report::End || touch->phase != TouchPhase::Began) touch->phase = change.phase;
        }
        changes.push_back(change);
    }
    if (changes.empty() && _inputString.empty()) return;

    // A copy: a follower may come or go while it hears the frame.
    const std::vector<std::pair<int32_t, Follower>> followers = _followers;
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

int32_t Input::TouchCount() { return InputState::Current().TouchCount(); }
Touch Input::GetTouch(int32_t index) { return InputState::Current().GetTouch(index); }
std::vector<Touch> Input::Touches() { return InputState::Current().Touches(); }
std::string Input::InputString() { return InputState::Current().InputString(); }

}  // namespace engine
