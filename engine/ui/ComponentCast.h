#pragma once

#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {

// Whether a component's concrete type derives from T. The answer is kept per concrete type, so a
// walk testing many components makes one dynamic_cast per type rather than one per component
// (a failed cast compares type names all the way up). Main thread only.
template <class T>
bool IsA(const Component& c) {
    static std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(c);
    for (const auto& [t, is] : known) {
        if (t == type) return is;
    }
    const bool is = dynamic_cast<const T*>(&c) != nullptr;
    known.emplace_back(type, is);
    return is;
}

// The component as a T, or null. Meant for tests that mostly fail (which type is this one of a
// walk's many components); a plain dynamic_cast is as quick when the type is the exact one.
template <class T>
T* As(Component* c) {
    if (!c || !IsA<std::remove_const_t<T>>(*c)) return nullptr;
    // A component class sits on one path above Component: no cast to search for it.
    if constexpr (std::is_base_of_v<Component, T>) {
        return static_cast<T*>(c);
    } else {
        return dynamic_cast<T*>(c);
    }
}
template <class T>
const T* As(const Component* c) {
    return As<const T>(const_cast<Component*>(c));
}

}  // namespace engine::ui
