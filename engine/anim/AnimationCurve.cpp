/*
 * Stores a curve as keys sorted by time and reads it by finding the two keys around a time and
 * blending between them. Evaluate first brings an outside time into range through the wrap mode of
 * that side, then searches by bisection, which relies on the sorted order. The methods that change
 * the keys keep that order and end in NoteSteps, so the flag Evaluate uses to look for steps stays
 * true to the keys.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Math.h"

namespace engine {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Time brought inside [start, end] by the wrap mode; the clamping modes clamp.
float WrapTime(WrapMode mode, float time, float start, float end) {
    // Above zero here, because Evaluate returns earlier when the first and last keys share a time.
    const float length = end - start;
    switch (mode) {
        case WrapMode::Loop:
            return start + Mathf::Repeat(time - start, length);
        case WrapMode::PingPong:
            return start + Mathf::PingPong(time - start, length);
        default:
            return Mathf::Clamp(time, start, end);
    }
}

// Tangents are slopes per unit of time, so they are scaled by the span to fit s, which runs from 0
// to 1. With flat keys (0, 0) and (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and a result of
// 1.5625. The keys must have different times, or the division by the span fails.
float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * a.outTangent * span + h01 * b.value + h11 * b.inTangent * span;
}

bool IndexInside(int32_t index, size_t count, const char* what) {
    if (index >= 0 && static_cast<size_t>(index) < count) return true;
    Console::Error(std::string("AnimationCurve.") + what + ": no key at index " + std::to_string(index) + " of " +
                   std::to_string(count));
    return false;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // From (0, 0) to (2, 10) the slope is 5, set on the two tangents that face each other; the
    // outer ones are not read while these are the only keys.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    // Equal end values with flat tangents stay level, as h00 and h01 add up to 1.
    return EaseInOut(timeStart, value, timeEnd, value);
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    const Keyframe& first = _keys.front();
    const Keyframe& last = _keys.back();
    if (_keys.size() == 1 || first.time == last.time) return first.value;
    if (time < first.time) {
        time = WrapTime(preWrapMode, time, first.time, last.time);
    } else if (time > last.time) {
        time = WrapTime(postWrapMode, time, first.time, last.time);
    }
    // Without this return, a time equal to the last key's would make the search below give end(),
    // and next would be read past the keys.
    if (time >= last.time) return last.value;
    // The last key at or before the time; the next one is strictly later.
    const auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    if (next == _keys.begin()) return first.value;
    const Keyframe& a = *(next - 1);
    // An infinite tangent put through the cubic would give infinity or NaN, so the earlier key's
    // value is held instead.
    if (_hasSteps && (std::isinf(a.outTangent) || std::isinf(next->inTangent))) return a.value;
    return Hermite(a, *next, time);
}

int32_t AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int32_t AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(_keys.begin(), _keys.end(), key, EarlierKey);
    if (at != _keys.end() && at->time == key.time) return -1;
    // Taken before the insert, which invalidates the iterator. Adding time 2 to keys at 0, 1 and 3
    // gives index 2.
    const auto index = at - _keys.begin();
    _keys.insert(at, key);
    NoteSteps();
    return static_cast<int32_t>(index);
}

int32_t AnimationCurve::MoveKey(int32_t index, const Keyframe& key) {
    if (!IndexInside(index, _keys.size(), "MoveKey")) return -1;
    // Checked before the erase, so a refused move loses no key. The key's own time is allowed,
    // which lets a move change just its value or tangents.
    for (size_t i = 0; i < _keys.size(); ++i) {
        if (static_cast<int32_t>(i) != index && _keys[i].time == key.time) return -1;
    }
    _keys.erase(_keys.begin() + index);
    // The index is counted after the removal: with keys at 0, 1 and 2, moving key 0 to 1.5 returns
    // 1.
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int32_t index) {
    if (!IndexInside(index, _keys.size(), "RemoveKey")) return;
    _keys.erase(_keys.begin() + index);
    // The removed key may have been the last one with an infinite tangent.
    NoteSteps();
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(), EarlierKey);
    _keys = std::move(keys);
    NoteSteps();
}

void AnimationCurve::NoteSteps() {
    _hasSteps = std::any_of(_keys.begin(), _keys.end(),
                            [](const Keyframe& k) { return std::isinf(k.inTangent) || std::isinf(k.outTangent); });
}

}  // namespace engine
