#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// What the scripts see of the foundation: the log and its masks, the byte buffer, the file, JSON,
// time and scene-object utilities, the key-value storage and the bit operations. The engine's core
// types must be registered first.
void RegisterFoundationScriptTypes(engine::reflect::Registry& registry);
// The file, JSON and time utilities; RegisterFoundationScriptTypes calls it.
void RegisterFileAndJsonScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
