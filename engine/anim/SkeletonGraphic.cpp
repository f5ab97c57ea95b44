/*
 * Plays animation time on numbered tracks and reports completions. Update passes the frame time to
 * AdvanceTracks, which scales it and advances each track's current entry; the entry works out how
 * many loops its time has reached and calls its listeners for each one not yet counted. Listeners
 * may change both tracks and listeners, so each is copied before it is walked.
 */
#include "engine/anim/SkeletonGraphic.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/Application.h"

namespace engine {

const SkeletonData::AnimationInfo* SkeletonData::FindAnimation(std::string_view name) const {
    const auto it =
        std::find_if(animations.begin(), animations.end(), [&](const AnimationInfo& a) { return a.name == name; });
    return it == animations.end() ? nullptr : &*it;
}

void TrackEntry::Advance(float delta) {
    _trackTime += delta;
    int64_t reached = 0;
    if (_duration <= 0) {
        // A zero-length animation ends each time it is advanced, once.
        reached = _loop ? _completions + 1 : 1;
    } else if (_loop) {
        // Counts all loops ended since the start, not just this frame's. With a duration of 0.5
        // and a time going from 0.4 to 1.2, floor(2.4) is 2 while _completions is 0, so the
        // listeners run twice.
        reached = static_cast<int64_t>(std::floor(_trackTime / _duration));
    } else {
        reached = _trackTime >= _duration ? 1 : 0;
    }
    // Listeners may add listeners: each completion calls those there when it fires.
    for (; _completions < reached; ++_completions) {
        const std::vector<CompleteListener> listeners = _complete;
        for (const CompleteListener& listener : listeners) listener(*this);
    }
}

std::shared_ptr<TrackEntry> SkeletonGraphic::SetAnimation(int32_t trackIndex, std::string_view animationName,
                                                          bool loop) {
    // A graphic without skeletonData fails the same way as an unknown name.
    const SkeletonData::AnimationInfo* info = skeletonData ? skeletonData->FindAnimation(animationName) : nullptr;
    if (!info) throw std::invalid_argument("Animation not found: " + std::string(animationName));
    // TrackEntry's constructor is private to this friend class, so make_shared couldn't call it.
    auto entry = std::shared_ptr<TrackEntry>(new TrackEntry(info->name, loop, info->duration));
    _tracks[trackIndex] = entry;
    return entry;
}

std::shared_ptr<TrackEntry> SkeletonGraphic::GetCurrent(int32_t trackIndex) const {
    const auto it = _tracks.find(trackIndex);
    return it == _tracks.end() ? nullptr : it->second;
}

void SkeletonGraphic::AdvanceTracks(float delta) {
    const float scaled = delta * timeScale;
    // A listener may set another animation: each track's entry is held while it advances.
    std::vector<std::pair<int32_t, std::shared_ptr<TrackEntry>>> entries(_tracks.begin(), _tracks.end());
    for (const auto& [track, entry] : entries) {
        // Skips an entry that another track's listener has just replaced; the new one first
        // advances on the next call.
        if (GetCurrent(track) == entry) entry->Advance(scaled);
    }
}

void SkeletonGraphic::Update() { AdvanceTracks(Time::DeltaTime()); }

}  // namespace engine
