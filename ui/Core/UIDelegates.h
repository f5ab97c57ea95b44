#pragma once
// The callback types of every control of the toolkit. Each control keeps at most one callback per
// slot: adding one replaces what was there, removing clears it. `UIEventListener` names them as its
// own (`UIEventListener::PointerDelegate`); controls include this header alone to stay below it.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/ui/EventData.h"

struct UIDelegates {
    using VoidDelegate = std::function<void()>;
    // Whatever the control hands on: the drag data, a kept event, or nil. Held as a script value so
    // a script's table comes back to it as the same table.
    using ObjectDelegate = std::function<void(const engine::reflect::ScriptValue&)>;
    using FloatDelegate = std::function<void(float)>;
    using BoolDelegate = std::function<void(bool)>;
    using IntDelegate = std::function<void(int32_t)>;
    using FloatDelegateBool = std::function<bool(float)>;
    using StringDelegate = std::function<void(const std::string&)>;
    using Vector2Delegate = std::function<void(const engine::Vector2&)>;
    using Vector3Delegate = std::function<void(const engine::Vector3&)>;
    using SceneObjectDelegate = std::function<void(engine::GameObject*)>;
    // Scripts receive the event as a copy (`engine.PointerEventData`).
    using PointerDelegate = std::function<void(const engine::PointerEventData&)>;

    // Calls what a slot holds, if anything, through a copy: a callback may replace or clear its own slot.
    template <class F, class... A>
    static void Invoke(const F& slot, A&&... args) {
        if (!slot) return;
        const F call = slot;
        call(std::forward<A>(args)...);
    }

    // The slot of a control that combines its change callbacks: each Add appends, Clear drops them
    // all. Each call runs through a copy, so a callback may clear the slot while it runs.
    template <class F>
    class Combined {
    public:
        void Add(F callback) {
            if (callback) _calls.push_back(std::move(callback));
        }
        void Clear() { _calls.clear(); }
        bool Empty() const { return _calls.empty(); }
        template <class... A>
        void Invoke(const A&... args) const {
            // By index: one added meanwhile runs too, one cleared meanwhile does not.
            for (size_t i = 0; i < _calls.size(); ++i) {
                const F call = _calls[i];
                call(args...);
            }
        }

    private:
        std::vector<F> _calls;
    };
};
