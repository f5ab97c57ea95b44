// An authored tween tree of 1000 behaviours with three steps each (scale, move, rotate): starting it
// with PlayAllTween, then frames of its 3000 running tweens beside a hand-written loop computing the
// same eased values and writing the same transforms, in the same engine frame. The heap allocations
// made per frame are counted (the target is none).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/FrameRun.h"
#include "bench/SummaryReporter.h"
#include "effects/Scene/TweenBehaviour.h"
#include "effects/Scene/TweenGenerate.h"
#include "engine/anim/Ease.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

using engine::Vector3;

constexpr int kBehaviours = 1000;
constexpr float kFrame = 1.0f / 60;
constexpr float kDuration = 1.5f;
constexpr engine::Ease kEase = engine::Ease::OutQuad;

struct Step {
    TweenFunc func;
    Vector3 from;
    Vector3 to;
};
const Step kSteps[] = {
    {TweenFunc::DoScale, {1, 1, 1}, {2, 2, 2}},
    {TweenFunc::DoMove, {0, 0, 0}, {10, 5, 0}},
    {TweenFunc::DoRotate, {0, 0, 0}, {0, 0, 90}},
};

struct Scene {
    engine::Engine engine;
    TweenGenerate* root = nullptr;
    std::vector<engine::Transform*> transforms;

    // The tree; `authored` gives each object its three steps, looping back and forth for good so
    // every frame measured has all of them running.
    explicit Scene(bool authored) {
        engine::GameObject* top = engine::GameObject::Create("Panel");
        root = top->AddComponent<TweenGenerate>();
        for (int i = 0; i < kBehaviours; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Item");
            go->GetTransform()->SetParent(top->GetTransform(), false);
            transforms.push_back(go->GetTransform());
            if (!authored) continue;
            auto* behaviour = go->AddComponent<TweenBehaviour>();
            for (const Step& s : kSteps) {
                TweenNode& node = behaviour->TweenNodes.emplace_back();
                node.TweenFunc = s.func;
                node.InitArgs.Vec3 = s.from;
                node.Args.Vec3 = s.to;
                node.Time = kDuration;
                node.EaseType = kEase;
                node.LoopTimes = -1;
                node.LoopType = engine::LoopType::Yoyo;
            }
        }
        engine.Step(kFrame);
    }
};

void BM_PlayAllTween(benchmark::State& state) {
    Scene scene(true);
    for (auto _ : state) {
        scene.root->PlayAllTween();
        state.PauseTiming();
        engine::TweenManager::Instance().KillAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}

void BM_TweenTreeFrame(benchmark::State& state) {
    Scene scene(true);
    scene.root->PlayAllTween();
    scene.engine.Step(kFrame);
    vesk::bench::TimeFrames(state, kBehaviours * 3, [&] { scene.engine.Step(kFrame); });
}

// The same work written out: per object, the yoyo loop's progress, the ease, and the three values
// lerped and written.
void BM_HandTweenFrame(benchmark::State& state) {
    Scene scene(false);
    float elapsed = 0;
    const auto frame = [&] {
        elapsed += kFrame;
        const float loops = elapsed / kDuration;
        const float whole = std::floor(loops);
        float progress = loops - whole;
        if (static_cast<int64_t>(whole) % 2 == 1) progress = 1 - progress;
        const float eased = engine::EvaluateEase(kEase, progress);
        for (engine::Transform* t : scene.transforms) {
            t->SetLocalScale(kSteps[0].from + (kSteps[0].to - kSteps[0].from) * eased);
            t->SetLocalPosition(kSteps[1].from + (kSteps[1].to - kSteps[1].from) * eased);
            t->SetLocalEulerAngles(kSteps[2].from + (kSteps[2].to - kSteps[2].from) * eased);
        }
    };
    scene.engine.Step(kFrame);
    frame();
    vesk::bench::TimeFrames(state, kBehaviours * 3, [&] {
        scene.engine.Step(kFrame);
        frame();
    });
}

}  // namespace

BENCHMARK(BM_PlayAllTween)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenTreeFrame)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandTweenFrame)->Repetitions(5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {vesk::bench::RatioLine("one frame of 3000 tree tweens (1000 behaviours, three steps each)", "effects",
                                "BM_TweenTreeFrame", "BM_HandTweenFrame", 3)});
}
