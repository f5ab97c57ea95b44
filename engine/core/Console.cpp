/*
 * Takes log entries from any thread and hands them to captures, to listeners on the writing thread
 * and to listeners on the main thread. WriteEntry is the common path: under one lock it records to
 * the captures, copies the listener list and queues the entry for the main thread, then it runs
 * callbacks with the lock released. An entry written off the main thread stays queued until
 * DeliverMainThreadEntries runs. All of this shares one ConsoleState.
 */
#include "engine/core/Console.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <memory>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Held by shared_ptr, so a dispatch working on a copied list keeps the callback alive after its
// removal.
template <class F>
struct ListenerOf {
    int32_t id = 0;
    F fn;
    // Cleared on removal so a dispatch that copied the list before the removal skips it.
    std::atomic<bool> alive{true};
};
using Listener = ListenerOf<std::function<void(const ConsoleEntry&)>>;
using MainListener = ListenerOf<Console::MainThreadListener>;

// The mutex guards every field but delivering. Both kinds of listener draw from nextId, so an id
// is not shared between the two lists.
struct ConsoleState {
    std::mutex mutex;
    std::vector<std::shared_ptr<Listener>> listeners;
    std::vector<ConsoleCapture*> captures;
    int32_t nextId = 1;
    std::vector<std::shared_ptr<MainListener>> mainListeners;
    // Entries for the main-thread listeners, oldest first; filled only while there are any.
    std::deque<ConsoleEntry> pending;
    bool delivering = false;  // main thread only
};

// Never destroyed: threads and static destructors may still log while the process exits.
ConsoleState& State() {
    static ConsoleState* state = new ConsoleState;
    return *state;
}

// Set while this thread runs listeners, so an entry a listener writes does not reach them again.
thread_local bool t_dispatching = false;

// Guards do not nest: while the flag is set WriteEntry copies no listeners and makes no second
// guard, so the destructor can simply write false.
struct DispatchGuard {
    DispatchGuard() { t_dispatching = true; }
    ~DispatchGuard() { t_dispatching = false; }
};

// The member pointer picks which of the two lists to extend. The entry is built before the lock is
// taken, and its id is given out under it.
template <class L>
int32_t AddTo(std::vector<std::shared_ptr<L>> ConsoleState::*list, decltype(L::fn) fn) {
    auto entry = std::make_shared<L>();
    entry->fn = std::move(fn);
    ConsoleState& state = State();
    std::lock_guard lock(state.mutex);
    entry->id = state.nextId++;
    (state.*list).push_back(std::move(entry));
    return (state.*list).back()->id;
}

// Under the state's lock; false when no listener has the id.
template <class L>
bool RemoveFrom(std::vector<std::shared_ptr<L>>& list, int32_t id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const std::shared_ptr<L>& l) { return l->id == id; });
    if (it == list.end()) return false;
    (*it)->alive.store(false, std::memory_order_release);
    list.erase(it);
    return true;
}

// False when no engine is running, in which case entries for main-thread listeners stay queued.
bool OnMainThread() {
    const Engine* engine = Engine::Current();
    return engine && engine->IsMainThread();
}

}  // namespace

void Console::WriteEntry(ConsoleEntry entry, bool toMainListeners) {
    std::vector<std::shared_ptr<Listener>> listeners;
    bool deliverNow = false;
    {
        ConsoleState& state = State();
        std::lock_guard lock(state.mutex);
        // Lock order is the console's mutex first, then the capture's own. Code holding a
        // capture's mutex must not log, or it would deadlock.
        for (ConsoleCapture* capture : state.captures) capture->Record(entry);
        // The copy lets a listener add or remove listeners, which takes the same non-recursive
        // mutex, without deadlock or a broken iteration.
        if (!t_dispatching) listeners = state.listeners;
        // Queued under the captures' lock, so the main-thread listeners see the captures' order.
        if (toMainListeners && !state.mainListeners.empty()) {
            state.pending.push_back(entry);
            deliverNow = OnMainThread();
        }
    }
    if (!listeners.empty()) {
        DispatchGuard guard;
        for (const auto& listener : listeners) {
            if (!listener->alive.load(std::memory_order_acquire)) continue;
            try {
                listener->fn(entry);
            } catch (const std::exception& e) {
                // The guard is still in place here, so this report does not come back to the
                // threaded listeners and cannot recurse through them.
                Error(std::string("console listener failed: ") + e.what());
            } catch (...) {
                Error("console listener failed: unknown exception");
            }
        }
    }
    // Must stay outside the locked block, as delivery takes the mutex again, and after the guard's
    // scope, so that what main-thread listeners write can reach the threaded ones.
    if (deliverNow) DeliverMainThreadEntries();
}

