#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/FrequencyAnalyser.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

namespace reflect {
class Registry;
}

class AudioMixer;

// A sound: `Samples()` frames of `Channels()` interleaved float samples at `Frequency()` per second.
// A clip made from a length alone (the headless engine's stand-in for a decoded file) is mono at
// 44.1 kHz and silent. Its data is written on the main thread; the audio thread reads it under
// the mixer's lock.
class AudioClip : public Object {
public:
    AudioClip(std::string name, float length);
    AudioClip(std::string name, int32_t lengthSamples, int32_t channels, int32_t frequency);
    // Null, with a console error, unless the length, channels and frequency are all positive.
    static std::shared_ptr<AudioClip> Create(std::string name, int32_t lengthSamples, int32_t channels,
                                             int32_t frequency);

    float Length() const { return _length; }
    int32_t Samples() const { return _samples; }
    int32_t Channels() const { return _channels; }
    int32_t Frequency() const { return _frequency; }

    // Interleaved samples from frame `offsetSamples` on. Data that does not fit inside the clip, or
    // is not whole frames, is refused (false, a console error, nothing written).
    bool SetData(std::span<const float> data, int32_t offsetSamples);
    bool GetData(std::span<float> data, int32_t offsetSamples) const;
    // One sample; 0 outside the clip or its channels.
    float Sample(int64_t frame, int32_t channel) const;

protected:
    void DestroyNow() override {}

private:
    bool Fits(size_t count, int32_t offsetSamples, const char* what) const;

    float _length;
    int32_t _samples;
    int32_t _channels;
    int32_t _frequency;
    std::vector<float> _data;  // empty until first written: silence
};

// The headless audio source. A playing source's position advances by unscaled time each frame
// (wrapping when it loops, stopping at the clip's end otherwise); the engine's mixer also renders
// it block by block on its audio thread. A one-shot clip is counted, not mixed.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    float Volume() const { return _volume; }
    // Clamped to [0, 1].
    void SetVolume(float volume);

    // Plays the clip from its start; without a clip nothing plays.
    void Play();
    void Stop();
    bool IsPlaying() const { return _isPlaying && _clip && IsActiveAndEnabled(); }
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip);
    int32_t OneShotCount() const { return _oneShots; }

    // The play position, in seconds and in frames of the clip.
    float Time() const { return static_cast<float>(_time); }
    void SetTime(float seconds);
    int32_t TimeSamples() const;

    // N = bins.size() magnitudes (N a power of two from 64 to 8192, else a console error and
    // nothing written) of the channel's last 2N frames before the play position, times the volume,
    // zeros before the clip's start and while not playing. Main thread.
    void GetSpectrumData(std::span<float> bins, int32_t channel, FFTWindow window) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioMixer;
    friend class AudioListener;
    // The spectrum of the sum of the sources' histories; `who` names the caller in errors.
    static void SpectrumOf(std::span<const AudioSource* const> sources, std::span<float> bins, int32_t channel,
                           FFTWindow window, const char* who);
    // Adds the channel's last out.size() frames before the play position, times the volume, to `out`.
    void AccumulateHistory(std::span<float> out, int32_t channel) const;
    // Moves the position on by `seconds`; under the lock.
    void Advance(double seconds);

    std::shared_ptr<AudioClip> _clip;
    bool _loop = false;
    bool _isPlaying = false;
    float _volume = 1;
    int32_t _oneShots = 0;
    double _time = 0;
    // The mixer's own read position, in output frames since Play; audio thread, under the lock.
    int64_t _mixFrame = 0;
    AudioMixer* _mixer = nullptr;
};

// Where the scene is heard from.
class AudioListener : public Component {
public:
    // As AudioSource::GetSpectrumData, of the mix of every playing source.
    static void GetSpectrumData(std::span<float> bins, int32_t channel, FFTWindow window);
};

// A component that hears the signal of the audio sources on its object: each block the mixer
// renders of such a source passes through OnAudioFilterRead (interleaved, `channels` a frame) on
// the audio thread, or on whatever thread renders the block, before it joins the mix. Registered
// while enabled: a subclass that overrides OnEnable or OnDisable calls these.
class AudioFilter : public Component {
public:
    virtual void OnAudioFilterRead(std::span<float> data, int32_t channels) = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    AudioMixer* _mixer = nullptr;
};

// "engine.AudioClip", "engine.AudioSource", "engine.AudioListener", "engine.FFTWindow".
void RegisterAudioTypes(reflect::Registry& registry);

}  // namespace engine
