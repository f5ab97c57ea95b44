#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy::Loader {

// What the scripts see of the bundle loader: AssetLoader, MassLoader, ResPool (with its pool), the handles AssetVo
// and ItemVo, the request record LoaderVo, and LoadType, Priority and ResType. The engine's core types must be
// registered first.
void RegisterResourcesScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy::Loader
