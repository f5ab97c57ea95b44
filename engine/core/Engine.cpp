/*
 * Runs the game's frame loop and owns its objects, services and shutdown. Step advances the
 * clocks, delivers posted messages, then runs fixed steps, pending Starts, Update, routines,
 * LateUpdate and the frame hooks in a fixed order, ending with queued destroys and list cleanup.
 * Components sit in one list per hook they override, and their _hookable flag decides whether a
 * pass calls them. Lists that callbacks may change are swapped out, copied, or marked with empty
 * slots and compacted later. Quit tears everything down once, and the destructor goes through it
 * too.
 */
#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace fs = std::filesystem;

// Claimed by the constructor and given up at the end of the destructor, so at most one engine
// holds it.
std::atomic<Engine*> Engine::s_current{nullptr};

namespace {

// Deferred destroys may queue more destroys; a bound keeps a destroy loop from hanging the frame.
constexpr int kMaxDestroyRounds = 16;
// A frame that falls far behind runs this many fixed steps at most and drops the rest.
constexpr int kMaxFixedStepsPerFrame = 8;
// Indices of the per-hook lists, matching the bits of detail::FrameHookBit.
constexpr int kFixedUpdateList = 0, kUpdateList = 1, kLateUpdateList = 2;

// Uses the registered name when there is one, else the demangled C++ type name, or the mangled one
// if that fails. The demangler allocates with malloc, hence std::free as the deleter.
std::string TypeNameOf(const Object* object) {
    if (const reflect::TypeInfo* info = object->GetTypeInfo()) return info->fullName;
    int status = 0;
    const char* mangled = typeid(*object).name();
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

}  // namespace

Engine::Engine(EngineOptions options)
    : _facts(std::move(options.facts)),
      _fixedDeltaTime(options.fixedDeltaTime),
      _wallClockMs(std::move(options.wallClockMs)),
      _utcOffsetMinutes(options.utcOffsetMinutes),
      _mainThread(std::this_thread::get_id()) {
    Engine* expected = nullptr;
    // A second engine throws here, before it touches anything shared. Its destructor does not run
    // after that, so the first engine's pointer stays in place.
    if (!s_current.compare_exchange_strong(expected, this)) {
        throw std::logic_error("only one engine may run at a time");
    }
    if (options.persistentDataPath.empty()) options.persistentDataPath = (fs::current_path() / "persistent").string();
    if (options.gameFolder.empty()) options.gameFolder = fs::current_path().string();
    std::error_code ec;
    fs::create_directories(options.persistentDataPath, ec);
    // Facts given by the caller win; the option folders fill in just the empty ones. This has to
    // come before the prefs store, which is opened on the resulting path.
    if (_facts.persistentDataPath.empty()) _facts.persistentDataPath = options.persistentDataPath;
    if (_facts.dataPath.empty()) _facts.dataPath = options.gameFolder;
    if (_facts.streamingAssetsPath.empty())
        _facts.streamingAssetsPath = (fs::path(options.gameFolder) / "StreamingAssets").string();
    if (_facts.temporaryCachePath.empty())
        _facts.temporaryCachePath = (fs::path(options.persistentDataPath) / "cache").string();
    reflect::RegisterEngineCoreTypes(reflect::Registry::Global());
    _prefs = std::make_unique<PrefsStore>(_facts.persistentDataPath);
    _routines = std::make_unique<RoutineScheduler>(*this);
    _random.Seed(static_cast<int32_t>(WallClockMs()));
}

Engine::~Engine() {
    Quit();
    ReleaseServices();  // any made after the quit
    _routines.reset();
    // Cleared last, so code run by the teardown above can still reach the engine through
    // Instance().
    s_current.store(nullptr, std::memory_order_release);
}

Engine& Engine::Instance() {
    Engine* engine = Current();
    if (!engine) throw std::logic_error("no engine is running");
    return *engine;
}

bool Engine::IsMainThread() const { return std::this_thread::get_id() == _mainThread; }

int64_t Engine::WallClockMs() const {
    if (_wallClockMs) return _wallClockMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Engine::ReportException(const Object* where, const char* hook, const char* what) noexcept {
    try {
        std::string place = where ? where->Name() + " (" + TypeNameOf(where) + ")" : std::string("engine");
        Console::Error("Exception in " + std::string(hook) + " of " + place + ": " + what);
    } catch (...) {
        // Nothing more can be said when even the report fails.
    }
}

// Scaled time drives Update and the fixed steps, while the unscaled pair follows the caller's dt.
// With dt 0.02 and a time scale of 0.5, _deltaTime is 0.01 and _unscaledDeltaTime 0.02. A negative
// dt counts as 0, so neither clock is moved back by it.
void Engine::Step(float dt) {
    if (_hasQuit) return;
    if (dt < 0) dt = 0;
    ++_frameCount;
    _unscaledDeltaTime = dt;
    _unscaledTime += dt;
    _deltaTime = dt * _timeScale;
    _time += _deltaTime;

    DeliverMessages();
    RunHooks(FramePhase::Pump);
    RunFixedSteps();
    RunStarts();
    ForEachBehaviour(
        kUpdateList, [](Component* c) { c->Update(); }, "Update");
    _routines->ResumeFrame();
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Animation);
    ForEachBehaviour(
        kLateUpdateList, [](Component* c) { c->LateUpdate(); }, "LateUpdate");
    RunHooks(FramePhase::UIRebuild);
    RunHooks(FramePhase::Render);
    _routines->ResumeEndOfFrame();
    RunDeferredDestroys();
    // Runs after the destroys, which leave holes, and outside any pass, because it changes the
    // slots that a pass walks by index.
    CompactBehaviours();
}

template <class F>
void Engine::ForEachBehaviour(int list, F&& call, const char* hook) {
    // Components added during the pass wait for the next frame; destroyed ones leave a null slot.
    std::vector<Component*>& items = _hookLists[list].items;
    // The count is taken once and items are reached by index, since a hook that adds a component
    // may reallocate the vector.
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = items[i];
        if (!c || !c->_hookable) continue;
        // Caught per component, so one that throws does not keep the rest of the list from
        // running.
        try {
            call(c);
        } catch (const std::exception& e) {
            ReportException(c, hook, e.what());
        } catch (...) {
            ReportException(c, hook, "unknown exception");
        }
    }
}

