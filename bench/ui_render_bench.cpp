// The toolkit's per-change work against hand-written loops doing the same: each case is a pair of
// benchmarks (the toolkit's, the floor) and a line in the summary with its ratio and goal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "bench/SummaryReporter.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "ui/Core/CContainer.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

RectTransform* MakeRect(const std::string& name, engine::Transform* parent, Vector2 size) {
    auto* rect = engine::GameObject::Create(name)->AddComponent<RectTransform>();
    if (parent) rect->SetParent(parent, false);
    rect->SetSizeDelta(size);
    return rect;
}

// ---- Content bounds of a scroll container

constexpr int kChildren = 1000;
constexpr int kColumns = 10;
constexpr Vector2 kCell{60, 40};

// A 600 x 800 container whose content holds the cells in rows, sized from them by a frame.
struct Container {
    engine::testing::Harness h;
    CContainer* container = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> cells;

    Container() {
        RectTransform* canvas = MakeRect("Canvas", nullptr, {100, 100});
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
        RectTransform* view = MakeRect("Scroll", canvas, {600, 800});
        view->GetGameObject()->SetActive(false);
        RectTransform* mask = MakeRect("Mask", view, {600, 800});
        content = MakeRect("Content", mask, {600, 800});
        container = view->GetGameObject()->AddComponent<CContainer>();
        container->SetContent(content);
        container->mask = mask->GetGameObject()->AddComponent<engine::Mask>();
        view->GetGameObject()->SetActive(true);
        for (int i = 0; i < kChildren; ++i) {
            RectTransform* cell = MakeRect("Cell", nullptr, kCell);
            const Vector2 topLeft{static_cast<float>(i % kColumns) * kCell.x,
                                  -static_cast<float>(i / kColumns) * kCell.y};
            container->AddChild(cell, topLeft + Vector2(kCell.x / 2, -kCell.y / 2));
            cells.push_back(cell);
        }
        h.Step();
    }
    void Resize(const Vector2& size) {
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
    }
};

void BM_ContainerBoundsAfterChange(benchmark::State& state) {
    Container world;
    const Vector2 sized{world.content->GetRect().width, world.content->GetRect().height};
    for (auto _ : state) {
        // As a frame leaves it: the content at the size its last bounds gave.
        state.PauseTiming();
        world.Resize(sized);
        state.ResumeTiming();
        world.container->ContentChanged(false);
        benchmark::DoNotOptimize(world.container->GetBounds());
    }
    const engine::Bounds bounds = world.container->GetBounds();
    if (bounds.extents.y * 2 != kChildren / kColumns * kCell.y) state.SkipWithError("the bounds miss the cells");
    state.SetItemsProcessed(state.iterations() * kChildren);
}

// The floor: the content's and every cell's local corners, through the cell's local matrix, into
// one box.
void BM_HandCornerBounds(benchmark::State& state) {
    Container world;
    const Vector2 sized{world.content->GetRect().width, world.content->GetRect().height};
    for (auto _ : state) {
        state.PauseTiming();
        world.Resize(sized);
        state.ResumeTiming();
        constexpr float inf = std::numeric_limits<float>::infinity();
        Vector3 lo(inf, inf, inf), hi(-inf, -inf, -inf);
        const auto take = [&lo, &hi](const Vector3& p) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        };
        for (const Vector3& corner : world.content->GetLocalCorners()) take(corner);
        for (const RectTransform* cell : world.cells) {
            const engine::Matrix4x4 toContent =
                engine::Matrix4x4::TRS(cell->LocalPosition(), cell->LocalRotation(), cell->LocalScale());
            for (const Vector3& corner : cell->GetLocalCorners()) take(toContent.MultiplyPoint3x4(corner));
        }
        engine::Bounds bounds;
        bounds.SetMinMax(lo, hi);
        benchmark::DoNotOptimize(bounds);
    }
    state.SetItemsProcessed(state.iterations() * kChildren);
}

}  // namespace

BENCHMARK(BM_ContainerBoundsAfterChange)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandCornerBounds)->Repetitions(5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    using vesk::bench::SummaryReporter;
    // Medians over the repetitions, both sides from the same run, in microseconds.
    const auto ratio = [](const char* what, const char* toolkit, const char* hand, double goal) {
        return [=](const SummaryReporter& r) {
            const double t = r.Median(toolkit), h = r.Median(hand);
            if (t > 0 && h > 0) {
                std::printf("%s: toolkit %.1f us, hand-written %.1f us (medians), ratio %.2fx (goal <= %.0fx)\n", what,
                            t, h, t / h, goal);
            }
        };
    };
    // One line per case.
    return vesk::bench::RunWithSummaries(argc, argv,
                                         {ratio("content bounds after a change, 1000 children",
                                                "BM_ContainerBoundsAfterChange", "BM_HandCornerBounds", 2)});
}
