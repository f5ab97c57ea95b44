#pragma once

#include <utility>

#include "engine/reflect/Registry.h"

namespace Qy {

// A delegate type the scripts name, as `LoopViewHelper.LoopViewItemNameDelegate(fn)`: made from a
// script function, handed to the methods that take that delegate. Those methods take a bare
// function as well.
template <class F>
struct ScriptDelegate {
    ScriptDelegate() = default;
    explicit ScriptDelegate(F f) : fn(std::move(f)) {}
    F fn;
};

template <class F>
void RegisterScriptDelegate(engine::reflect::Registry& registry, const char* fullName) {
    registry.Class<ScriptDelegate<F>>(fullName).template Constructor<F>();
}

}  // namespace Qy
