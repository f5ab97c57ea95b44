#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/FrequencyAnalyser.h"

namespace engine {

class AudioFilter;
class AudioSource;
class Engine;
class GameObject;

// The output the mixer renders: frames a second, channels a frame, frames a block.
struct AudioConfiguration {
    int32_t sampleRate = 48000;
    int32_t channels = 2;
    int32_t blockFrames = 1024;
};

// The running engine's audio: the enabled sources and filters, the play positions and the mixer.
// Each frame (Pump phase) the playing sources' positions move on by the unscaled delta, and the
// audio thread is told how much unscaled time has passed: it renders one block per blockFrames of
// output time, each source's part through the filters on its object, then summed. RenderBlock also
// renders a block at once, from any thread. Made on first use of a source or filter; its thread
// stops when the engine goes.
class AudioMixer {
public:
    explicit AudioMixer(Engine& engine);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    static AudioMixer& Instance();

    AudioConfiguration Configuration() const;
    // False, with a console error and nothing changed, unless every value is positive.
    bool SetConfiguration(const AudioConfiguration& configuration);

    // Renders the next block now; blocks never interleave, whichever threads render them.
    void RenderBlock();
    // Blocks rendered so far, by any thread.
    int64_t BlockCount() const;
    // The last block's mix, interleaved: what the device would play.
    std::vector<float> LastMix() const;

    // Held by whoever changes what a block reads: sources, clips' data, the filter list.
    static std::mutex& Lock();

    // Main thread, by sources and filters as they are enabled and disabled.
    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    void Add(AudioFilter* filter);
    void Remove(AudioFilter* filter);
    // Enabled sources, main thread.
    const std::vector<AudioSource*>& Sources() const { return _sources; }
    SpectrumAnalyser& Analyser() { return _analyser; }

private:
    struct FilterEntry {
        GameObject* object;
        AudioFilter* filter;
    };
    void Tick();
    void RenderLocked();
    void Run();

    Engine& _engine;
    int32_t _hook = 0;
    std::vector<AudioSource*> _sources;
    // Under Lock():
    AudioConfiguration _config;
    std::vector<FilterEntry> _filters;
    std::vector<float> _block, _mix;
    int64_t _blocks = 0;
    int64_t _renderedFrames = 0;
    int64_t _dueFrames = 0;
    double _dueTime = 0;
    bool _stopping = false;
    std::condition_variable _wake;
    SpectrumAnalyser _analyser;
    std::thread _thread;
};

}  // namespace engine
