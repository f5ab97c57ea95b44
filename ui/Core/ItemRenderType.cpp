#include "ui/Core/ItemRenderType.h"

#include <stdexcept>
#include <typeindex>

#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeInfo.h"

namespace reflect = engine::reflect;

namespace {

// BaseRender's own description, reached through the type's bases.
const reflect::TypeInfo* RenderBase(const reflect::TypeInfo* type) {
    while (type && type->cppType != std::type_index(typeid(BaseRender))) type = type->base;
    return type;
}

}  // namespace

namespace ItemRenderType {

std::shared_ptr<BaseRender> Create(const reflect::TypeInfo* type) {
    if (!type) return std::make_shared<BaseRender>();
    const reflect::TypeInfo* base = RenderBase(type);
    if (!base || !type->create) return nullptr;
    std::shared_ptr<void> instance = type->create();
    if (!instance) return nullptr;
    // The render seen through its base: a base need not sit at offset 0.
    auto* render = static_cast<BaseRender*>(type->Upcast(instance.get(), base));
    return std::shared_ptr<BaseRender>(std::move(instance), render);
}

std::string Name(const reflect::TypeInfo* type) { return type ? type->fullName : "BaseRender"; }

const reflect::TypeInfo* Find(const reflect::Registry& registry, const std::optional<std::string>& name) {
    if (!name) return nullptr;
    const reflect::TypeInfo* type = registry.Find(*name);
    if (!type || !RenderBase(type) || !type->create) {
        throw std::invalid_argument("'" + *name + "' is not a render type");
    }
    // BaseRender itself is the default.
    return type->cppType == std::type_index(typeid(BaseRender)) ? nullptr : type;
}

}  // namespace ItemRenderType
