#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// A clip of animation, as far as code sees one: its name and its length in seconds.
class AnimationClip : public Asset {
public:
    AnimationClip(std::string name, float length);

    AssetKind Kind() const override { return AssetKind::Any; }
    float Length() const { return _length; }

private:
    float _length;
};

// The state machine an animator runs, as far as code sees it: the clips its states play. It holds
// them, so a controller in use keeps its clips loaded. Made in code (bundles carry none yet).
class RuntimeAnimatorController : public Asset {
public:
    RuntimeAnimatorController(std::string name, std::vector<std::shared_ptr<AnimationClip>> clips);

    AssetKind Kind() const override { return AssetKind::Any; }
    // In the controller's order; a clip that was destroyed reads null, as a missing one does.
    std::vector<AnimationClip*> AnimationClips() const;

protected:
    void ReleaseData() override { _clips.clear(); }

private:
    std::vector<std::shared_ptr<AnimationClip>> _clips;
};

}  // namespace engine
