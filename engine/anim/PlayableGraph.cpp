/*
 * Runs animation jobs on animators' streams once a frame. The system keeps graphs alive and each
 * graph keeps its playables alive, while the handles given out hold only weak references and
 * expire with them. Evaluate walks the graphs and their outputs, lets each source's job work on
 * the bindings of the output's animator, and writes those bindings back only after all graphs have
 * run. A graph destroyed meanwhile leaves an empty slot that is erased after the pass.
 */
#include "engine/anim/PlayableGraph.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace engine {

PlayableGraph PlayableGraph::Create(std::string name) {
    PlayableGraph graph;
    graph._data = AnimationSystem::Instance().AddGraph(std::move(name));
    return graph;
}

detail::GraphData& PlayableGraph::Checked() const {
    const std::shared_ptr<detail::GraphData> data = _data.lock();
    if (!data) throw std::logic_error("the PlayableGraph is invalid (destroyed, or never created)");
    // The system owns the graph; it outlives this call.
    return *data;
}

void PlayableGraph::Destroy() {
    // Throws on a second Destroy, through this handle or a copy, since the first one expired them
    // all.
    const detail::GraphData& data = Checked();
    AnimationSystem::Instance().RemoveGraph(&data);
}

AnimationPlayableOutput AnimationPlayableOutput::Create(PlayableGraph& graph, std::string name, Animator* target) {
    detail::GraphData& data = graph.Checked();
    data.outputs.push_back({std::move(name), Ref<Animator>(target), {}});
    AnimationPlayableOutput output;
    output._graph = graph._data;
    // An index rather than a pointer: a later push_back may move the outputs in memory, but their
    // order stays.
    output._index = data.outputs.size() - 1;
    return output;
}

detail::OutputData& AnimationPlayableOutput::Checked() const {
    const std::shared_ptr<detail::GraphData> graph = _graph.lock();
    if (!graph) throw std::logic_error("the AnimationPlayableOutput is invalid (its graph is destroyed)");
    return graph->outputs[_index];
}

bool AnimationPlayableOutput::IsOutputValid() const { return !_graph.expired(); }

Animator* AnimationPlayableOutput::GetTarget() const { return Checked().target.Get(); }

void AnimationPlayableOutput::SetSourcePlayable(const AnimationScriptPlayable& playable) {
    detail::OutputData& output = Checked();
    const std::shared_ptr<detail::PlayableData> source = playable._data.lock();
    if (!source) throw std::logic_error("SetSourcePlayable: the playable is invalid");
    // Checked has already thrown if the graph is gone, so this lock isn't null.
    const std::shared_ptr<detail::GraphData> graph = _graph.lock();
    if (std::find(graph->playables.begin(), graph->playables.end(), source) == graph->playables.end()) {
        throw std::logic_error("SetSourcePlayable: the playable belongs to another graph");
    }
    // Held weakly: the graph's own playables list keeps the source alive, which is why one from
    // another graph is refused above.
    output.source = source;
}

AnimationSystem::AnimationSystem(Engine& engine) : _engine(engine) {
    _hook = engine.AddFrameHook(FramePhase::Animation, [this] { Evaluate(); });
}

// The hook's callback captures this, so it must be gone before the system is.
AnimationSystem::~AnimationSystem() { _engine.RemoveFrameHook(_hook); }

AnimationSystem& AnimationSystem::Instance() { return Engine::Instance().Service<AnimationSystem>(); }

std::shared_ptr<detail::GraphData> AnimationSystem::AddGraph(std::string name) {
    auto graph = std::make_shared<detail::GraphData>();
    graph->name = std::move(name);
    _graphs.push_back(graph);
    return graph;
}

void AnimationSystem::RemoveGraph(const detail::GraphData* graph) {
    for (std::shared_ptr<detail::GraphData>& slot : _graphs) {
        if (slot.get() != graph) continue;
        // Handles read invalid at once; the slot itself goes after the pass that may be walking it.
        slot.reset();
        _graphsRemoved = true;
    }
    // Outside a pass nothing is walking the vector, so the empty slot goes now; during one,
    // erasing would shift the graphs under Evaluate's index, so the flag leaves it to the end.
    if (!_evaluating) {
        std::erase(_graphs, nullptr);
        _graphsRemoved = false;
    }
}

detail::StreamBindings& AnimationSystem::BindingsOf(Animator& animator) {
    auto& slot = _bindings[animator.GetInstanceID()];
    if (!slot) {
        // Bindings of dead animators are swept only when a new animator turns up, which keeps the
        // map from growing as animators come and go. The entry.second test passes over the empty
        // slot the lookup above has just inserted; without it AnimatorAlive would be called
        // through null.
        std::erase_if(_bindings, [](const auto& entry) { return entry.second && !entry.second->AnimatorAlive(); });
        auto& fresh = _bindings[animator.GetInstanceID()];
        fresh = std::make_unique<detail::StreamBindings>(animator, _nextStreamId++);
        return *fresh;
    }
    return *slot;
}

void AnimationSystem::Evaluate() {
    _evaluating = true;
    ++_pass;
    // Taken up front, so a graph that a job creates is appended beyond it and first runs in the
    // next frame.
    const size_t count = _graphs.size();
    for (size_t g = 0; g < count; ++g) {
        // A copy of the pointer: it keeps the graph alive if its own job destroys it, and stays
        // good if a new graph makes the vector regrow.
        const std::shared_ptr<detail::GraphData> graph = _graphs[g];
        if (!graph || !graph->playing) continue;
        for (const detail::OutputData& output : graph->outputs) {
            Animator* animator = output.target.Get();
            if (!animator || !animator->IsActiveAndEnabled()) continue;
            const std::shared_ptr<detail::PlayableData> source = output.source.lock();
            if (!source) continue;
            detail::StreamBindings& bindings = BindingsOf(*animator);
            AnimationStream stream;
            stream._bindings = &bindings;
            stream._deltaTime = _engine.DeltaTime();
            // If ProcessRootMotion throws, this output's ProcessAnimation is skipped too. A stream
            // already in _touched is still written after the pass.
            _engine.SafeCall(animator, "the animation job", [&] {
                // One read per animator and pass: later jobs on it see what earlier ones set.
                if (bindings.Pass() != _pass) {
                    bindings.SetPass(_pass);
                    bindings.Read();
                    _touched.push_back(&bindings);
                }
                source->ProcessRootMotion(stream);
                source->ProcessAnimation(stream);
            });
        }
    }
    for (detail::StreamBindings* bindings : _touched) bindings->Write();
    _touched.clear();
    _evaluating = false;
    if (_graphsRemoved) {
        std::erase(_graphs, nullptr);
        _graphsRemoved = false;
    }
}

}  // namespace engine
