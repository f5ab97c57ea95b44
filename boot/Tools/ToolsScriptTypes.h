#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// The scripts' helpers: CmdCodeUtil, CommonUtil, ComponentUtil, AnimationUtil, ClickAudioHelper,
// LoopViewHelper, and VisibleCellHelper for templates only.
void RegisterToolsScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
