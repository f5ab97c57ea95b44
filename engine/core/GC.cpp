/*
 * Keeps a collection count and a list of hooks as a service of the current engine, so both start
 * afresh with each engine and every call here needs a live one.
 */
#include "engine/core/GC.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

namespace {

struct GCState {
    explicit GCState(Engine&) {}
    int32_t collections = 0;
    int32_t nextId = 1;
    std::vector<std::pair<int32_t, std::function<void()>>> hooks;
};

GCState& State() { return Engine::Instance().Service<GCState>(); }

}  // namespace

void GC::Collect() {
    GCState& state = State();
    // Counted before the hooks run, so a hook that asks for the count sees this collection
    // included.
    ++state.collections;
    // A copy: a hook may add or remove hooks.
    const auto hooks = state.hooks;
    for (const auto& [id, hook] : hooks) hook();
}

int32_t GC::CollectionCount() { return State().collections; }

int32_t GC::AddCollectHook(std::function<void()> hook) {
    GCState& state = State();
    state.hooks.emplace_back(state.nextId, std::move(hook));
    // Ids only go up, so a removed hook's id is not handed out again.
    return state.nextId++;
}

void GC::RemoveCollectHook(int32_t id) {
    auto& hooks = State().hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const auto& entry) { return entry.first == id; }),
                hooks.end());
}

}  // namespace engine