void Console::Log(std::string_view message) { Write(LogType::Log, message); }
void Console::Warning(std::string_view message) { Write(LogType::Warning, message); }
void Console::Error(std::string_view message) { Write(LogType::Error, message); }

void Console::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    WriteEntry(ConsoleEntry{type, std::string(message), std::string(stackTrace)}, true);
}

int32_t Console::AddListener(std::function<void(const ConsoleEntry&)> listener) {
    return AddTo(&ConsoleState::listeners, std::move(listener));
}

void Console::RemoveListener(int32_t id) {
    ConsoleState& state = State();
    std::lock_guard lock(state.mutex);
    RemoveFrom(state.listeners, id);
}

int32_t Console::AddMainThreadListener(MainThreadListener listener) {
    return AddTo(&ConsoleState::mainListeners, std::move(listener));
}

void Console::RemoveMainThreadListener(int32_t id) {
    ConsoleState& state = State();
    std::lock_guard lock(state.mutex);
    // Nobody is left to get them, and a later listener must not get what was written before it.
    if (RemoveFrom(state.mainListeners, id) && state.mainListeners.empty()) state.pending.clear();
}

void Console::DeliverMainThreadEntries() {
    ConsoleState& state = State();
    // A listener's own entry waits in the queue for the loop below, after the listener returns.
    if (state.delivering) return;
    state.delivering = true;
    // Clears the flag on any way out of the loop; left set, it would stop every later delivery.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{state.delivering};
    for (;;) {
        ConsoleEntry entry;
        std::vector<std::shared_ptr<MainListener>> listeners;
        {
            std::lock_guard lock(state.mutex);
            if (state.pending.empty()) return;
            entry = std::move(state.pending.front());
            state.pending.pop_front();
            // Read again for each entry, so a listener added or removed while one entry is handled
            // counts from the next entry on.
            listeners = state.mainListeners;
        }
        for (const auto& listener : listeners) {
            if (!listener->alive.load(std::memory_order_acquire)) continue;
            try {
                listener->fn(entry.message, entry.stackTrace, entry.type);
            } catch (const std::exception& e) {
                // Passing false keeps the report out of the pending queue. A listener that throws
                // on every entry would otherwise add a new one each time and this loop would not
                // end.
                WriteEntry({LogType::Error, std::string("console listener failed: ") + e.what(), {}}, false);
            } catch (...) {
                WriteEntry({LogType::Error, "console listener failed: unknown exception", {}}, false);
            }
        }
    }
}

ConsoleCapture::ConsoleCapture() {
    ConsoleState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

// Taking the console's lock waits for a WriteEntry in progress, so no thread is inside Record when
// the entries are freed.
ConsoleCapture::~ConsoleCapture() {
    ConsoleState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
}

// Called with the console's lock held. The capture's own lock is still needed, because the readers
// below take just that one.
void ConsoleCapture::Record(const ConsoleEntry& entry) {
    std::lock_guard lock(_mutex);
    _entries.push_back(entry);
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on logging.
std::vector<ConsoleEntry> ConsoleCapture::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

bool ConsoleCapture::Contains(LogType type, std::string_view substring) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_entries.begin(), _entries.end(), [&](const ConsoleEntry& e) {
        return e.type == type && e.message.find(substring) != std::string::npos;
    });
}

size_t ConsoleCapture::Count(LogType type) const {
    std::lock_guard lock(_mutex);
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [type](const ConsoleEntry& e) { return e.type == type; }));
}

void ConsoleCapture::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

}  // namespace engine
