#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Console.h"

namespace engine {

// A list of listeners a control calls (a button's click, a slider's value change). Listeners run
// in the order they were added; one that throws is reported on the console and the rest still run.
// Listeners added or removed while the event runs take effect from its next call.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int32_t AddListener(Listener listener) {
        const int32_t id = _nextId++;
        _listeners.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(int32_t id) {
        std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int32_t ListenerCount() const { return static_cast<int32_t>(_listeners.size()); }

    void Invoke(Args... args) const {
        const auto snapshot = _listeners;
        for (const auto& [id, listener] : snapshot) {
            if (!listener) continue;
            try {
                listener(args...);
            } catch (const std::exception& e) {
                Console::Error(std::string("UI event listener failed: ") + e.what());
            } catch (...) {
                Console::Error("UI event listener failed: unknown exception");
            }
        }
    }

private:
    std::vector<std::pair<int32_t, Listener>> _listeners;
    int32_t _nextId = 1;
};

}  // namespace engine
