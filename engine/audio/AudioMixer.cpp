/*
 * Mixes the playing sources into fixed-size blocks on its own thread, paced by the engine's frame
 * time. Tick turns elapsed unscaled time into a count of frames due, and Run sleeps until a whole
 * block is due, then calls RenderLocked, which RenderBlock also uses to render on the caller's
 * thread. The mutex from Lock() guards the source and filter lists, the counters and the buffers,
 * and RenderLocked expects it to be held already.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <span>

#include "engine/audio/Audio.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"

namespace engine {

AudioMixer::AudioMixer(Engine& engine) : _engine(engine) {
    _hook = engine.AddFrameHook(FramePhase::Pump, [this] { Tick(); });
    // Started last because Run reads the configuration and counters at once, so they must already
    // be constructed.
    _thread = std::thread([this] { Run(); });
}

AudioMixer::~AudioMixer() {
    // With the hook gone no further Tick is called. The flag is set under the lock so that the
    // thread cannot miss it between testing its condition and going to sleep, and the join keeps
    // the members alive until Run has returned.
    _engine.RemoveFrameHook(_hook);
    {
        const std::lock_guard lock(Lock());
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

AudioMixer& AudioMixer::Instance() { return Engine::Instance().Service<AudioMixer>(); }

std::mutex& AudioMixer::Lock() {
    // One non-recursive mutex for the process. Filters run while it is held, so OnAudioFilterRead
    // must not call the mixer's locking methods.
    static std::mutex mutex;
    return mutex;
}

AudioConfiguration AudioMixer::Configuration() const {
    const std::lock_guard lock(Lock());
    return _config;
}

bool AudioMixer::SetConfiguration(const AudioConfiguration& configuration) {
    if (configuration.sampleRate <= 0 || configuration.channels <= 0 || configuration.blockFrames <= 0) {
        Console::Error("AudioMixer: the sample rate, channels and block size must be positive");
        return false;
    }
    const std::lock_guard lock(Lock());
    _config = configuration;
    // Output time starts over at the new rate from what has been rendered.
    _dueTime = 0;
    // Reset together, since Run compares the two: a stale rendered count would hold back output
    // until the due count caught up.
    _dueFrames = _renderedFrames = 0;
    return true;
}

int64_t AudioMixer::BlockCount() const {
    const std::lock_guard lock(Lock());
    return _blocks;
}

std::vector<float> AudioMixer::LastMix() const {
    const std::lock_guard lock(Lock());
    return _mix;
}

void AudioMixer::Add(AudioSource* source) {
    const std::lock_guard lock(Lock());
    _sources.push_back(source);
}

void AudioMixer::Remove(AudioSource* source) {
    const std::lock_guard lock(Lock());
    std::erase(_sources, source);
}

void AudioMixer::Add(AudioFilter* filter) {
    const std::lock_guard lock(Lock());
    _filters.push_back({filter->GetGameObject(), filter});
}

void AudioMixer::Remove(AudioFilter* filter) {
    const std::lock_guard lock(Lock());
    std::erase_if(_filters, [filter](const FilterEntry& e) { return e.filter == filter; });
}

void AudioMixer::Tick() {
    const double dt = _engine.UnscaledDeltaTime();
    {
        const std::lock_guard lock(Lock());
        for (AudioSource* source : _sources) source->Advance(dt);
        _dueTime += dt;
        // Floored from the total time, so fractions of a frame carry over. At 48000 Hz and 60
        // frames a second about 800 frames fall due per tick: with blocks of 1024 the first tick
        // renders nothing, the second (1600) one block.
        _dueFrames = static_cast<int64_t>(std::floor(_dueTime * _config.sampleRate));
    }
    _wake.notify_one();
}

void AudioMixer::RenderBlock() {
    const std::lock_guard lock(Lock());
    RenderLocked();
}

void AudioMixer::RenderLocked() {
    const auto frames = static_cast<size_t>(_config.blockFrames);
    const int32_t channels = _config.channels;
    const size_t length = frames * static_cast<size_t>(channels);
    _block.resize(length);
    _mix.assign(length, 0.0f);
    for (AudioSource* source : _sources) {
        if (!source->_isPlaying || !source->_clip) continue;
        const AudioClip& clip = *source->_clip;
        // Nearest earlier clip frame for each output frame; clip channels beyond the output's are dropped
        // and a mono clip feeds every output channel.
        const double step = static_cast<double>(clip.Frequency()) / _config.sampleRate;
        for (size_t f = 0; f < frames; ++f) {
            // Computed from the absolute position, so rounding does not build up across blocks. A
            // 44100 Hz clip at 48000 Hz output has step 0.91875, and output frame 100 reads clip
            // frame 91.
            auto frame = static_cast<int64_t>(
                std::floor(static_cast<double>(source->_mixFrame + static_cast<int64_t>(f)) * step));
            if (source->_loop && clip.Samples() > 0) frame %= clip.Samples();
            for (int32_t c = 0; c < channels; ++c) {
                _block[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                    clip.Sample(frame, std::min(c, clip.Channels() - 1)) * source->_volume;
            }
        }
        source->_mixFrame += static_cast<int64_t>(frames);
        GameObject* object = source->GetGameObject();
        for (const FilterEntry& entry : _filters) {
            if (entry.object != object) continue;
            try {
                // An exception leaving the audio thread's function would end the process, so it is
                // caught here. Whatever the filter had written to the block by then is still
                // mixed.
                entry.filter->OnAudioFilterRead(std::span<float>(_block), channels);
            } catch (const std::exception& e) {
                Engine::ReportException(entry.filter, "OnAudioFilterRead", e.what());
            } catch (...) {
                Engine::ReportException(entry.filter, "OnAudioFilterRead", "unknown exception");
            }
        }
        for (size_t i = 0; i < length; ++i) _mix[i] += _block[i];
    }
    // Blocks rendered through RenderBlock count too, so the audio thread renders that much less
    // for the same due time.
    _renderedFrames += static_cast<int64_t>(frames);
    ++_blocks;
}

void AudioMixer::Run() {
    std::unique_lock lock(Lock());
    while (true) {
        // The wait gives up the lock only while it sleeps; when several blocks are due they are
        // rendered in one hold. Stopping is tested first, so blocks still due are dropped.
        _wake.wait(lock, [this] { return _stopping || _renderedFrames + _config.blockFrames <= _dueFrames; });
        if (_stopping) return;
        RenderLocked();
    }
}

}  // namespace engine