// Catches _fixedTime up with _time in whole steps and carries the remainder over. From 0, with a
// step of 0.02 and _time at 0.05, it runs two steps and leaves about 0.01 for later frames. When
// 0.5 behind, it runs eight steps, then sets _fixedTime to _time and gives up the rest. A step of
// zero or less runs nothing, which also prevents an endless loop.
void Engine::RunFixedSteps() {
    int steps = 0;
    while (_fixedTime + _fixedDeltaTime <= _time && _fixedDeltaTime > 0) {
        if (++steps > kMaxFixedStepsPerFrame) {
            _fixedTime = _time;
            break;
        }
        _fixedTime += _fixedDeltaTime;
        _inFixedStep = true;
        ForEachBehaviour(
            kFixedUpdateList, [](Component* c) { c->FixedUpdate(); }, "FixedUpdate");
        _inFixedStep = false;
    }
}

void Engine::RunStarts() {
    if (_pendingStart.empty()) return;
    std::vector<Component*> pending;
    // Components created by a Start land in the emptied member list and wait for the next frame's
    // call. Update passes them over until then, as they are not yet hookable.
    pending.swap(_pendingStart);
    for (size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i];
        if (!c) continue;
        if (!c->_activeAndEnabled) {
            // Not yet enabled: it starts in the first frame it is.
            _pendingStart.push_back(c);
            continue;
        }
        // Both flags are set before the call, so a Start that disables its own component has the
        // last word: RefreshActive clears _hookable and nothing here sets it again.
        c->_started = true;
        c->_hookable = true;
        // Lets UnregisterBehaviour blank entries of this local list when a Start destroys a
        // component still waiting in it.
        _starting = &pending;
        SafeCall(c, "Start", [c] { c->Start(); });
        _starting = nullptr;
    }
}

// Bit n of _frameHooks selects list n. A type overriding Update and LateUpdate has 2 | 4 = 6 and
// goes into lists 1 and 2. The slot remembered for each list makes removal possible without a
// search.
void Engine::RegisterBehaviour(Component* c) {
    for (int list = 0; list < 3; ++list) {
        if (!(c->_frameHooks & (1 << list))) continue;
        c->_hookSlots[list] = static_cast<int32_t>(_hookLists[list].items.size());
        _hookLists[list].items.push_back(c);
    }
    _pendingStart.push_back(c);
}

