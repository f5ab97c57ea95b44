#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "effects/SpringBone/SpringBone.h"
#include "effects/SpringBone/SpringBoneColliderBase.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

// Controls every spring-bone chain of a character together: freezes them for a while on real time,
// blends their weight, gives chosen chains scene colliders by a named rule and blows a random wind
// through them on game time.
class SpringBoneSet : public engine::Component {
public:
    // Empty at start: every chain below, inactive ones included.
    std::vector<engine::Ref<SpringBone>> bones;
    bool windActive = false;
    // Wind from any direction in the ground plane; otherwise along x only, within 30 degrees of it.
    bool planeWind = false;
    float windPower = 1;
    float gravity = 0.98f;
    float windInterval = 5;
    float windChangeThreshold = 0.5f;
    int32_t randomSeed = 128;
    // Scene objects by name, and for each (same index) the rule giving chains their colliders:
    // groups "chain,collider,collider..." separated by "|", indices into `bones` and the colliders.
    std::vector<std::string> envObjNames;
    std::vector<std::string> bonesToColliders;

    void Start() override;
    void Update() override;

    // Disables every chain for `time` seconds of real time.
    void Freeze(float time);
    void ExcFreeze(bool enable);
    void SetSpringBoneWeight(float weight);
    // Every chain's scene colliders cleared, then set by the rule of `name`. A group whose numbers
    // do not all parse, or whose chain index is outside `bones`, is skipped with a warning; collider
    // indices outside `colliders` and destroyed chains are skipped.
    void SetEnvCollider(const std::string& name, const std::vector<engine::Ref<SpringBoneColliderBase>>& colliders);
    void SetEnvColliderEmpty();
    void SetWindActive(bool active);
    void StopWindSimulate();
    static float Remap(float value, float from1, float to1, float from2, float to2);

    bool Freezed() const { return freezed; }
    // Degrees.
    float WindDir() const { return windDir; }
    const engine::Vector3& CurWindForce() const { return curWindForce; }

private:
    void SimulateWind();
    engine::RandomGenerator& WindRandom();

    float startFreezeTime = 0;
    float freezeTime = 0;
    bool freezed = false;
    float windDir = 0;
    float lastWindChangeTime = 0;
    engine::Vector3 curWindForce;
    std::optional<engine::RandomGenerator> wRandom;
};
