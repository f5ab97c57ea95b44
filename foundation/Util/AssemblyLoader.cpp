#include "foundation/Util/AssemblyLoader.h"

#include "engine/reflect/Registry.h"

namespace Qy {

const engine::reflect::TypeInfo* AssemblyLoader::GetDefType(std::string_view className) {
    const engine::reflect::TypeInfo* type = engine::reflect::Registry::Global().Find(className);
    // The registry also answers unique short names; a full name is asked for here.
    return type && type->fullName == className ? type : nullptr;
}

}  // namespace Qy
