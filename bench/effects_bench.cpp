// One frame of effect curve animations beside a hand-written loop doing the same work: 1000 parts,
// each with four channels (position, rotation, scale and a block float), every curve read and every
// transform and block written. Both sides step the same engine frame; the heap allocations made per
// frame are counted (the target is none).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/FrameRun.h"
#include "bench/SummaryReporter.h"
#include "effects/Effect/Base/QYCurveAnimation.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

namespace {

using APPLY_TYPE = QYCurveInfo::APPLY_TYPE;
using engine::Vector3;

// Sets a component-driven animation against a flat loop over cached pointers, on scenes built
// alike. Scene makes the inactive parts with a renderer and a block; the first benchmark gives
// each part a component filled from kChannels, while the second copies the same curves into its
// own Part records and activates the bare objects. Both run one untimed frame before TimeFrames
// takes over, and both step the engine inside the timed work, so its cost is in each figure. main
// then compares the two results by benchmark name.
constexpr int kParts = 1000;
constexpr float kFrame = 1.0f / 60;
constexpr float kDuration = 1.5f;
const char* const kProperty = "_Strength";

// Four keys with slopes, as authored effect curves have.
engine::AnimationCurve Curve(float scale) {
    // Tangents are multiplied by the same scale as the values, so the curve keeps its shape: with
    // 0.5 it passes 0.3 at time 0.3 and ends at 0.5.
    engine::AnimationCurve curve;
    curve.AddKey(engine::Keyframe(0, 0, 0, 2 * scale));
    curve.AddKey(engine::Keyframe(0.3f, 0.6f * scale, scale, scale));
    curve.AddKey(engine::Keyframe(0.7f, 0.9f * scale, 0.5f * scale, 0.5f * scale));
    curve.AddKey(engine::Keyframe(1, scale, 0, 0));
    return curve;
}

struct Channel {
    APPLY_TYPE type;
    float curveScale;
    float valueScale;
};
// The order matters: the hand loop reads curves[0] to curves[3] as position, rotation, scale and
// block float. It takes only curveScale from here and has the 360 written into its own code, so a
// change to valueScale must be made there too.
constexpr Channel kChannels[] = {
    {APPLY_TYPE::POSITION, 1, 1},
    {APPLY_TYPE::ROTATION, 1, 360},
    {APPLY_TYPE::SCALE, 0.5f, 1},
    {APPLY_TYPE::MAT_PROPERTY, 1, 1},
};

struct Scene {
    // Declared first, so the engine exists before the material and the objects are created and is
    // destroyed after the other members.
    engine::Engine engine;
    std::shared_ptr<engine::Material> material = engine::Material::Create("Effects/Additive");
    std::vector<engine::GameObject*> objects;

