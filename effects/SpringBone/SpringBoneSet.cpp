/*
 * Drives a group of spring-bone chains as one. Each frame it ends a freeze whose time is up and,
 * while the wind is on, writes one shared force into the live chains. Freezing is timed on real
 * time and wind on game time, so the two clocks must not be mixed. Chains are looked up through
 * their references at each use, so a chain destroyed in between is passed over. Collider rules
 * address chains by their index in the list, which makes its order matter.
 */
#include "effects/SpringBone/SpringBoneSet.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/anim/TweenManager.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// Empty fields are kept: "1,,2" gives three parts and an empty text gives one empty part. The
// parts are views into `text`, so the string behind it must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// A whole number with optional surrounding blanks and sign, as the authoring tools write them.
std::optional<int32_t> ParseInt(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // from_chars takes a leading minus but not a plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "3x"; a number too large for int32 comes back as
    // an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void SpringBoneSet::Start() {
    // A list filled beforehand is kept with its order, since the rules refer to positions in it.
    if (bones.empty()) {
        for (SpringBone* chain : GetGameObject()->GetComponentsInChildren<SpringBone>(true)) bones.emplace_back(chain);
    }
}

void SpringBoneSet::Update() {
    const engine::Engine& engine = engine::Engine::Instance();
    // Freeze(2) called at 10 s ends in the first update at 12 s or later; a time of 0 ends in the
    // next update.
    if (freezed && freezeTime <= engine.RealtimeSinceStartup() - startFreezeTime) {
        freezed = false;
        ExcFreeze(true);
    }
    if (windActive) SimulateWind();
}

void SpringBoneSet::Freeze(float time) {
    // A second call during a freeze restarts the countdown from now instead of adding to it.
    startFreezeTime = engine::Engine::Instance().RealtimeSinceStartup();
    freezeTime = time;
    freezed = true;
    ExcFreeze(false);
}

// Leaves the timer alone: called directly with false, it disables the chains with no end time of
// its own.
void SpringBoneSet::ExcFreeze(bool enable) {
    for (const engine::Ref<SpringBone>& chain : bones) {
        if (SpringBone* c = chain.Get()) c->SetEnabled(enable);
    }
}

void SpringBoneSet::SetSpringBoneWeight(float weight) {
    for (const engine::Ref<SpringBone>& chain : bones) {
        if (SpringBone* c = chain.Get()) c->SetWeight(weight);
    }
}

void SpringBoneSet::SetEnvColliderEmpty() {
    for (const engine::Ref<SpringBone>& chain : bones) {
        if (SpringBone* c = chain.Get()) c->m_EnvColliders.clear();
    }
}

void SpringBoneSet::SetEnvCollider(const std::string& name,
                                   const std::vector<engine::Ref<SpringBoneColliderBase>>& colliders) {
    // Clearing comes before the lookups, so an empty or unknown name serves to take the colliders
    // away.
    SetEnvColliderEmpty();
    if (name.empty()) return;
    size_t index = 0;
    while (index < envObjNames.size() && envObjNames[index] != name) ++index;
    // The two lists are parallel only as far as both go.
    if (index >= envObjNames.size() || index >= bonesToColliders.size()) return;
    const std::string& rule = bonesToColliders[index];
    if (rule.empty()) return;
    // The rule "0,1,2|3,0" gives chain 0 the colliders 1 and 2, and chain 3 the collider 0. Groups
    // naming the same chain add up.
    for (const std::string_view group : Split(rule, '|')) {
        const std::vector<std::string_view> fields = Split(group, ',');
        // A chain without colliders, or the empty group after a trailing "|", is passed over
        // without a warning.
        if (fields.size() < 2) continue;
        std::vector<int32_t> numbers;
        for (const std::string_view field : fields) {
            const std::optional<int32_t> number = ParseInt(field);
            if (!number) break;
            numbers.push_back(*number);
        }
        // Parsing stops at the first bad field, so a shorter list means that the group failed.
        if (numbers.size() != fields.size()) {
            engine::Console::Warning("SpringBoneSet " + GetGameObject()->Name() + ": rule of '" + name +
                                     "' has group '" + std::string(group) + "' that is not a list of numbers; skipped");
            continue;
        }
        if (numbers[0] < 0 || static_cast<size_t>(numbers[0]) >= bones.size()) {
            engine::Console::Warning("SpringBoneSet " + GetGameObject()->Name() + ": rule of '" + name +
                                     "' names chain " + std::to_string(numbers[0]) + " of " +
                                     std::to_string(bones.size()) + "; skipped");
            continue;
        }
        SpringBone* chain = bones[static_cast<size_t>(numbers[0])].Get();
        if (!chain) continue;
        for (size_t i = 1; i < numbers.size(); ++i) {
            const int32_t k = numbers[i];
            if (k < 0 || static_cast<size_t>(k) >= colliders.size() || !colliders[static_cast<size_t>(k)]) continue;
            chain->m_EnvColliders.push_back(colliders[static_cast<size_t>(k)]);
        }
    }
}

