#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

// A skeleton's animations as far as playback sees them: names and durations in seconds.
struct SkeletonData {
    struct AnimationInfo {
        std::string name;
        float duration = 0;
    };
    std::vector<AnimationInfo> animations;

    // Null when there is none of that name.
    const AnimationInfo* FindAnimation(std::string_view name) const;
};

// One animation set on a track: its time and the listeners of its completion.
class TrackEntry {
public:
    using CompleteListener = std::function<void(TrackEntry&)>;

    const std::string& AnimationName() const { return _name; }
    bool Loop() const { return _loop; }
    float Duration() const { return _duration; }
    float TrackTime() const { return _trackTime; }
    void AddCompleteListener(CompleteListener listener) { _complete.push_back(std::move(listener)); }

private:
    friend class SkeletonGraphic;
    TrackEntry(std::string name, bool loop, float duration)
        : _name(std::move(name)), _loop(loop), _duration(duration) {}
    void Advance(float delta);

    std::string _name;
    bool _loop;
    float _duration;
    float _trackTime = 0;
    int64_t _completions = 0;
    std::vector<CompleteListener> _complete;
};

// The skeletal-animation package's UI graphic, headless: nothing is posed or drawn. Each frame's
// Update advances every track by the scaled frame time x `timeScale`; an entry completes at the end
// of each loop it plays (a looping one every duration, a single one once, at its end).
class SkeletonGraphic : public MaskableGraphic {
public:
    std::shared_ptr<SkeletonData> skeletonData;
    float timeScale = 1;

    // Replaces what plays on the track (the old entry completes no more). An animation the data
    // lacks throws std::invalid_argument.
    std::shared_ptr<TrackEntry> SetAnimation(int32_t trackIndex, std::string_view animationName, bool loop);
    // Null when the track is empty.
    std::shared_ptr<TrackEntry> GetCurrent(int32_t trackIndex) const;
    // Time in seconds before `timeScale`; what Update does each frame.
    void AdvanceTracks(float delta);

    void Update() override;

private:
    std::map<int32_t, std::shared_ptr<TrackEntry>> _tracks;
};

}  // namespace engine