void Engine::UnregisterBehaviour(Component* c) {
    for (int list = 0; list < 3; ++list) {
        int32_t& slot = c->_hookSlots[list];
        if (slot < 0) continue;
        // Nulled rather than erased: erasing would shift the components behind it, making their
        // stored slots wrong and a running pass skip one.
        _hookLists[list].items[static_cast<size_t>(slot)] = nullptr;
        ++_hookLists[list].holes;
        slot = -1;
    }
    // A started component is not read from the pending lists again, so the search is spared for
    // it.
    if (c->_frameCalls && !c->_started) {
        std::replace(_pendingStart.begin(), _pendingStart.end(), c, static_cast<Component*>(nullptr));
        if (_starting) std::replace(_starting->begin(), _starting->end(), c, static_cast<Component*>(nullptr));
    }
}

// Closes the holes in place and keeps the order. [A, null, C] becomes [A, C], and C's slot goes
// from 2 to 1. The write position cannot overtake the read position, so no entry is lost.
void Engine::CompactBehaviours() {
    for (int list = 0; list < 3; ++list) {
        HookList& hooks = _hookLists[list];
        if (hooks.holes == 0) continue;
        size_t out = 0;
        for (Component* c : hooks.items) {
            if (!c) continue;
            c->_hookSlots[list] = static_cast<int32_t>(out);
            hooks.items[out++] = c;
        }
        hooks.items.resize(out);
        hooks.holes = 0;
    }
    std::erase(_pendingStart, nullptr);
}

// The order comes from comparing instance ids, not from how _objects is walked. Components with
// _frameCalls false are left out. The pointers are raw, so a caller that runs hooks over them must
// guard against destruction, as Quit does with Ref.
std::vector<Component*> Engine::AllComponentsInCreationOrder() const {
    std::vector<Component*> all;
    for (const auto& [id, go] : _objects) {
        for (Component* c : go->AllComponents()) {
            if (c->_frameCalls) all.push_back(c);
        }
    }
    std::sort(all.begin(), all.end(),
              [](const Component* a, const Component* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return all;
}

void Engine::AdoptObject(std::unique_ptr<GameObject> go) {
    // Read before the move, after which go is empty.
    const int32_t id = go->GetInstanceID();
    _objects.emplace(id, std::move(go));
}

// The map holds the owning pointer, so this deletes the game object; go must not be used
// afterwards.
void Engine::ReleaseObject(GameObject* go) { _objects.erase(go->GetInstanceID()); }

void Engine::RegisterRoot(GameObject* go) { _roots.push_back(go); }

void Engine::UnregisterRoot(GameObject* go) { std::erase(_roots, go); }

// The index counts positions after the object has been taken out. Moving A to 5 in [A, B, C]
// clamps to 2 and gives [B, C, A].
void Engine::MoveRoot(GameObject* go, int32_t index) {
    UnregisterRoot(go);
    const int32_t clamped = std::clamp(index, 0, static_cast<int32_t>(_roots.size()));
    _roots.insert(_roots.begin() + clamped, go);
}

// The flag keeps a component or game object from being queued twice. The queue holds Refs, so an
// object destroyed before its turn is skipped.
void Engine::QueueDestroy(Object* object) {
    if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->_destroyQueued) return;
        c->_destroyQueued = true;
    } else if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->_destroyQueued) return;
        go->_destroyQueued = true;
    }
    _destroyQueue.emplace_back(object);
}

void Engine::DestroyObjectNow(Object* object) { object->DestroyNow(); }

void Engine::RunDeferredDestroys() {
    for (int round = 0; round < kMaxDestroyRounds && !_destroyQueue.empty(); ++round) {
        std::vector<Ref<Object>> queue;
        // Destroys queued by teardown code go into the emptied member queue and run in the next
        // round. What is left after the last round waits for the next frame.
        queue.swap(_destroyQueue);
        for (const Ref<Object>& object : queue) {
            if (object) DestroyObjectNow(object.Get());
        }
    }
}

void Engine::ClearScene() {
    // Walks a copy, because destroying a root changes _roots, and uses Refs, because one root's
    // teardown may destroy another.
    for (const Ref<GameObject>& root : std::vector<Ref<GameObject>>(_roots.begin(), _roots.end())) {
        if (root && !root->KeepAcrossScenes()) DestroyObjectNow(root.Get());
    }
}

int32_t Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    const int32_t id = _nextHookId++;
    _hooks.push_back({id, phase, std::move(hook)});
    return id;
}

