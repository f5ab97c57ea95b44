#pragma once

namespace engine::reflect {
class Registry;
}

namespace Assets::Plugins::Scripts::AppMgr {

// What the scripts see of the update step: the parsed router reply (AppConst.RouterInfo, every
// field and its Instance, read and write; the scripts' global "C_RouterInfo") and its update
// archives (AppConst.ResZipVO).
void RegisterUpdateScriptTypes(engine::reflect::Registry& registry);

}  // namespace Assets::Plugins::Scripts::AppMgr
