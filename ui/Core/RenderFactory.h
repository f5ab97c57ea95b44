#pragma once

#include <memory>
#include <typeinfo>

#include "engine/reflect/TypeInfo.h"

// The item render a control makes for a cell: an instance of the configured registered `type`, seen
// as its `Base` (BaseRender, TreeRender); a `Base` itself for no type; null for a type that is no
// `Base` or that scripts cannot construct.
template <class Base>
std::shared_ptr<Base> MakeRenderOf(const engine::reflect::TypeInfo* type) {
    if (!type) return std::make_shared<Base>();
    const engine::reflect::TypeInfo* base = type;
    while (base && base->cppType != typeid(Base)) base = base->base;
    if (!base || !type->create) return nullptr;
    std::shared_ptr<void> made = type->create();
    auto* render = static_cast<Base*>(type->Upcast(made.get(), base));
    if (!render) return nullptr;
    // Shares ownership with what the type made, seen as its Base.
    return std::shared_ptr<Base>(made, render);
}