void SpringBoneSet::SetWindActive(bool active) {
    windActive = active;
    if (!active) {
        StopWindSimulate();
        return;
    }
    // The first change of direction comes a full windInterval from now; until then the wind blows
    // toward negative x.
    lastWindChangeTime = engine::Engine::Instance().Time();
    windDir = 180;
    // SimulateWind writes only x and z, so this small downward pull lasts until the wind stops.
    curWindForce = {0, -gravity * 0.001f, 0};
}

void SpringBoneSet::StopWindSimulate() {
    curWindForce = engine::Vector3::Zero();
    for (const engine::Ref<SpringBone>& chain : bones) {
        if (SpringBone* c = chain.Get()) c->m_Force = engine::Vector3::Zero();
    }
}

// Linear and not clamped: 15 from 0..10 to 0..1 gives 1.5. from1 and to1 must differ.
float SpringBoneSet::Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

engine::RandomGenerator& SpringBoneSet::WindRandom() {
    // Built on first use, so a randomSeed set after the first draw has no effect.
    if (!wRandom) wRandom.emplace(randomSeed);
    return *wRandom;
}

void SpringBoneSet::SimulateWind() {
    const float t = engine::Engine::Instance().Time();
    if (t >= lastWindChangeTime + windInterval) {
        lastWindChangeTime = t;
        engine::RandomGenerator& random = WindRandom();
        // A higher threshold means rarer changes: at 0.5 a draw must exceed 50. The interval
        // restarts either way.
        if (static_cast<float>(random.Next(0, 100)) > windChangeThreshold * 100) {
            float target = 0;
            if (planeWind) {
                const auto b = static_cast<float>(random.Next(0, 360));
                target = b;
                // The short way round.
                if (std::fabs(b - windDir) > 180) target = windDir < b ? b - 360 : b + 360;
            } else {
                // Only within 30 degrees of the x axis, either way along it.
                const auto b = static_cast<float>(random.Next(0, 180));
                // A draw of 45 gives 15 degrees and a draw of 135 gives 165.
                target = b < 90 ? b / 90 * 30 : (b - 90) / 90 * 30 + 150;
            }
            // An unfinished turn would otherwise go on writing windDir alongside the new one.
            engine::TweenManager::Instance().Kill(this);
            // Targeted at the set, the tween dies with it.
            engine::Tweens::To([this] { return windDir; }, [this](float v) { windDir = v; }, target, 0.5f)
                ->SetTarget(this);
        }
    }
    const float strength = engine::Mathf::PerlinNoise(t, t) * windPower * 0.001f;
    const float radians = windDir * engine::Mathf::Deg2Rad;
    curWindForce.x = strength * std::cos(radians);
    if (planeWind) curWindForce.z = strength * std::sin(radians);
    for (const engine::Ref<SpringBone>& chain : bones) {
        // Replaces the chain's own m_Force; nothing is added to it.
        if (SpringBone* c = chain.Get()) c->m_Force = curWindForce;
    }
}
