#include "engine/audio/Audio.h"

#include <algorithm>
#include <utility>

#include "engine/reflect/Registry.h"

namespace engine {

AudioClip::AudioClip(std::string name, float length) : _length(length < 0 ? 0 : length) { SetName(std::move(name)); }

void AudioSource::SetVolume(float volume) { _volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Play() { _isPlaying = _clip != nullptr; }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip) {
    if (clip && IsActiveAndEnabled()) ++_oneShots;
}

void RegisterAudioTypes(reflect::Registry& registry) {
    registry.Class<AudioClip, Object>("engine.AudioClip").Property("length", &AudioClip::Length);
    registry.Class<AudioSource, Component>("engine.AudioSource")
        .Property("loop", &AudioSource::Loop, &AudioSource::SetLoop)
        .Serialized()
        .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Serialized()
        .Property("isPlaying", &AudioSource::IsPlaying)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
    registry.Class<AudioListener, Component>("engine.AudioListener");
}

}  // namespace engine
