#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/Asset.h"

namespace Qy {

// A data asset of shake clips that the scripts make and fill.
class ShakeRes : public engine::Asset {
public:
    ShakeRes() { SetName("ShakeRes"); }

    std::vector<engine::Ref<engine::AnimationClip>> list;

    engine::AssetKind Kind() const override { return engine::AssetKind::Any; }
    // Kept by the engine's asset store like any asset made in code.
    static std::shared_ptr<ShakeRes> CreateInstance() { return engine::MakeAsset<ShakeRes>(); }
};

}  // namespace Qy
