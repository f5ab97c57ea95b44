#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// Art fonts and their labels, symbol tables and labels, emoji tables, the rich label with its
// markup builder, and the text package's link clicks, as templates and scripts see them.
void RegisterFontScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
