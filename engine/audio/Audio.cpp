/*
 * Implements clips of interleaved float samples, the sources that play them, and spectrum reads
 * over what those sources last played. A source's position is `_time`, in seconds: Play resets it,
 * Advance moves it on, and TimeSamples turns it into the frame where AccumulateHistory stops
 * reading. Sources and filters join the AudioMixer when enabled and leave it when disabled.
 * SetData, SetClip, Play and Stop make their changes under AudioMixer::Lock(), so code holding
 * that lock never sees them half done.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <utility>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {

constexpr int32_t kStandInFrequency = 44100;

}  // namespace

// A mono clip known only by its length, with no sample data: 0.5 seconds counts as 22050 samples.
// `_samples` is computed from `_length`, so `_length` must be declared ahead of it in the class.
AudioClip::AudioClip(std::string name, float length)
    : _length(length < 0 ? 0 : length),
      _samples(static_cast<int32_t>(std::lround(_length * kStandInFrequency))),
      _channels(1),
      _frequency(kStandInFrequency) {
    SetName(std::move(name));
}

// Channels and frequency are kept at 1 or more, which lets Fits divide by the channel count.
AudioClip::AudioClip(std::string name, int32_t lengthSamples, int32_t channels, int32_t frequency)
    : _length(frequency > 0 ? static_cast<float>(lengthSamples) / static_cast<float>(frequency) : 0),
      _samples(std::max(lengthSamples, 0)),
      _channels(std::max(channels, 1)),
      _frequency(std::max(frequency, 1)) {
    SetName(std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int32_t lengthSamples, int32_t channels,
                                             int32_t frequency) {
    // Refuses sizes the constructor would otherwise adjust.
    if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) {
        Console::Error("AudioClip.Create(" + name + "): length, channels and frequency must be positive");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), lengthSamples, channels, frequency);
}

// `count` is in floats over all channels, the offset in frames. In a stereo clip of 100 frames, 40
// floats from frame 80 are 20 frames and just fit; 41 are not whole frames and fail. The sign is
// tested first because a negative offset would turn huge when cast to size_t.
bool AudioClip::Fits(size_t count, int32_t offsetSamples, const char* what) const {
    const auto channels = static_cast<size_t>(_channels);
    const bool fits = offsetSamples >= 0 && count % channels == 0 &&
                      static_cast<size_t>(offsetSamples) + count / channels <= static_cast<size_t>(_samples);
    if (!fits) {
        Console::Error(std::string("AudioClip.") + what + "(" + Name() + "): " + std::to_string(count) +
                       " samples from frame " + std::to_string(offsetSamples) + " do not fit the clip");
    }
    return fits;
}

bool AudioClip::SetData(std::span<const float> data, int32_t offsetSamples) {
    if (!Fits(data.size(), offsetSamples, "SetData")) return false;
    const std::lock_guard lock(AudioMixer::Lock());
    // The buffer is made, silent, on the first write; until then an empty `_data` stands for
    // silence, as GetData and Sample read it.
    if (_data.empty()) _data.assign(static_cast<size_t>(_samples) * static_cast<size_t>(_channels), 0.0f);
    std::copy(data.begin(), data.end(), _data.begin() + static_cast<ptrdiff_t>(offsetSamples) * _channels);
    return true;
}

bool AudioClip::GetData(std::span<float> data, int32_t offsetSamples) const {
    if (!Fits(data.size(), offsetSamples, "GetData")) return false;
    if (_data.empty()) {
        std::fill(data.begin(), data.end(), 0.0f);
    } else {
        const auto from = _data.begin() + static_cast<ptrdiff_t>(offsetSamples) * _channels;
        std::copy(from, from + static_cast<ptrdiff_t>(data.size()), data.begin());
    }
    return true;
}

float AudioClip::Sample(int64_t frame, int32_t channel) const {
    // Out-of-range frames and channels read 0, which AccumulateHistory counts on when its window
    // starts before the clip.
    if (_data.empty() || frame < 0 || frame >= _samples || channel < 0 || channel >= _channels) return 0;
    return _data[static_cast<size_t>(frame) * static_cast<size_t>(_channels) + static_cast<size_t>(channel)];
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Only the clip changes: the position and the playing flag stay as they are.
    const std::lock_guard lock(AudioMixer::Lock());
    _clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    const std::lock_guard lock(AudioMixer::Lock());
    _loop = loop;
}

void AudioSource::SetVolume(float volume) {
    const std::lock_guard lock(AudioMixer::Lock());
    _volume = std::clamp(volume, 0.0f, 1.0f);
}

// Starts from the beginning even when already playing. Without a clip the source does not count as
// playing.
void AudioSource::Play() {
    const std::lock_guard lock(AudioMixer::Lock());
    _isPlaying = _clip != nullptr;
    _time = 0;
    _mixFrame = 0;
}

void AudioSource::Stop() {
    const std::lock_guard lock(AudioMixer::Lock());
    // The position is left alone here; the next Play rewinds it.
    _isPlaying = false;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip) {
    // A one-shot is only counted, and leaves the source's own clip, position and playing flag
    // untouched.
    if (clip && IsActiveAndEnabled()) ++_oneShots;
}

void AudioSource::SetTime(float seconds) {
    // Without a clip the length is 0, so the position is forced to 0.
    const float length = _clip ? _clip->Length() : 0;
    _time = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(length));
}

int32_t AudioSource::TimeSamples() const {
    // Rounded down to the frame being played: 1.5 seconds at 44100 is frame 66150.
    return _clip ? static_cast<int32_t>(std::floor(_time * _clip->Frequency())) : 0;
}

void AudioSource::Advance(double seconds) {
    if (!_isPlaying || !_clip) return;
    const double length = _clip->Length();
    _time += seconds;
    if (_time < length) return;
    // The remainder handles steps longer than the clip: with a length of 2, a time of 5 wraps to
    // 1. A clip of zero length takes the other branch even when looping, since fmod by 0 gives
    // NaN.
    if (_loop && length > 0) {
        _time = std::fmod(_time, length);
    } else {
        _isPlaying = false;
        _time = 0;
    }
}

// Adds the frames just before the current position, oldest first, scaled by volume. With the
// position at frame 10 and room for 4, it reads frames 6 to 9; at frame 2 it reads -2 to 1, the
// first two as silence. It adds rather than assigns so that several sources can be summed.
void AudioSource::AccumulateHistory(std::span<float> out, int32_t channel) const {
    if (!IsPlaying() || _volume == 0) return;
    const int64_t end = TimeSamples();
    const auto count = static_cast<int64_t>(out.size());
    for (int64_t i = 0; i < count; ++i)
        out[static_cast<size_t>(i)] += _clip->Sample(end - count + i, channel) * _volume;
}

void AudioSource::GetSpectrumData(std::span<float> bins, int32_t channel, FFTWindow window) const {
    const AudioSource* self = this;
    SpectrumOf({&self, 1}, bins, channel, window, "AudioSource.GetSpectrumData");
}

void AudioSource::SpectrumOf(std::span<const AudioSource* const> sources, std::span<float> bins, int32_t channel,
                             FFTWindow window, const char* who) {
    // On a bad count `bins` is left as it was.
    if (!SpectrumAnalyser::IsValidBinCount(bins.size())) {
        Console::Error(std::string(who) + ": the spectrum needs a power-of-two number of bins from 64 to 8192, not " +
                       std::to_string(bins.size()));
        return;
    }
    SpectrumAnalyser& analyser = AudioMixer::Instance().Analyser();
    std::span<float> samples = analyser.Samples(bins.size());
    // The sources add into this buffer, so it must start from zero or old contents would mix in.
    std::fill(samples.begin(), samples.end(), 0.0f);
    for (const AudioSource* source : sources) source->AccumulateHistory(samples, channel);
    analyser.Transform(bins, window);
}

void AudioSource::OnEnable() {
    _mixer = &AudioMixer::Instance();
    _mixer->Add(this);
}

void AudioSource::OnDisable() {
    // Leaves through the mixer remembered by OnEnable; a source that was not enabled has none and
    // skips this.
    if (_mixer) _mixer->Remove(this);
    _mixer = nullptr;
    const std::lock_guard lock(AudioMixer::Lock());
    _isPlaying = false;
}

void AudioListener::GetSpectrumData(std::span<float> bins, int32_t channel, FFTWindow window) {
    // Covers each source in the mixer's list, so the result is the spectrum of their sum.
    const std::vector<AudioSource*>& sources = AudioMixer::Instance().Sources();
    AudioSource::SpectrumOf({sources.data(), sources.size()}, bins, channel, window, "AudioListener.GetSpectrumData");
}

void AudioFilter::OnEnable() {
    _mixer = &AudioMixer::Instance();
    _mixer->Add(this);
}

void AudioFilter::OnDisable() {
    // Once this returns the audio thread is out of OnAudioFilterRead and will not call it again.
    if (_mixer) _mixer->Remove(this);
    _mixer = nullptr;
}

void RegisterAudioTypes(reflect::Registry& registry) {
    registry.Enum<FFTWindow>("engine.FFTWindow")
        .Value("Rectangular", FFTWindow::Rectangular)
        .Value("Triangle", FFTWindow::Triangle)
        .Value("Hamming", FFTWindow::Hamming)
        .Value("Hanning", FFTWindow::Hanning)
        .Value("Blackman", FFTWindow::Blackman)
        .Value("BlackmanHarris", FFTWindow::BlackmanHarris);
    registry.Class<AudioClip, Object>("engine.AudioClip")
        .Property("length", &AudioClip::Length)
        .Property("samples", &AudioClip::Samples)
        .Property("channels", &AudioClip::Channels)
        .Property("frequency", &AudioClip::Frequency);
    // Loop and volume are written through their setters, so a value set by reflection is locked
    // and clamped like any other. `isPlaying` has no setter and can change only through Play, Stop
    // and the source itself.
    registry.Class<AudioSource, Component>("engine.AudioSource")
        .Property("loop", &AudioSource::Loop, &AudioSource::SetLoop)
        .Serialized()
        .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Serialized()
        .Property("isPlaying", &AudioSource::IsPlaying)
        .Property("time", &AudioSource::Time, &AudioSource::SetTime)
        .Serialized(false)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
    registry.Class<AudioListener, Component>("engine.AudioListener");
}

}  // namespace engine
