#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// The item renders, page views and tree node renders that bind script classes, the combo-box
// item record, and the view types; the module authoring components for templates only.
void RegisterRenderScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
