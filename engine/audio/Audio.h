#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

namespace reflect {
class Registry;
}

// A sound as the headless engine knows it: a name and a length. Nothing is decoded or heard.
class AudioClip : public Object {
public:
    AudioClip(std::string name, float length);

    float Length() const { return _length; }

protected:
    void DestroyNow() override {}

private:
    float _length;
};

// The headless audio source: it keeps its clip, its loop flag and whether it plays, so that scene
// code can be checked. A one-shot clip is counted, not kept.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float Volume() const { return _volume; }
    // Clamped to [0, 1].
    void SetVolume(float volume);

    // Plays the clip from its start; without a clip nothing plays.
    void Play();
    void Stop() { _isPlaying = false; }
    bool IsPlaying() const { return _isPlaying && _clip && IsActiveAndEnabled(); }
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip);
    int32_t OneShotCount() const { return _oneShots; }

    void OnDisable() override { _isPlaying = false; }

private:
    std::shared_ptr<AudioClip> _clip;
    bool _loop = false;
    bool _isPlaying = false;
    float _volume = 1;
    int32_t _oneShots = 0;
};

// Where the scene is heard from; it carries no state of its own.
class AudioListener : public Component {};

// "engine.AudioClip", "engine.AudioSource", "engine.AudioListener".
void RegisterAudioTypes(reflect::Registry& registry);

}  // namespace engine
