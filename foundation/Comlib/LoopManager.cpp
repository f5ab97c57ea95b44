#include "foundation/Comlib/LoopManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <boost/stacktrace/frame.hpp>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/StackTrace.h"
#include "engine/core/ThreadPool.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;

namespace {

std::string Demangle(const char* name) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status != 0 || !demangled) return name;
    std::string text(demangled);
    std::free(demangled);
    return text;
}

// Frame callbacks take no arguments; one shared empty list serves them all.
ArgList& NoArgs() {
    static ArgList empty;
    return empty;
}

// The strict test now - resetTime > interval (in float) cannot pass while now <= resetTime + interval in exact
// arithmetic. The double sum is within half an ulp of that, and the margin takes a few ulps more, so an entry is
// looked at no later than its first possible firing; the exact test decides.
double EarliestFiring(float resetTime, float interval) {
    const double sum = static_cast<double>(resetTime) + static_cast<double>(interval);
    if (std::isinf(sum)) return sum;
    return sum - std::abs(sum) * 0x1p-50;
}

bool IsDue(float now, const LoopManager::TimerAction& t) {
    const float elapsed = now - t.resetTime;
    return elapsed > t.interval;
}

}  // namespace

// ---- LoopKey

std::string LoopKey::ToString() const {
    if (IsNull()) return "null";
    if (IsInt()) return std::to_string(Int());
    if (IsText()) return Text();
    std::ostringstream out;
    out << Object();
    return out.str();
}

std::ostream& operator<<(std::ostream& out, const LoopKey& key) {
    if (key.IsText()) return out << '"' << key.Text() << '"';
    return out << key.ToString();
}

// ---- callables

namespace detail {

void ThrowParameterCount(size_t expected, size_t given) {
    throw ArgumentException("Parameter count mismatch: the callable takes " + std::to_string(expected) +
                            " arguments, " + std::to_string(given) + " were given.");
}

void ThrowArgumentType(const std::type_info& from, const std::type_info& to) {
    const std::string fromName = from == typeid(void) ? "null" : Demangle(from.name());
    throw ArgumentException("Object of type '" + fromName + "' cannot be converted to type '" + Demangle(to.name()) +
                            "'.");
}

}  // namespace detail

std::string CallbackName::Text() const {
    if (!_label.empty()) return _label;
    std::string demangled;
    if (_function) {
        demangled = boost::stacktrace::frame(_function).name();
    } else if (_type) {
        // A function object is named by its call operator; a lambda's reads as "<lambda#N>" in its enclosing function.
        demangled = Demangle(_type->name()) + "::operator()";
    }
    auto [type, method] = engine::StackTrace::SplitName(demangled);
    return type + "." + method;
}

// ---- state

Assets::Plugins::Scripts::Comlib::AsynQueue<LoopManager::Action> LoopManager::mainActions;
std::atomic<int32_t> LoopManager::numThread{0};
int32_t LoopManager::ID_KEY = 0;
float LoopManager::now = 0;
LoopManager::FrameTable LoopManager::frameDict;
OrderedTable<LoopKey, std::shared_ptr<LoopManager::TimerAction>> LoopManager::timerDict;
OrderedTable<int32_t, std::shared_ptr<LoopManager::TimeoutAction>> LoopManager::timeoutDict;
OrderedTable<LoopKey, LoopManager::CacheAction> LoopManager::frameCache;
OrderedTable<LoopKey, std::shared_ptr<LoopManager::TimerAction>> LoopManager::timerCache;
OrderedTable<int32_t, std::shared_ptr<LoopManager::TimeoutAction>> LoopManager::timeoutCache;
std::vector<LoopManager::TimerDue> LoopManager::_timerQueue;
std::vector<LoopManager::TimeoutDue> LoopManager::_timeoutQueue;
std::vector<LoopManager::TimerDue> LoopManager::_dueTimers;
std::vector<LoopManager::TimerDue> LoopManager::_notDueTimers;
std::vector<LoopManager::TimeoutDue> LoopManager::_dueTimeouts;
uint32_t LoopManager::_disposeCount = 0;
int32_t LoopManager::_tickDepth = 0;
std::vector<std::unique_ptr<LoopManager::FrameTable>> LoopManager::_retiredFrames;
std::mutex LoopManager::_asyncBacklogLock;
std::deque<LoopManager::Action> LoopManager::_asyncBacklog;
thread_local bool LoopManager::_inAsyncWorker = false;

