/*
 * Turns a time into a colour from two separate sorted key lists, one for colour and one for alpha.
 * The setters pass each list through Normalise, which leaves it non-empty, clamped to 0..1 and
 * sorted; Locate relies on all three, because it searches by bisection and indexes without a check
 * for an empty list. Evaluate then looks up both lists on their own and joins the two answers. The
 * registry writes key lists through the same setters, so they keep the same rules.
 */
#include "engine/core/Gradient.h"

#include <algorithm>
#include <utility>

#include "engine/reflect/Registry.h"

namespace engine {

namespace {

// Clamping comes before sorting, so keys at 1.5 and 1.2 both become 1 and keep the order they were
// given in.
template <class Key>
void Normalise(std::vector<Key>& keys, const Key& fallback) {
    if (keys.empty()) keys.push_back(fallback);
    for (Key& key : keys) key.time = Mathf::Clamp01(key.time);
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Where `time` falls among sorted keys: the first key at or after it (clamped to the last), and
// the blend towards it from the one before (0 at or before the first key).
template <class Key>
std::pair<size_t, float> Locate(const std::vector<Key>& keys, float time) {
    // Finds the first key whose time is not below `time`, so among keys sharing one time the
    // earliest is picked.
    const auto next =
        std::lower_bound(keys.begin(), keys.end(), time, [](const Key& key, float t) { return key.time < t; });
    // A blend of 1 means this key alone, which keeps Evaluate from reading the key before index 0.
    if (next == keys.begin()) return {0, 1};
    if (next == keys.end()) return {keys.size() - 1, 1};
    const size_t i = static_cast<size_t>(next - keys.begin());
    // The key before is strictly earlier than `time`, so the divisor is above zero even with
    // duplicate times. Keys at 0.2 and 0.6 with time 0.3 give 0.1 / 0.4 = 0.25.
    return {i, (time - keys[i - 1].time) / (keys[i].time - keys[i - 1].time)};
}

}  // namespace

Gradient::Gradient() : _colorKeys{{Color::White(), 0}, {Color::White(), 1}}, _alphaKeys{{1, 0}, {1, 1}} {}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
    Normalise(keys, GradientColorKey{});
    _colorKeys = std::move(keys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
    Normalise(keys, GradientAlphaKey{});
    _alphaKeys = std::move(keys);
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetColorKeys(std::move(colorKeys));
    SetAlphaKeys(std::move(alphaKeys));
}

Color Gradient::Evaluate(float time) const {
    const auto [ci, cu] = Locate(_colorKeys, time);
    const auto [ai, au] = Locate(_alphaKeys, time);
    Color rgb = _colorKeys[ci].color;
    float alpha = _alphaKeys[ai].alpha;
    // Fixed mode skips this and keeps the located key: with keys at 0 and 1, time 0.3 takes the
    // one at 1.
    if (mode == GradientMode::Blend) {
        if (cu < 1) rgb = Color::Lerp(_colorKeys[ci - 1].color, rgb, cu);
        if (au < 1) alpha = Mathf::LerpUnclamped(_alphaKeys[ai - 1].alpha, alpha, au);
    }
    return {rgb.r, rgb.g, rgb.b, alpha};
}

void RegisterGradientTypes(reflect::Registry& r) {
    r.Enum<GradientMode>("engine.GradientMode").Value("Blend", GradientMode::Blend).Value("Fixed", GradientMode::Fixed);
    r.Class<GradientColorKey>("engine.GradientColorKey")
        .Constructor<>()
        .Constructor<Color, float>()
        .Field("color", &GradientColorKey::color)
        .Field("time", &GradientColorKey::time);
    r.Class<GradientAlphaKey>("engine.GradientAlphaKey")
        .Constructor<>()
        .Constructor<float, float>()
        .Field("alpha", &GradientAlphaKey::alpha)
        .Field("time", &GradientAlphaKey::time);
    r.Class<Gradient>("engine.Gradient")
        .Field("mode", &Gradient::mode)
        .Property("colorKeys", &Gradient::colorKeys, &Gradient::SetColorKeys)
        .Serialized()
        .Property("alphaKeys", &Gradient::alphaKeys, &Gradient::SetAlphaKeys)
        .Serialized()
        .Method("SetKeys", &Gradient::SetKeys)
        .Method("Evaluate", &Gradient::Evaluate);
}

}  // namespace engine
