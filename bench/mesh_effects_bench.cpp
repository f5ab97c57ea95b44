// The toolkit's mesh effects and the UI particle fill against hand-written loops doing the same
// work: each case is a pair of benchmarks and a line in the summary with its ratio and goal. The
// thick outline also counts its allocations once its buffers have grown: there should be none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/SummaryReporter.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "ui/Core/CGradient.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/COutline.h"
#include "ui/Core/CParticleGraphic.h"

namespace {

using engine::Color32;
using engine::UIVertex;

// Keep this a multiple of 50. The label is built from kGlyphs / 50 full lines, so 1,020 would
// still give 20 lines and 1,000 glyphs, and the vertex checks would fail.
constexpr int kGlyphs = 1000;
constexpr int kParticles = 1000;

// A label of 1,000 glyphs (20 lines of 50), its mesh built once, and a helper holding its triangle
// stream, as the effects leave it and find it on the next pass.
struct Label {
    engine::testing::Harness h;
    CLabel* label = nullptr;
    engine::UIMesh mesh;
    engine::VertexHelper vh;

    Label() {
        auto* go = engine::GameObject::Create("Label");
        go->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 400});
        label = go->AddComponent<CLabel>();
        std::string text;
        for (int line = 0; line < kGlyphs / 50; ++line) text += std::string(50, 'W') + "\n";
        label->SetText(text);
        label->SetVerticesDirty();
        label->Rebuild();
        mesh = label->GetMesh();
        std::vector<UIVertex> stream;
        // The indexed mesh is expanded to three separate vertices per triangle, so a glyph's 4
        // shared vertices become 6 and the label's 1,000 glyphs become 6,000. The stream has to be
        // copied out before Clear, which empties the helper so that it then holds the stream
        // alone.
        vh.AddUIVertexStream(mesh.vertices, mesh.indices);
        vh.GetUIVertexStream(stream);
        vh.Clear();
        vh.AddUIVertexTriangleStream(stream);
    }
    // Restores the indexed mesh in place of whatever an effect left behind. The outline passes
    // need this because they multiply the vertices, and running on their own output would make
    // each pass larger than the last.
    void Reset() {
        vh.Clear();
        vh.AddUIVertexStream(mesh.vertices, mesh.indices);
    }
};

// ---- Gradients