namespace {

constexpr auto kTimerLater = [](const auto& a, const auto& b) { return a.earliest > b.earliest; };
constexpr auto kTimeoutLater = [](const auto& a, const auto& b) { return a.endTime > b.endTime; };
constexpr auto kTableOrder = [](const auto& a, const auto& b) { return a.seq < b.seq; };

}  // namespace

float LoopManager::FrameTime() {
    // Without an engine the clock stands at the last tick's time.
    engine::Engine* engine = engine::Engine::Current();
    return engine ? engine->Time() : now;
}

int32_t LoopManager::NextKey() {
    const int32_t key = ID_KEY;
    ID_KEY = static_cast<int32_t>(static_cast<uint32_t>(ID_KEY) + 1u);  // wraps as the platform's int does
    return key;
}

// ---- the tick

void LoopManager::Loop() {
    ++_tickDepth;
    struct TickEnd {
        ~TickEnd() {
            if (--_tickDepth == 0) _retiredFrames.clear();
        }
    } tickEnd;

    now = FrameTime();
    const uint32_t generation = _disposeCount;
    // Changes recorded before this tick apply now; those made by the posted actions below wait for the next tick,
    // like every change made during a tick.
    CheckCache();
    if (!RunMainActions(generation)) return;
    if (!RunFrames(generation)) return;
    if (!RunIntervals(generation)) return;
    RunTimeouts(generation);
}

void LoopManager::CheckCache() {
    if (!frameCache.Empty()) {
        for (size_t i = 0; i < frameCache.SlotCount(); ++i) {
            auto& pending = frameCache.SlotAt(i);
            if (!pending.live) continue;
            if (pending.value.isAdd) {
                frameDict.Set(pending.key, std::move(pending.value.action));
            } else {
                frameDict.Remove(pending.key);
            }
        }
        frameCache.Clear();
    }

    if (!timerCache.Empty()) {
        for (size_t i = 0; i < timerCache.SlotCount(); ++i) {
            auto& pending = timerCache.SlotAt(i);
            if (!pending.live) continue;
            std::shared_ptr<TimerAction>* current = timerDict.Find(pending.key);
            if (current) (*current)->live = false;
            if (pending.value->isAdd) {
                pending.value->live = true;
                auto& slot = timerDict.Set(pending.key, pending.value);
                ScheduleTimer(slot.value, slot.seq);
            } else if (current) {
                timerDict.Remove(pending.key);
            }
        }
        timerCache.Clear();
    }

    if (!timeoutCache.Empty()) {
        for (size_t i = 0; i < timeoutCache.SlotCount(); ++i) {
            auto& pending = timeoutCache.SlotAt(i);
            if (!pending.live) continue;
            if (pending.value->isAdd) {
                if (timeoutDict.Contains(pending.key)) continue;
                pending.value->live = true;
                auto& slot = timeoutDict.Set(pending.key, pending.value);
                ScheduleTimeout(slot.value, slot.seq);
            } else if (std::shared_ptr<TimeoutAction>* current = timeoutDict.Find(pending.key)) {
                (*current)->live = false;
                timeoutDict.Remove(pending.key);
            }
        }
        timeoutCache.Clear();
    }

    // Removed records leave entries in the due queues; past a bound they are swept in one pass.
    if (_timerQueue.size() > 2 * timerDict.Count() + 64 || _timeoutQueue.size() > 2 * timeoutDict.Count() + 64) {
        RebuildQueues();
    }
}

bool LoopManager::RunMainActions(uint32_t generation) {
    std::vector<Action>& actions = mainActions.DequeueList();
    for (size_t i = 0; i < actions.size(); ++i) {
        // Taken out of the list, so that a Dispose clearing the list does not destroy the running action.
        Action action = std::move(actions[i]);
        if (action) {
            try {
                action();
            } catch (...) {
                const std::exception_ptr e = std::current_exception();
                GLog::Info(ExceptionMessage(e) + "\n" + InnermostStackTrace(e), false);
            }
        }
        if (generation != _disposeCount) return false;
    }
    return true;
}

bool LoopManager::RunFrames(uint32_t generation) {
    for (size_t i = 0; i < frameDict.SlotCount(); ++i) {
        auto& slot = frameDict.SlotAt(i);
        if (!slot.live || !slot.value) continue;
        // A change recorded by an earlier callback of this walk takes effect at once for the rest of it.
        if (!frameCache.Empty() && frameCache.Contains(slot.key)) continue;
        Invoke(slot.value, NoArgs());
        if (generation != _disposeCount) return false;
    }
    return true;
}

