#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/Core/BaseRender.h"

namespace engine::reflect {
class Registry;
struct TypeInfo;
}  // namespace engine::reflect

// A list's native render type: a registered class deriving from BaseRender, or none for
// BaseRender itself. Scripts name it by its registered name.
namespace ItemRenderType {

// A new render of `type`; null when `type` is not a constructible BaseRender.
std::shared_ptr<BaseRender> Create(const engine::reflect::TypeInfo* type);

// The registered name ("BaseRender" for none), and back: none reads as BaseRender; a name that
// is not a registered BaseRender throws std::invalid_argument.
std::string Name(const engine::reflect::TypeInfo* type);
const engine::reflect::TypeInfo* Find(const engine::reflect::Registry& registry,
                                      const std::optional<std::string>& name);

}  // namespace ItemRenderType
