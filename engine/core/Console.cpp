#include "engine/core/Console.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

namespace engine {
namespace {

struct Listener {
    int32_t id;
    std::function<void(const ConsoleEntry&)> fn;
    // Cleared on removal so a dispatch that copied the list before the removal skips it.
    std::atomic<bool> alive{true};
};

struct ConsoleState {
    std::mutex mutex;
    std::vector<std::shared_ptr<Listener>> listeners;
    std::vector<ConsoleCapture*> captures;
    int32_t nextId = 1;
};

// Never destroyed: threads and static destructors may still log while the process exits.
ConsoleState& State() {
    static ConsoleState* state = new ConsoleState;
    return *state;
}

// Set while this thread runs listeners, so an entry a listener writes does not reach them again.
thread_local bool t_dispatching = false;

struct DispatchGuard {
    DispatchGuard() { t_dispatching = true; }
    ~DispatchGuard() { t_dispatching = false; }
};

}  // namespace

void Console::Log(std::string_view message) { Write(LogType::Log, message); }
void Console::Warning(std::string_view message) { Write(LogType::Warning, message); }
void Console::Error(std::string_view message) { Write(LogType::Error, message); }

void Console::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    ConsoleEntry entry{type, std::string(message), std::string(stackTrace)};
    std::vector<std::shared_ptr<Listener>> listeners;
    {
        ConsoleState& state = State();
        std::lock_guard lock(state.mutex);
        for (ConsoleCapture* capture : state.captures) capture->Record(entry);
        if (!t_dispatching) listeners = state.listeners;
    }
    if (listeners.empty()) return;

    DispatchGuard guard;
    for (const auto& listener : listeners) {
        if (!listener->alive.load(std::memory_order_acquire)) continue;
        try {
            listener->fn(entry);
        } catch (const std::exception& e) {
            Error(std::string("console listener failed: ") + e.what());
        } catch (...) {
            Error("console listener failed: unknown exception");
        }
    }
}

int32_t Console::AddListener(std::function<void(const ConsoleEntry&)> listener) {
    auto entry = std::make_shared<Listener>();
    entry->fn = std::move(listener);
    ConsoleState& state = State();
    std::lock_guard lock(state.mutex);
    entry->id = state.nextId++;
    state.listeners.push_back(std::move(entry));
    return state.listeners.back()->id;
}

void Console::RemoveListener(int32_t id) {
    ConsoleState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = std::find_if(state.listeners.begin(), state.listeners.end(),
                           [id](const std::shared_ptr<Listener>& l) { return l->id == id; });
    if (it == state.listeners.end()) return;
    (*it)->alive.store(false, std::memory_order_release);
    state.listeners.erase(it);
}

ConsoleCapture::ConsoleCapture() {
    ConsoleState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

ConsoleCapture::~ConsoleCapture() {
    ConsoleState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
}

void ConsoleCapture::Record(const ConsoleEntry& entry) {
    std::lock_guard lock(_mutex);
    _entries.push_back(entry);
}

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
