/*
 * Works out what a particle starts with: its parameters at its depth along the chain, and a
 * virtual end particle's place in its leaf's frame.
 */
#include "effects/SpringBone/SpringBoneMath.h"

namespace SpringBoneMath {

Parameters AtDepth(const Parameters& authored, const engine::AnimationCurve* const curves[6], float boneLength,
                   float totalLength) {
    float values[6] = {authored.damping, authored.elasticity, authored.stiffness,
                       authored.inert,   authored.friction,   authored.radius};
    if (totalLength > 0) {
        // Runs from 0 at the root to 1 at the farthest particle.
        const float depth = boneLength / totalLength;
        for (int i = 0; i < 6; ++i) {
            if (curves[i] && curves[i]->Length() > 0) values[i] *= curves[i]->Evaluate(depth);
        }
    }
    for (int i = 0; i < 5; ++i) values[i] = engine::Mathf::Clamp01(values[i]);
    return {values[0], values[1], values[2], values[3], values[4], std::max(values[5], 0.0f)};
}

engine::Vector3 EndOffset(const engine::Transform& leaf, float endLength, const engine::Vector3& endOffset,
                          const engine::Transform& component) {
    if (endLength > 0) {
        const engine::Transform* above = leaf.Parent();
        if (!above) return {endLength, 0, 0};
        // Mirrors the bone above through the leaf: heights 2 and 3 give 4. An endLength of 1 thus
        // repeats the last bone's length, 0.5 half of it.
        return leaf.InverseTransformPoint(leaf.Position() * 2 - above->Position()) * endLength;
    }
    return leaf.InverseTransformPoint(component.TransformDirection(endOffset) + leaf.Position());
}

}  // namespace SpringBoneMath
