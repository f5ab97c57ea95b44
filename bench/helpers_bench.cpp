// VisibleCellHelper's scroll handler over 1,000 cells beside a plain loop that reads the same cells'
// world corners and tests the same overlap: the cells move with the content, so neither side can
// keep their rects. Both run on one world in one program, and the summary gives the ratio (goal 2x).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/SummaryReporter.h"
#include "boot/Tools/VisibleCellHelper.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {

using engine::RectTransform;
using engine::Vector2;

constexpr int32_t kCells = 1000;

RectTransform* MakeRect(const std::string& name, engine::Transform* parent, Vector2 size) {
    auto* rect = engine::GameObject::Create(name)->AddComponent<RectTransform>();
    if (parent) rect->SetParent(parent, false);
    rect->SetSizeDelta(size);
    return rect;
}

// A 300 x 800 viewport over a column of 1,000 cells 100 high; about nine overlap it.
struct World {
    engine::testing::Harness h;
    RectTransform* view = MakeRect("List", nullptr, {300, 800});
    RectTransform* viewport = MakeRect("Viewport", view, {300, 800});
    RectTransform* content = MakeRect("Content", viewport, {300, 100.0f * kCells});
    VisibleCellHelper* helper = nullptr;
    engine::Rect viewportRect;

    World() {
        content->SetPivot({0.5f, 1});
        for (int32_t i = 0; i < kCells; ++i) {
            RectTransform* cell = MakeRect("Cell", content, {300, 100});
            cell->SetAnchorMin({0.5f, 1});
            cell->SetAnchorMax({0.5f, 1});
            cell->SetPivot({0.5f, 1});
            cell->SetAnchoredPosition({0, -100.0f * static_cast<float>(i)});
        }
        auto* scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
        scroll->SetContent(content);
        scroll->SetViewport(viewport);
        helper = view->GetGameObject()->AddComponent<VisibleCellHelper>();
        helper->ScrollArea = view;
        helper->Viewport = viewport;
        helper->Content = content;
        h.Step();
        viewportRect = helper->ViewportRect();
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_VisibleCellHelper(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) w.helper->OnScroll({});
}
BENCHMARK(BM_VisibleCellHelper);

void BM_HandVisibleCells(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        for (int32_t i = 0, n = w.content->ChildCount(); i < n; ++i) {
            auto* cell = static_cast<RectTransform*>(w.content->GetChild(i));
            const auto corners = cell->GetWorldCorners();
            const engine::Rect r{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[1].y - corners[0].y};
            const engine::Rect& v = w.viewportRect;
            const bool on = v.y < r.y + r.height && v.x < r.x + r.width && r.x < v.x + v.width && r.y < v.y + v.height;
            cell->GetGameObject()->SetActive(on);
        }
    }
}
BENCHMARK(BM_HandVisibleCells);

}  // namespace

int main(int argc, char** argv) {
    using vesk::bench::RatioLine;
    return vesk::bench::RunWithSummaries(argc, argv,
                                         {RatioLine("visible cells over 1,000 cells", "helper", "BM_VisibleCellHelper",
                                                    "BM_HandVisibleCells", 2, "ns")});
}
