#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Facts.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace engine {

class Component;
class GameObject;
class PrefsStore;
class RoutineScheduler;

// The places in a frame where engine services plug in their per-frame work.
enum class FramePhase { Pump, Tweens, Animation, UIRebuild, Render };

struct EngineOptions {
    std::string persistentDataPath;  // created when missing
    std::string gameFolder;          // packaged assets live in <gameFolder>/StreamingAssets
    Facts facts;                     // platform, screen and device as the runtime reports them
    float fixedDeltaTime = 0.02f;
    // Wall clock (Unix milliseconds) and the local time zone's offset; injectable for tests.
    std::function<int64_t()> wallClockMs;
    int32_t utcOffsetMinutes = 0;
};

// The headless engine: owns the scene, runs one frame per Step, and is the process's
// current engine while it lives. One frame runs, in this order: clocks, queued engine
// messages, I/O pumps, fixed steps, Start of new components, Update, routines, tweens,
// animation, LateUpdate, UI rebuild, render and GUI passes, end-of-frame routines,
// deferred destroys.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine; throws when there is none.
    static Engine& Instance();
    static Engine* Current() { return s_current.load(std::memory_order_acquire); }

    void Step(float dt);
    // Application-quit hooks on every live component, then everything is destroyed.
    void Quit();
    bool QuitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }
    bool HasQuit() const { return _hasQuit; }

    // Frame hooks of engine services; removed by the returned id.
    int32_t AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int32_t id);

    // The engine's one T (web requests, sockets, ...), made as T(engine) on first use. Services
    // go at quit, newest first, after every object, so objects may still use them while they
    // are destroyed. Main thread only.
    template <class T>
    T& Service() {
        for (const ServiceSlot& slot : _services) {
            if (*slot.type == typeid(T)) return *static_cast<T*>(slot.object.get());
        }
        auto service = std::make_shared<T>(*this);
        T& ref = *service;
        _services.push_back({&typeid(T), std::move(service)});
        return ref;
    }

    // From any thread: delivered on the main thread at the start of the next frame.
    void PostMessage(std::string objectName, std::string method, std::string text);

    // Destroys every root object not kept across scenes (the scene change of the engine).
    void ClearScene();
    const std::vector<GameObject*>& Roots() const { return _roots; }

    // Clocks. Inside a fixed step, game time and delta are the fixed clock's: the step's time and
    // the fixed delta, so fixed-step code advances by equal steps whatever the frame's length.
    float Time() const { return static_cast<float>(_inFixedStep ? _fixedTime : _time); }
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledTime() const { return static_cast<float>(_unscaledTime); }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float RealtimeSinceStartup() const { return static_cast<float>(_unscaledTime); }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float dt) { _fixedDeltaTime = dt; }
    int32_t FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }
    int64_t WallClockMs() const;
    int32_t UtcOffsetMinutes() const { return _utcOffsetMinutes; }
    void SetWallClock(std::function<int64_t()> clock) { _wallClockMs = std::move(clock); }
    void SetUtcOffsetMinutes(int32_t minutes) { _utcOffsetMinutes = minutes; }

    Facts& GetFacts() { return _facts; }
    PrefsStore& GetPrefs() { return *_prefs; }
    RoutineScheduler& Routines() { return *_routines; }
    // The engine's shared generator behind Random.
    RandomGenerator& RandomState() { return _random; }

    // Thread that made the engine; the frame runs there.
    bool IsMainThread() const;

    // Runs one hook of a component; an exception is written to the console and the caller goes on.
    template <class F>
    void SafeCall(const Object* where, const char* hook, F&& call) noexcept {
        try {
            call();
        } catch (const std::exception& e) {
            ReportException(where, hook, e.what());
        } catch (...) {
            ReportException(where, hook, "unknown exception");
        }
    }
    static void ReportException(const Object* where, const char* hook, const char* what) noexcept;

private:
    friend class GameObject;
    friend class Component;
    friend class Object;
    friend class Transform;

    struct Message {
        std::string objectName, method, text;
    };
    struct Hook {
        int32_t id;
        FramePhase phase;
        std::function<void()> fn;
    };
    struct ServiceSlot {
        const std::type_info* type;
        std::shared_ptr<void> object;
    };

    void RegisterRoot(GameObject* go);
    void UnregisterRoot(GameObject* go);
    void MoveRoot(GameObject* go, int32_t index);
    void AdoptObject(std::unique_ptr<GameObject> go);
    void ReleaseObject(GameObject* go);
    void RegisterBehaviour(Component* c);
    void UnregisterBehaviour(Component* c);
    void QueueDestroy(Object* object);
    void DestroyObjectNow(Object* object);

    void DeliverMessages();
    void RunHooks(FramePhase phase);
    void RunFixedSteps();
    void RunStarts();
    template <class F>
    void ForEachBehaviour(int list, F&& call, const char* hook);
    std::vector<Component*> AllComponentsInCreationOrder() const;
    void RunDeferredDestroys();
    void CompactBehaviours();
    void ReleaseServices() noexcept;

    static std::atomic<Engine*> s_current;

    Facts _facts;
    std::unique_ptr<PrefsStore> _prefs;
    std::unique_ptr<RoutineScheduler> _routines;

    // Game objects are owned here, keyed by instance id; the hierarchy only points.
    std::unordered_map<int32_t, std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    // Per hook (FixedUpdate, Update, LateUpdate), the components that override it, in creation
    // order; destroyed ones leave a null until the end of the frame.
    struct HookList {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    HookList _hookLists[3];
    std::vector<Component*> _pendingStart;
    std::vector<Component*>* _starting = nullptr;  // the Start pass's list while it runs
    std::vector<Ref<Object>> _destroyQueue;

    std::mutex _messageMutex;
    std::vector<Message> _messages;
    std::vector<Hook> _hooks;
    int32_t _nextHookId = 1;
    std::vector<ServiceSlot> _services;

    double _time = 0, _unscaledTime = 0, _fixedTime = 0;
    float _deltaTime = 0, _unscaledDeltaTime = 0, _timeScale = 1, _fixedDeltaTime = 0.02f;
    int32_t _frameCount = 0;
    bool _inFixedStep = false;
    bool _quitRequested = false;
    bool _hasQuit = false;
    bool _quitting = false;
    std::function<int64_t()> _wallClockMs;
    int32_t _utcOffsetMinutes = 0;
    std::thread::id _mainThread;
    RandomGenerator _random;
};

// From any thread: the message reaches every component of the named object that handles the method.
void SendMessage(const std::string& objectName, const std::string& method, const std::string& text);

}  // namespace engine