// Just marks the entry, since a hook may remove itself or another while RunHooks is going through
// the vector. The entry is erased at the end of a RunHooks call.
void Engine::RemoveFrameHook(int32_t id) {
    for (Hook& hook : _hooks) {
        if (hook.id == id) {
            hook.id = 0;
            hook.fn = nullptr;
        }
    }
}

void Engine::RunHooks(FramePhase phase) {
    // Hooks added during this pass lie past the count and wait for the phase's next run.
    const size_t count = _hooks.size();
    for (size_t i = 0; i < count; ++i) {
        if (_hooks[i].phase != phase || !_hooks[i].fn) continue;
        // The hook may add hooks; call a copy so a reallocation cannot pull it from under us.
        std::function<void()> fn = _hooks[i].fn;
        SafeCall(nullptr, "frame hook", fn);
    }
    std::erase_if(_hooks, [](const Hook& h) { return h.id == 0; });
}

// May be called from any thread; the text is handed over at the start of the next Step.
void Engine::PostMessage(std::string objectName, std::string method, std::string text) {
    std::lock_guard lock(_messageMutex);
    _messages.push_back({std::move(objectName), std::move(method), std::move(text)});
}

void Engine::DeliverMessages() {
    std::vector<Message> messages;
    {
        std::lock_guard lock(_messageMutex);
        if (_messages.empty()) return;
        // Swapped out so that receivers run without the lock. One that posts a message does not
        // deadlock, and its message goes out in the next frame.
        messages.swap(_messages);
    }
    for (const Message& m : messages) {
        GameObject* target = GameObject::Find(m.objectName);
        if (!target) {
            Console::Warning("SendMessage " + m.method + ": no object named " + m.objectName);
            continue;
        }
        if (target->SendMessage(m.method, m.text) == 0) {
            Console::Warning("SendMessage " + m.method + " has no receiver on " + m.objectName);
        }
    }
}

// _quitting stops a second entry from a hook that calls Quit, and _hasQuit makes later calls and
// further Steps do nothing. Quit hooks run first, while the scene is whole, and prefs are saved
// after them so that values set there are stored.
void Engine::Quit() {
    if (_hasQuit || _quitting) return;
    _quitting = true;
    for (const Ref<Component>& c : [this] {
             const auto all = AllComponentsInCreationOrder();
             return std::vector<Ref<Component>>(all.begin(), all.end());
         }()) {
        // A component that was not awoken gets no quit call, and one destroyed by an earlier quit
        // hook reads as null.
        if (c && c->_awoken) SafeCall(c.Get(), "OnApplicationQuit", [&c] { c->OnApplicationQuit(); });
    }
    try {
        _prefs->Save();
    } catch (const std::exception& e) {
        Console::Error(std::string("saving prefs failed: ") + e.what());
    }
    for (const Ref<GameObject>& root : std::vector<Ref<GameObject>>(_roots.begin(), _roots.end())) {
        if (root) DestroyObjectNow(root.Get());
    }
    // Then the trees outside the scene (templates' prototypes), the same way.
    std::vector<Ref<GameObject>> outside;
    // Collected first, because destroying an object changes _objects and would break this loop.
    for (const auto& [id, go] : _objects) {
        if (!go->GetTransform()->Parent()) outside.emplace_back(go.get());
    }
    for (const Ref<GameObject>& root : outside) {
        if (root) DestroyObjectNow(root.Get());
    }
    _destroyQueue.clear();
    _objects.clear();
    for (HookList& hooks : _hookLists) hooks = {};
    _pendingStart.clear();
    // Services go after the objects, whose teardown may still use them.
    ReleaseServices();
    _facts.isPlaying = false;
    _hasQuit = true;
}

void Engine::ReleaseServices() noexcept {
    // One at a time from the back: a service's teardown may still look up the older ones.
    while (!_services.empty()) {
        // Taken off the list before it is released, so teardown code that looks at the services
        // does not find the one being destroyed. A service added meanwhile is picked up by the
        // loop.
        std::shared_ptr<void> last = std::move(_services.back().object);
        _services.pop_back();
        last.reset();
    }
}

// Queues the message and returns without waiting, so the caller does not learn whether the object
// exists; DeliverMessages logs a warning if it does not.
void SendMessage(const std::string& objectName, const std::string& method, const std::string& text) {
    Engine* engine = Engine::Current();
    if (!engine) {
        Console::Warning("SendMessage " + method + " to " + objectName + " with no engine running");
        return;
    }
    engine->PostMessage(objectName, method, text);
}

}  // namespace engine
