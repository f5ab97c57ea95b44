#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy::Loader {

// What the scripts see of the remote bundles: GlobalRes (the need test, addresses, the background queue) and its
// manifest entry ResInfoVo. HttpMassLoader stays native.
void RegisterRemoteResScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy::Loader