void BM_GradientPass(benchmark::State& state) {
    Label l;
    auto* gradient = l.label->GetGameObject()->AddComponent<CGradient>();
    // Each pass works on the output of the one before. The check below confirms that the count is
    // still 6 vertices per glyph, so the passes do not grow.
    for (auto _ : state) gradient->ModifyMesh(l.vh);
    if (l.vh.currentVertCount() != kGlyphs * 6) state.SkipWithError("not the label's stream");
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

// The plain loop: the same range scan and recolouring of the stream, written back through the helper.
void BM_HandGradientLoop(benchmark::State& state) {
    Label l;
    std::vector<UIVertex> out;
    const Color32 bottom{0, 0, 0, 255}, top{255, 255, 255, 255};
    for (auto _ : state) {
        // A reference to the helper's own vertices, so they must all be copied to out before
        // vh.Clear() below.
        const std::vector<UIVertex>& in = l.vh.Vertices();
        // Starting from the first vertex requires a stream that is not empty. The label's 20 lines
        // also make high differ from low, which the division below depends on.
        float low = in[0].position.y, high = low;
        for (const UIVertex& v : in) low = std::min(low, v.position.y), high = std::max(high, v.position.y);
        out.clear();
        for (const UIVertex& v : in) {
            UIVertex& o = out.emplace_back(v);
            const float t = (v.position.y - low) / (high - low);
            // t runs from 0 at the lowest vertex, which becomes black, to 1 at the highest, which
            // becomes white. The cast truncates, so t = 0.5 gives 127.5 and stores 127. Alpha is
            // set to 255 whatever the vertex had.
            o.color = {static_cast<uint8_t>(bottom.r + (top.r - bottom.r) * t),
                       static_cast<uint8_t>(bottom.g + (top.g - bottom.g) * t),
                       static_cast<uint8_t>(bottom.b + (top.b - bottom.b) * t), 255};
        }
        l.vh.Clear();
        l.vh.AddUIVertexTriangleStream(out);
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

void BM_GradientMegaPass(benchmark::State& state) {
    Label l;
    auto* mega = l.label->GetGameObject()->AddComponent<CGradientMega>();
    mega->SetUseMode(GradientMode::Mega);
    // The angle and the three colour keys are repeated by hand in the loop below. Change them in
    // both places, or the pair no longer does the same work.
    mega->SetAngle(30);
    engine::Gradient keys;
    keys.SetKeys({{engine::Color::Red(), 0}, {engine::Color::Green(), 0.5f}, {engine::Color::Blue(), 1}}, {{1, 0}});
    mega->SetEffectGradient(keys);
    for (auto _ : state) mega->ModifyMesh(l.vh);
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

// The plain loop: each vertex through the same matrix, blended by hand between the three keys.
void BM_HandGradientMegaLoop(benchmark::State& state) {
    Label l;
    std::vector<UIVertex> out;
    const engine::Rect rect = l.label->GetRectTransform()->GetRect();
    const float theta = 30 * engine::Mathf::Deg2Rad;
    // Built once, since neither the rectangle nor the angle changes between passes.
    const Matrix2x3 m(rect, std::cos(theta), std::sin(theta));
    const engine::Color keys[3] = {engine::Color::Red(), engine::Color::Green(), engine::Color::Blue()};
    for (auto _ : state) {
        out.clear();
        for (const UIVertex& v : l.vh.Vertices()) {
            UIVertex& o = out.emplace_back(v);
            // The y of the transformed position is the place along the gradient. Clamping it to
            // 0..1 also keeps keys[k + 1] below inside the array.
            const float t = engine::Mathf::Clamp01((m * engine::Vector2{v.position.x, v.position.y}).y);
            const int k = t < 0.5f ? 0 : 1;
            // Stretches the chosen half to 0..1. For t = 0.75, k is 1 and (0.75 - 0.5) * 2 = 0.5,
            // halfway from green to blue. For t = 1 the factor is 1, which gives pure blue.
            o.color = engine::ToColor32(engine::Color::Lerp(keys[k], keys[k + 1], (t - 0.5f * k) * 2));
        }
        // Cleared only after the loop has finished reading the helper's vertices. The recoloured
        // copy then replaces them with positions unchanged, so the next pass does the same work.
        l.vh.Clear();
        l.vh.AddUIVertexTriangleStream(out);
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

// ---- Outline

// `Effect` runs on the label's own mesh each time, as a rebuild gives it.
template <class Effect>
void OutlinePass(benchmark::State& state, bool countAllocations) {
    Label l;
    // Effect is the template parameter here, not the particle struct of the same name declared
    // further down.
    auto* outline = l.label->GetGameObject()->AddComponent<Effect>();
    l.Reset();
    outline->ModifyMesh(l.vh);  // the first frame grows the buffers
    // Read after the warm-up pass, so the first growth of the buffers is not counted. Allocations
    // made by Reset inside the timed loop are counted.
    const size_t before = vesk::bench::Allocations();
    for (auto _ : state) {
        l.Reset();
        outline->ModifyMesh(l.vh);
    }
    // Five copies at 6 vertices per glyph make 30, so 30,000 vertices for the whole label.
    if (l.vh.currentVertCount() != kGlyphs * 30) state.SkipWithError("not five copies of the stream");
    if (countAllocations) {
        // main reads this counter by its exact name, so the two strings must stay the same.
        state.counters["allocs/pass"] =
            static_cast<double>(vesk::bench::Allocations() - before) / static_cast<double>(state.iterations());
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

// Only this side records allocations, as the summary reports them for COutline alone. The engine's
// outline serves as the reference for time.
void BM_COutlineOnePass(benchmark::State& state) { OutlinePass<COutline>(state, true); }
void BM_EngineOutline(benchmark::State& state) { OutlinePass<engine::Outline>(state, false); }

// ---- Particles

// 1,000 live particles, a third of them turned, in a particle graphic on a canvas.
struct Effect {
    engine::testing::Harness h;
    CParticleGraphic* graphic = nullptr;
    engine::ParticleSystem* system = nullptr;

    Effect() {
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        auto* go = engine::GameObject::Create("Sparks");
        go->AddComponent<engine::RectTransform>()->SetParent(canvas->GetTransform(), false);
        system = go->AddComponent<engine::ParticleSystem>();
        std::vector<engine::Particle> particles(kParticles);
        for (int i = 0; i < kParticles; ++i) {
            // Forty particles to a row, 10 apart in both directions. Integer division gives the
            // row, so i = 999 lands in column 39 of row 24, at (390, 240).
            particles[i].position = {static_cast<float>(i % 40) * 10, static_cast<float>(i / 40) * 10, 0};
            // Turned particles give the fill some real rotations to work out. The indices 0, 3,
            // ... 999 make 334 of them.
            particles[i].rotation = i % 3 == 0 ? 30.0f : 0.0f;
            particles[i].startSize = 8;
        }
        system->SetParticles(particles);
        graphic = go->AddComponent<CParticleGraphic>();
    }
};

void BM_ParticleFill(benchmark::State& state) {
    Effect e;
    for (auto _ : state) {
        e.graphic->SetVerticesDirty();
        e.graphic->Rebuild();
    }
    // One quad per particle means 4,000 vertices. A smaller mesh would show that particles were
    // skipped and that the time is not comparable.
    if (e.graphic->GetMesh().vertices.size() != kParticles * 4u) state.SkipWithError("not a quad per particle");
    state.SetItemsProcessed(state.iterations() * kParticles);
}

// The plain loop: the same quads from the same particles into a kept helper.
void BM_HandParticleQuads(benchmark::State& state) {
    Effect e;
    std::vector<engine::Particle> particles(kParticles);
    engine::VertexHelper vh;
    for (auto _ : state) {
        vh.Clear();
        // The loop below runs to the returned count, not to the size of the buffer, which is
        // allocated once outside the timed loop.
        const int n = e.system->GetParticles(particles);
        for (int i = 0; i < n; ++i) {
            const engine::Particle& p = particles[static_cast<size_t>(i)];
            // Degrees become radians with the sign flipped, so a positive rotation turns the quad
            // clockwise when y points up. h is half the particle's size, because the corners are
            // measured from its centre.
            const float r = p.rotation * -engine::Mathf::PI / 180, h = p.startSize * 0.5f;
            // Scaling the cosine and sine by h once leaves only additions for the four corners.
            // With rotation 30 and size 8, cx is about 3.46 and sx is -2, so the first corner lies
            // at about (x - 5.46, y - 1.46). With no rotation the corners are simply 4 away on
            // each axis.
            const float cx = std::cos(r) * h, sx = std::sin(r) * h;
            const float x = p.position.x, y = p.position.y;
            UIVertex q[4];
            const engine::Vector2 c[4] = {{x - cx + sx, y - sx - cx},
                                          {x - cx - sx, y - sx + cx},
                                          {x + cx - sx, y + sx + cx},
                                          {x + cx + sx, y + sx - cx}};
            for (int k = 0; k < 4; ++k) {
                q[k].position = {c[k].x, c[k].y, 0};
                q[k].color = p.startColor;
                // Follows the corner order above: k = 0 to 3 gives (0, 0), (0, 1), (1, 1), (1, 0).
                // Reordering the corners without this line would turn or mirror the image.
                q[k].uv0 = {k < 2 ? 0.0f : 1.0f, k == 0 || k == 3 ? 0.0f : 1.0f, 0, 0};
            }
            vh.AddUIVertexQuad(q);
        }
        benchmark::DoNotOptimize(vh.Vertices().data());
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

}  // namespace

// The summary takes medians, so each benchmark is repeated five times. It finds them by function
// name, and a renamed benchmark has to be renamed in main too.
BENCHMARK(BM_GradientPass)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandGradientLoop)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GradientMegaPass)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandGradientMegaLoop)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_COutlineOnePass)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineOutline)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleFill)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandParticleQuads)->Repetitions(5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    const auto ratio = [](const char* what, const char* side, const char* measured, const char* hand, double goal) {
        return vesk::bench::RatioLine(what, side, measured, hand, goal);
    };
    // A summary of its own, because it reports a counter from a single benchmark and not a ratio
    // between two. It captures nothing and reads what it needs from the reporter when it is
    // called.
    const vesk::bench::SummaryReporter::Summary allocations = [](const vesk::bench::SummaryReporter& r) {
        std::printf("COutline allocations per pass after the first frame: %.2f (goal 0)\n",
                    r.MedianCounter("BM_COutlineOnePass", "allocs/pass"));
    };
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {ratio("CGradient over a 1000-glyph label's stream", "toolkit", "BM_GradientPass", "BM_HandGradientLoop", 2),
         ratio("CGradientMega, Mega mode, same stream", "toolkit", "BM_GradientMegaPass", "BM_HandGradientMegaLoop", 2),
         ratio("COutline pxNum 1 beside the engine's outline", "toolkit", "BM_COutlineOnePass", "BM_EngineOutline",
               1.2),
         ratio("particle fill, 1000 particles", "toolkit", "BM_ParticleFill", "BM_HandParticleQuads", 2), allocations});
}
