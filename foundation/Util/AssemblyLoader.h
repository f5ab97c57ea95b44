#pragma once

#include <string_view>

#include "engine/reflect/TypeInfo.h"

namespace Qy {

// Finds a type by its full dotted name ("Assets.Scripts.VeskGame") among the types the system
// registered, so a component type can be chosen by a name held in data or given by a script.
// Types are registered once per process; the lookup is exact and case-sensitive.
class AssemblyLoader {
public:
    static const engine::reflect::TypeInfo* GetDefType(std::string_view className);
};

}  // namespace Qy
