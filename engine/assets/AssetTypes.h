#pragma once

#include "engine/assets/AssetKind.h"

namespace engine::reflect {
class Registry;
struct TypeInfo;
}  // namespace engine::reflect

namespace engine {

// "engine.Asset", "engine.TextAsset", "engine.Texture2D", ... and "engine.AssetBundle"; called
// with the engine's core types at start-up.
void RegisterAssetTypes(reflect::Registry& registry);

// The asset kind a member of that object type holds (Texture for engine.Texture2D, Sprite for
// engine.Sprite); Any for null, engine.Asset, engine.Object and types that are not assets.
AssetKind AssetKindOfType(const reflect::TypeInfo* type);

}  // namespace engine
