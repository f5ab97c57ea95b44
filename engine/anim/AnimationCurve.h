#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// One key of a curve: its time and value and the slopes the curve leaves and enters it with.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    Keyframe() = default;
    Keyframe(float time, float value) : time(time), value(value) {}
    Keyframe(float time, float value, float inTangent, float outTangent)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}
};

// How a curve reads outside its keys. Once and Clamp are one value; Default reads as Clamp.
enum class WrapMode : int32_t { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// Keys sorted by time, read by cubic Hermite interpolation between neighbours. A value type: a copy
// owns its own keys.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1); one key when the times are equal.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at `value` from t0 to t1.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // From (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 without keys, the one key's value with one. Inside the keys, between neighbours a and b with
    // s = (time - a.time) / (b.time - a.time), the Hermite cubic of a.value, a.outTangent * span,
    // b.value, b.inTangent * span; an infinite tangent on either side holds a.value (a step).
    // Outside, the wrap mode of that side maps the time in.
    float Evaluate(float time) const;

    // The key's index once sorted in; -1, nothing added, when a key already has that time.
    int32_t AddKey(float time, float value);
    int32_t AddKey(const Keyframe& key);
    // Replaces the key at `index` and sorts it to its place, returning that index; -1, nothing
    // changed, for an index outside the keys (a console error) or a time another key has.
    int32_t MoveKey(int32_t index, const Keyframe& key);
    // A console error, nothing changed, for an index outside the keys.
    void RemoveKey(int32_t index);

    const std::vector<Keyframe>& Keys() const { return _keys; }
    // Sorted by time (a stable sort: keys of one time keep their order, and the last of them is read).
    void SetKeys(std::vector<Keyframe> keys);
    int32_t Length() const { return static_cast<int32_t>(_keys.size()); }
    const Keyframe& operator[](int32_t index) const { return _keys.at(static_cast<size_t>(index)); }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    void NoteSteps();

    std::vector<Keyframe> _keys;
    // Whether any key has an infinite tangent, so reads of smooth curves skip the test.
    bool _hasSteps = false;
};

}  // namespace engine