    Scene() {
        material->SetFloat(kProperty, 1);
        engine::MaterialPropertyBlock authored;
        // The block holds 2 where the material holds 1, and the hand loop multiplies its curve by
        // the block's value: a curve value of 0.9 is written as 1.8.
        authored.SetFloat(kProperty, 2);
        for (int i = 0; i < kParts; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Part");
            go->SetActive(false);
            go->GetTransform()->SetLocalPosition({static_cast<float>(i), 0, 0});
            auto* renderer = go->AddComponent<engine::MeshRenderer>();
            renderer->SetSharedMaterial(material.get());
            renderer->SetPropertyBlock(authored);
            objects.push_back(go);
        }
    }
};

void BM_CurveAnimationFrame(benchmark::State& state) {
    Scene scene;
    for (engine::GameObject* go : scene.objects) {
        auto* part = go->AddComponent<QYCurveAnimation>();
        part->durationTime = kDuration;
        // Looping without self-destruction keeps all the parts animating however many frames the
        // benchmark library asks for.
        part->isLoop = true;
        part->autoDestruct = false;
        for (const Channel& c : kChannels) {
            QYCurveInfo& info = part->m_curveInfos[static_cast<size_t>(part->AddCurveInfo())];
            info.enabled = true;
            info.applyType = c.type;
            // The second flag is off for rotation only, which matches the zero middle angle in the
            // hand loop's Euler call.
            info.applyOption = {true, c.type != APPLY_TYPE::ROTATION, true, false};
            info.aniCurve = Curve(c.curveScale);
            info.valueScale = c.valueScale;
            info.matPropertyName = kProperty;
        }
        // Activated only once the four channels are filled in, so the component never runs half
        // configured.
        go->SetActive(true);
    }
    scene.engine.Step(kFrame);  // starts the parts
    vesk::bench::TimeFrames(state, kParts, [&] { scene.engine.Step(kFrame); });
}

// The same work written out: per part, the normalised looping time, four curve reads, the change
// of each since the last frame added to position, rotation and scale, and the block float copied
// into the renderer.
void BM_HandCurveLoop(benchmark::State& state) {
    Scene scene;
    struct Part {
        engine::Transform* transform;
        engine::Renderer* renderer;
        engine::MaterialPropertyBlock block;
        engine::AnimationCurve curves[4];
        Vector3 scale;
        float strength;
        float before[4];
        float start;
    };
    const int32_t id = engine::Shader::PropertyToID(kProperty);
    std::vector<Part> parts;
    parts.reserve(kParts);
    for (engine::GameObject* go : scene.objects) {
        go->SetActive(true);
        Part& p = parts.emplace_back();
        p.transform = go->GetTransform();
        p.renderer = go->GetComponent<engine::Renderer>();
        p.renderer->GetPropertyBlock(p.block);
        for (int c = 0; c < 4; ++c) p.curves[c] = Curve(kChannels[c].curveScale);
        // The starting scale is kept because each later change is a share of it, not of the scale
        // already grown.
        p.scale = p.transform->LocalScale();
        p.strength = p.block.GetFloat(id);
        p.before[0] = p.before[1] = 0;
        // The scale factor is the curve plus 1 and the curve starts at 0, so 1 stands for no
        // change yet.
        p.before[2] = 1;
        p.before[3] = 0;
        p.start = scene.engine.Time();
    }
    const auto frame = [&] {
        const float now = scene.engine.Time();
        for (Part& p : parts) {
            // Maps elapsed time to 0 up to but not including 1: after 2 s, fmod leaves 0.5 s of
            // the 1.5 s loop, which gives about 0.33.
            const float s = std::fmod(now - p.start, kDuration) / kDuration;
            const float move = p.curves[0].Evaluate(s);
            // Adding only the difference keeps the part's own position. When the loop wraps, say
            // from 0.99 to 0.03, the difference is -0.96, so the offset does not build up from
            // loop to loop.
            p.transform->SetLocalPosition(p.transform->LocalPosition() + Vector3(move, move, move) -
                                          Vector3(p.before[0], p.before[0], p.before[0]));
            p.before[0] = move;
            const float turn = p.curves[1].Evaluate(s) * 360;
            p.transform->SetLocalRotation(p.transform->LocalRotation() *
                                          engine::Quaternion::Euler(turn - p.before[1], 0, turn - p.before[1]));
            p.before[1] = turn;
            const float grow = p.curves[2].Evaluate(s) + 1;
            // If grow goes from 1.2 to 1.3, a tenth of the starting scale is added; the factor
            // ranges from 1 to 1.5.
            p.transform->SetLocalScale(p.transform->LocalScale() + p.scale * (grow - p.before[2]));
            p.before[2] = grow;
            // The product uses the strength read at setup, so the value written last frame does
            // not feed into this one.
            p.block.SetFloat(id, p.strength * p.curves[3].Evaluate(s));
            p.renderer->SetPropertyBlock(p.block);
        }
    };
    // Time moves on before the curves are read, the same order as in the timed frames, and the
    // first writes to the transforms and blocks stay out of the figure.
    scene.engine.Step(kFrame);
    frame();
    vesk::bench::TimeFrames(state, kParts, [&] {
        scene.engine.Step(kFrame);
        frame();
    });
}

}  // namespace

BENCHMARK(BM_CurveAnimationFrame)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandCurveLoop)->Repetitions(5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // The names must match the benchmark functions exactly, since the results are looked up by
    // them; 2 is the ratio aimed for.
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {vesk::bench::RatioLine("one frame of 1000 curve animations, four channels each", "effects",
                                "BM_CurveAnimationFrame", "BM_HandCurveLoop", 2)});
}
