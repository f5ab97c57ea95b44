#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

// The desktop client's persistent host object: named repeating timers, a queue of actions from any
// thread run on the main thread, and delayed actions. One component on an object kept across
// scenes, made again when destroyed. Each frame runs the timer pass, then the main-thread pass.
class TQPCGlobalBehaviour : public engine::Component {
public:
    // A listener's call: (code, message, data JSON).
    using Back = std::function<void(int32_t code, const std::optional<std::string>& msg,
                                    const std::optional<std::string>& data)>;
    using Action = std::function<void()>;

    // Reads its name, interval (default 1 s, at least 0.3 s) and clock (the scaled game clock when
    // it stops on pause, else the real time since start-up) from the registration parameter.
    class TimerItem : public TQSDK::TQParam {
    public:
        TimerItem(const TQSDK::TQParam& param, Back back);
        bool IsAvail() const { return !name.empty(); }

        std::string name;
        float interval = 1;
        bool isStopOnPause = false;
        Back listener;
        TQSDK::TQParam backData;
        int32_t backCount = 0;
        float lastTime = 0;
    };

    // The one component, made on first use and again after it was destroyed. Main thread only.
    static TQPCGlobalBehaviour* Instance();
    // Nothing: calling it creates the host object early.
    void Init() {}

    // A null param or back is ignored, and so is an empty name. A name already registered throws
    // std::invalid_argument and leaves the registered timer in place.
    void AddTimerListener(const TQSDK::TQParam* param, Back back);
    void RemoveTimerListener(const TQSDK::TQParam* param);
    void RemoveTimerListenerAll();

    // Any thread. The action runs on the main thread in the host's next frame pass (in the same pass
    // when queued by an action of it). A null action is not queued.
    static void RunOnMainThread(Action action);
    // Calls back after `seconds` on the scaled game clock, on the one host object.
    void RunDelay(float seconds, Action back);
    static engine::Routine DelayRoutine(float seconds, Action back);

    void Awake() override;
    void Update() override;

    // Drops the queued actions; for tests.
    static void ResetForTests();

private:
    void ProcessTimerCallbacks();
    static void ProcessMainThreadCallbacks();

    static engine::Ref<TQPCGlobalBehaviour> _instance;

    std::unordered_map<std::string, std::shared_ptr<TimerItem>> _timerList;
    // Kept from frame to frame, so an idle frame allocates nothing.
    std::vector<std::shared_ptr<TimerItem>> _timerBackList;

    static std::mutex _mainThreadLock;
    static std::vector<Action> _mainThreadActions;
    static std::vector<Action> _mainThreadActionsClone;
    // Read without the lock each frame.
    static std::atomic<bool> _hasMainThreadActions;
};