bool LoopManager::RunIntervals(uint32_t generation) {
    while (!_timerQueue.empty() && _timerQueue.front().earliest < now) {
        std::pop_heap(_timerQueue.begin(), _timerQueue.end(), kTimerLater);
        TimerDue item = std::move(_timerQueue.back());
        _timerQueue.pop_back();
        if (!item.action->live) continue;
        (IsDue(now, *item.action) ? _dueTimers : _notDueTimers).push_back(std::move(item));
    }
    // Within a few ulps of their first firing: looked at again next tick.
    for (TimerDue& item : _notDueTimers) {
        _timerQueue.push_back(std::move(item));
        std::push_heap(_timerQueue.begin(), _timerQueue.end(), kTimerLater);
    }
    _notDueTimers.clear();
    if (_dueTimers.empty()) return true;

    // Which entries fire is fixed at the start of the walk: only an entry's own firing changes its resetTime, and a
    // removal recorded during the walk waits for the next tick.
    std::sort(_dueTimers.begin(), _dueTimers.end(), kTableOrder);
    bool goOn = true;
    for (TimerDue& item : _dueTimers) {
        TimerAction& t = *item.action;
        t.resetTime = now;
        ScheduleTimer(item.action, item.seq);
        if (t.action) Invoke(t.action, t.args);
        if (generation != _disposeCount) {
            goOn = false;
            break;
        }
    }
    _dueTimers.clear();
    return goOn;
}

void LoopManager::RunTimeouts(uint32_t generation) {
    while (!_timeoutQueue.empty() && _timeoutQueue.front().endTime <= now) {
        std::pop_heap(_timeoutQueue.begin(), _timeoutQueue.end(), kTimeoutLater);
        TimeoutDue item = std::move(_timeoutQueue.back());
        _timeoutQueue.pop_back();
        if (item.action->live) _dueTimeouts.push_back(std::move(item));
    }
    if (_dueTimeouts.empty()) return;

    // A ClearTimeout made during this walk does not stop a timeout already due in it.
    std::sort(_dueTimeouts.begin(), _dueTimeouts.end(), kTableOrder);
    for (TimeoutDue& item : _dueTimeouts) {
        TimeoutAction& t = *item.action;
        if (t.action) Invoke(t.action, t.args);
        if (generation != _disposeCount) break;
        // Each timeout fires once: the next tick removes it.
        t.isAdd = false;
        timeoutCache.Set(t.key, item.action);
    }
    _dueTimeouts.clear();
}

void LoopManager::Invoke(const LoopDelegate& del, ArgList& args) {
    try {
        del.Invoke(args);
    } catch (...) {
        GLog::Error(del.Name() + "执行出错" + ExceptionText(std::current_exception()), true);
    }
}

void LoopManager::ScheduleTimer(const std::shared_ptr<TimerAction>& action, uint64_t seq) {
    const double earliest = EarliestFiring(action->resetTime, action->interval);
    if (std::isnan(earliest)) return;  // never due
    _timerQueue.push_back(TimerDue{earliest, seq, action});
    std::push_heap(_timerQueue.begin(), _timerQueue.end(), kTimerLater);
}

void LoopManager::ScheduleTimeout(const std::shared_ptr<TimeoutAction>& action, uint64_t seq) {
    if (std::isnan(action->endTime)) return;  // never due
    _timeoutQueue.push_back(TimeoutDue{action->endTime, seq, action});
    std::push_heap(_timeoutQueue.begin(), _timeoutQueue.end(), kTimeoutLater);
}

// Only between walks: every live timeout is then still unfired, the fired ones having been removed just before.
void LoopManager::RebuildQueues() {
    _timerQueue.clear();
    for (size_t i = 0; i < timerDict.SlotCount(); ++i) {
        auto& slot = timerDict.SlotAt(i);
        if (slot.live) ScheduleTimer(slot.value, slot.seq);
    }
    _timeoutQueue.clear();
    for (size_t i = 0; i < timeoutDict.SlotCount(); ++i) {
        auto& slot = timeoutDict.SlotAt(i);
        if (slot.live) ScheduleTimeout(slot.value, slot.seq);
    }
}

// ---- registrations

void LoopManager::RunOnMainThread(Action action) { mainActions.AddQueue(std::move(action)); }

void LoopManager::AddToFrame(const LoopKey& key, Action a, std::string label) {
    if (key.IsNull()) return;
    frameCache.Set(key, CacheAction{LoopDelegate(std::move(a), std::move(label)), true, key});
}

