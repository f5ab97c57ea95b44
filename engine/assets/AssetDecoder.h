#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

// Makes the asset of `kind` from a bundle entry's bytes; null with `error` set when they are not
// one. The bundle loader and the build tool (which checks sources before packing them) share it.
std::shared_ptr<Asset> DecodeAsset(AssetKind kind, std::string name, std::span<const uint8_t> bytes,
                                   std::string& error);
// The same with a texture's sprite sheet (SpriteSheet.h), which no other kind takes.
std::shared_ptr<Asset> DecodeAsset(AssetKind kind, std::string name, std::span<const uint8_t> bytes,
                                   std::span<const uint8_t> sprites, std::string& error);

}  // namespace engine
