#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationStream.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;
class Engine;

// Which clock advances a graph.
enum class DirectorUpdateMode : int32_t { GameTime = 1 };

// A job an animation script playable runs: both passes see only the stream and what the job holds.
template <class J>
concept AnimationJob = std::copy_constructible<J> && requires(J job, AnimationStream& stream) {
    job.ProcessRootMotion(stream);
    job.ProcessAnimation(stream);
};

namespace detail {

struct PlayableData {
    virtual ~PlayableData() = default;
    virtual void ProcessRootMotion(AnimationStream& stream) = 0;
    virtual void ProcessAnimation(AnimationStream& stream) = 0;
};

template <AnimationJob Job>
struct ScriptPlayableData final : PlayableData {
    explicit ScriptPlayableData(const Job& job) : job(job) {}
    void ProcessRootMotion(AnimationStream& stream) override { job.ProcessRootMotion(stream); }
    void ProcessAnimation(AnimationStream& stream) override { job.ProcessAnimation(stream); }
    Job job;
};

struct OutputData {
    std::string name;
    Ref<Animator> target;
    std::weak_ptr<PlayableData> source;
};

struct GraphData {
    std::string name;
    DirectorUpdateMode updateMode = DirectorUpdateMode::GameTime;
    bool playing = false;
    std::vector<std::shared_ptr<PlayableData>> playables;
    std::vector<OutputData> outputs;
};

}  // namespace detail

// A graph of playables and the outputs they feed, evaluated in the engine's Animation phase while it
// plays. A value handle: copies name the same graph, and every copy is invalid once it is destroyed.
// Calls on an invalid graph throw std::logic_error.
class PlayableGraph {
public:
    static PlayableGraph Create(std::string name = {});

    bool IsValid() const { return !_data.expired(); }
    const std::string& GetEditorName() const { return Checked().name; }
    void SetTimeUpdateMode(DirectorUpdateMode mode) { Checked().updateMode = mode; }
    DirectorUpdateMode GetTimeUpdateMode() const { return Checked().updateMode; }
    void Play() { Checked().playing = true; }
    bool IsPlaying() const { return Checked().playing; }
    // Destroys the graph with its playables and outputs.
    void Destroy();

private:
    friend class AnimationScriptPlayable;
    friend class AnimationPlayableOutput;
    detail::GraphData& Checked() const;
    std::weak_ptr<detail::GraphData> _data;
};

// A playable holding its own copy of a job, made when the playable is made.
class AnimationScriptPlayable {
public:
    AnimationScriptPlayable() = default;

    template <AnimationJob Job>
    static AnimationScriptPlayable Create(PlayableGraph& graph, const Job& job) {
        auto data = std::make_shared<detail::ScriptPlayableData<Job>>(job);
        graph.Checked().playables.push_back(data);
        AnimationScriptPlayable playable;
        playable._data = data;
        return playable;
    }

    bool IsValid() const { return !_data.expired(); }

private:
    friend class AnimationPlayableOutput;
    std::weak_ptr<detail::PlayableData> _data;
};

// Where a graph's result goes: the stream of one animator, fed by one playable.
class AnimationPlayableOutput {
public:
    static AnimationPlayableOutput Create(PlayableGraph& graph, std::string name, Animator* target);

    bool IsOutputValid() const;
    const std::string& GetName() const { return Checked().name; }
    Animator* GetTarget() const;
    void SetSourcePlayable(const AnimationScriptPlayable& playable);

private:
    detail::OutputData& Checked() const;
    std::weak_ptr<detail::GraphData> _graph;
    size_t _index = 0;
};

// The engine's animation evaluation, run once a frame in the Animation phase: every playing graph, in
// the order made, evaluates each output whose animator is active and enabled and whose playable is
// set: the playable's root-motion pass and then its animation pass run on the animator's stream. Each
// animator's stream is read once a pass, before its first job, so jobs of several graphs on one
// animator share it; after the pass the values set go to the transforms. Nothing is allocated per
// frame. Jobs see only the stream and their own data, so evaluation could move to a worker; here it
// runs on the main thread. A job that throws is reported on the console and the pass goes on.
class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The current engine's system.
    static AnimationSystem& Instance();

    void Evaluate();
    int32_t GraphCount() const { return static_cast<int32_t>(_graphs.size()); }
    detail::StreamBindings& BindingsOf(Animator& animator);

private:
    friend class PlayableGraph;
    std::shared_ptr<detail::GraphData> AddGraph(std::string name);
    void RemoveGraph(const detail::GraphData* graph);

    Engine& _engine;
    int32_t _hook = 0;
    std::vector<std::shared_ptr<detail::GraphData>> _graphs;
    std::unordered_map<int32_t, std::unique_ptr<detail::StreamBindings>> _bindings;  // by animator id
    std::vector<detail::StreamBindings*> _touched;  // streams read this pass, kept for their capacity
    uint64_t _pass = 0;
    uint32_t _nextStreamId = 1;
    bool _evaluating = false;
    bool _graphsRemoved = false;
};

}  // namespace engine