void LoopManager::RemoveFromFrame(const LoopKey& key) {
    if (key.IsNull()) return;
    if (CacheAction* pending = frameCache.Find(key)) {
        pending->isAdd = false;
    } else if (frameDict.Contains(key)) {
        frameCache.Set(key, CacheAction{LoopDelegate(), false, key});
    }
}

LoopKey LoopManager::AddToInterval(const LoopKey& key, LoopDelegate del, float interval, ArgList args) {
    LoopKey fullKey = key.IsNull() ? LoopKey(NextKey()) : key;
    auto t = std::make_shared<TimerAction>();
    t->action = std::move(del);
    t->args = std::move(args);
    t->interval = interval;
    t->resetTime = FrameTime();
    t->key = fullKey;
    t->isAdd = true;
    timerCache.Set(fullKey, std::move(t));
    return fullKey;
}

void LoopManager::RemoveFromInterval(const LoopKey& key) {
    if (key.IsNull()) return;
    if (std::shared_ptr<TimerAction>* pending = timerCache.Find(key)) {
        (*pending)->isAdd = false;
    } else if (timerDict.Contains(key)) {
        auto t = std::make_shared<TimerAction>();
        t->key = key;
        timerCache.Set(key, std::move(t));
    }
}

std::string LoopManager::AddToSecond(const std::optional<std::string>& key, Action a, std::string label) {
    std::string fullKey = (key ? *key : std::to_string(NextKey())) + "_sec";
    AddToInterval(fullKey, LoopDelegate(std::move(a), std::move(label)), 1, {});
    return fullKey;
}

void LoopManager::RemoveFromSecond(const std::string& key) { RemoveFromInterval(key + "_sec"); }

int32_t LoopManager::AddToimeout(LoopDelegate del, float delay, ArgList args) {
    const int32_t key = NextKey();
    auto t = std::make_shared<TimeoutAction>();
    t->action = std::move(del);
    t->args = std::move(args);
    t->endTime = FrameTime() + delay;
    t->key = key;
    t->isAdd = true;
    timeoutCache.Set(key, std::move(t));
    return key;
}

void LoopManager::ClearTimeout(int32_t key) {
    if (std::shared_ptr<TimeoutAction>* pending = timeoutCache.Find(key)) {
        (*pending)->isAdd = false;
        return;
    }
    auto t = std::make_shared<TimeoutAction>();
    t->key = key;
    timeoutCache.Set(key, std::move(t));
}

void LoopManager::Dispose() {
    mainActions.Clear();
    if (_tickDepth > 0 && frameDict.SlotCount() > 0) {
        // The frame walk may be inside one of these callbacks right now.
        _retiredFrames.push_back(std::make_unique<FrameTable>(std::move(frameDict)));
    }
    frameDict.Clear();
    frameCache.Clear();
    timerDict.Clear();
    timerCache.Clear();
    timeoutDict.Clear();
    timeoutCache.Clear();
    _timerQueue.clear();
    _timeoutQueue.clear();
    ++_disposeCount;
}

void LoopManager::DisposeMainActions() { mainActions.Clear(); }

// ---- workers

void LoopManager::RunAsync(Action a) {
    int32_t running = numThread.load(std::memory_order_acquire);
    for (;;) {
        if (running < MAX_THREAD) {
            // Check and increment as one step, so that concurrent callers cannot both take the last slot.
            if (numThread.compare_exchange_weak(running, running + 1, std::memory_order_acq_rel)) break;
            continue;
        }
        if (_inAsyncWorker) {
            // Waiting here could block every slot on itself; the calling worker serves this before it ends.
            std::lock_guard lock(_asyncBacklogLock);
            _asyncBacklog.push_back(std::move(a));
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        running = numThread.load(std::memory_order_acquire);
    }
    engine::ThreadPool::Shared().Post([a = std::move(a)]() mutable { AsyncWorker(std::move(a)); });
}

void LoopManager::AsyncWorker(Action a) {
    _inAsyncWorker = true;
    for (;;) {
        try {
            if (a) a();
        } catch (...) {
            const std::exception_ptr e = std::current_exception();
            GLog::Info(ExceptionMessage(e) + "\n" + InnermostStackTrace(e), false);
        }
        std::lock_guard lock(_asyncBacklogLock);
        if (_asyncBacklog.empty()) {
            numThread.fetch_sub(1, std::memory_order_acq_rel);
            break;
        }
        a = std::move(_asyncBacklog.front());
        _asyncBacklog.pop_front();
    }
    _inAsyncWorker = false;
}

}  // namespace Qy
