// The grid list's row recycling and the carousel's drag frame against hand-written loops doing the
// same cell work: each case is a pair of benchmarks and a line in the summary with its ratio and goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/SummaryReporter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Comlib/LoopManager.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/CFancyList.h"
#include "ui/Core/CFancyRender.h"
#include "ui/Core/VDraggableList.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::reflect::ScriptValue;

RectTransform* MakeRect(const std::string& name, engine::Transform* parent, Vector2 size) {
    auto* rect = engine::GameObject::Create(name)->AddComponent<RectTransform>();
    if (parent) rect->SetParent(parent, false);
    rect->SetSizeDelta(size);
    return rect;
}

RectTransform* MakeCanvas() {
    RectTransform* canvas = MakeRect("Canvas", nullptr, {100, 100});
    canvas->GetGameObject()->AddComponent<engine::Canvas>();
    return canvas;
}

// ---- Grid list: one row recycled per scroll step

constexpr int kColumns = 4;
constexpr float kCell = 100, kPad = 8;

// A 440 x 500 grid of 4 columns (7 rows of cells) over `rows` rows of numbers, its block made.
struct GridWorld {
    engine::testing::Harness h;
    VDraggableList* list = nullptr;
    RectTransform* content = nullptr;
    std::vector<ScriptValue> data;

    explicit GridWorld(int rows) {
        // Copies of the cell template take the toolkit's components from the registry.
        Qy::RegisterUiScriptTypes(engine::reflect::Registry::Global());
        Qy::LoopManager::Dispose();
        RectTransform* view = MakeRect("Bag", MakeCanvas(), {440, 500});
        view->GetGameObject()->SetActive(false);
        RectTransform* mask = MakeRect("Mask", view, {440, 500});
        content = MakeRect("Content", mask, {10, 10});
        RectTransform* cell = MakeRect("Cell", mask, {kCell, kCell});
        cell->GetGameObject()->AddComponent<CBaseRender>();
        cell->GetGameObject()->SetActive(false);
        list = view->GetGameObject()->AddComponent<VDraggableList>();
        list->SetContent(content);
        list->mask = mask->GetGameObject()->AddComponent<engine::Mask>();
        list->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
        view->GetGameObject()->SetActive(true);
        list->SetLoadCountPerFrame(1000);
        list->OnInitView(kColumns, false);
        for (int i = 0; i < rows * kColumns; ++i) data.push_back(ScriptValue::From(i + 1));
        list->SetDataProvider(data);
        for (int i = 0; i < 3 && !list->isInitFinish; ++i) Qy::LoopManager::Loop();
    }
    ~GridWorld() { Qy::LoopManager::Dispose(); }

    // The content one row further (back at the far end), as a scroll view reports it.
    int row = 0, step = 1;
    void ScrollOneRow() {
        const int last = list->maxVerticalCount - list->verticalCount + 1;
        if (row + step < 0 || row + step > last) step = -step;
        row += step;
        content->SetAnchoredPosition({0, static_cast<float>(row) * (kCell + kPad) + 1});
        // The list's share of the change: the scroll view has worked out the position already.
        list->OnValueChanged({0, 0.5f});
    }
};

void BM_GridScrollRow(benchmark::State& state) {
    GridWorld world(static_cast<int>(state.range(0)));
    if (!world.list->isInitFinish) state.SkipWithError("the block was not made");
    for (auto _ : state) world.ScrollOneRow();
    if (world.list->pTop != world.row) state.SkipWithError("the rows did not follow");
    state.SetItemsProcessed(state.iterations());
}

// The floor: the content moved as above, then one row of cells placed, named, indexed and filled
// by hand, as the recycling does for the row it moves.
void BM_HandPlaceRow(benchmark::State& state) {
    GridWorld world(static_cast<int>(state.range(0)));
    std::vector<BaseRender*> renders;
    for (const auto& render : world.list->Renders()) renders.push_back(render.get());
    int row = 0, step = 1;
    const int last = static_cast<int>(state.range(0)) - 1;
    for (auto _ : state) {
        if (row + step < 0 || row + step > last) step = -step;
        row += step;
        world.content->SetAnchoredPosition({0, static_cast<float>(row) * (kCell + kPad) + 1});
        const size_t slot = static_cast<size_t>(row % 7) * kColumns;
        for (int column = 0; column < kColumns; ++column) {
            BaseRender* render = renders[slot + column];
            CBaseRender* cell = render->Render();
            const auto c = static_cast<float>(column), r = static_cast<float>(row);
            cell->GetTransform()->SetLocalPosition({(c + 0.5f) * kCell + kPad * c, -kPad * r - (r + 0.5f) * kCell, 0});
            cell->GetGameObject()->SetName("render_" + std::to_string(column) + "_" + std::to_string(row));
            cell->Index = column + row * kColumns;
            render->SetData(world.data[static_cast<size_t>(cell->Index)]);
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// ---- Carousel: one drag frame

constexpr int kItems = 20;

// A vertical carousel of 20 items over a 600-high viewport, its cells sampling an animator, held
// mid-drag at item 10.
struct CarouselWorld {
    engine::testing::Harness h;
    CFancyList* list = nullptr;
    std::shared_ptr<engine::AnimationClip> clip = engine::MakeAsset<engine::AnimationClip>("scroll", 1.0f);
    std::shared_ptr<engine::RuntimeAnimatorController> controller =
        engine::MakeAsset<engine::RuntimeAnimatorController>("Cell", std::vector{clip});
    engine::PointerEventData pointer;
    Vector2 centre;

    CarouselWorld() {
        Qy::RegisterUiScriptTypes(engine::reflect::Registry::Global());
        RectTransform* view = MakeRect("Fancy", MakeCanvas(), {600, 600});
        view->GetGameObject()->SetActive(false);
        RectTransform* viewport = MakeRect("Viewport", view, {600, 600});
        MakeRect("Content", viewport, {600, 600});
        RectTransform* cell = MakeRect("Cell", nullptr, {100, 100});
        cell->GetGameObject()->AddComponent<CFancyRender>();
        cell->GetGameObject()->SetActive(false);
        list = view->GetGameObject()->AddComponent<CFancyList>();
        list->viewport = viewport;
        list->renderTemplate = cell->GetGameObject()->GetComponent<CFancyRender>();
        view->GetGameObject()->SetActive(true);
        std::vector<ScriptValue> data;
        for (int i = 0; i < kItems; ++i) data.push_back(ScriptValue::From(i));
        list->SetDataProvider(data);
        list->ScrollTo(10, 0);
        for (const auto& render : list->Pool()) {
            auto* fancy = dynamic_cast<CFancyRender*>(render->Render());
            auto* animator = fancy->GetGameObject()->AddComponent<engine::Animator>();
            animator->SetRuntimeAnimatorController(controller.get());
            fancy->Init();
        }
        h.Step();
        centre = {960, 540};
        pointer.position = centre;
        pointer.pressPosition = centre;
        list->OnBeginDrag(pointer);
    }
};

// A drag frame: the pointer moved a few pixels either way, the position and every cell's look
// laid out again.
void BM_CarouselDragFrame(benchmark::State& state) {
    CarouselWorld world;
    float offset = 6;
    for (auto _ : state) {
        offset = -offset;
        world.pointer.position = world.centre + Vector2{0, offset};
        world.list->OnDrag(world.pointer);
    }
    if (!world.list->Dragging() || world.list->CurrentPosition() < 9.9f) state.SkipWithError("the drag did not run");
    state.SetItemsProcessed(state.iterations());
}

// The floor: UpdatePosition on the same shown cells with the places the drag gives them.
void BM_HandCellLooks(benchmark::State& state) {
    CarouselWorld world;
    std::vector<std::pair<CFancyRender*, float>> cells;
    for (const auto& render : world.list->Pool()) {
        auto* fancy = dynamic_cast<CFancyRender*>(render->Render());
        if (fancy->GetGameObject()->ActiveSelf()) cells.emplace_back(fancy, fancy->CurrentPosition);
    }
    float offset = 0.01f;
    for (auto _ : state) {
        offset = -offset;
        for (auto& [cell, place] : cells) cell->UpdatePosition(place + offset);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_GridScrollRow)->Arg(1000)->Arg(100000)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_HandPlaceRow)->Arg(1000)->Arg(100000)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_CarouselDragFrame)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_HandCellLooks)->Repetitions(5)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv) {
    using vesk::bench::SummaryReporter;
    // Medians over the repetitions, both sides from the same run, in nanoseconds.
    const auto ratio = [](std::string what, std::string toolkit, std::string hand, double goal) {
        return [=](const SummaryReporter& r) {
            const double t = r.Median(toolkit), h = r.Median(hand);
            if (t > 0 && h > 0) {
                std::printf("%s: toolkit %.0f ns, hand-written %.0f ns (medians), ratio %.2fx (goal <= %.1fx)\n",
                            what.c_str(), t, h, t / h, goal);
            }
        };
    };
    // Flat in the data: the step over 100,000 rows beside the step over 1,000.
    const auto flat = [](const SummaryReporter& r) {
        const double small = r.Median("BM_GridScrollRow/1000"), large = r.Median("BM_GridScrollRow/100000");
        if (small > 0 && large > 0) {
            std::printf("grid row step, 100000 rows beside 1000: %.2fx (goal: flat, near 1x)\n", large / small);
        }
    };
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {ratio("grid row step over 1000 rows", "BM_GridScrollRow/1000", "BM_HandPlaceRow/1000", 2),
         ratio("grid row step over 100000 rows", "BM_GridScrollRow/100000", "BM_HandPlaceRow/100000", 2), flat,
         ratio("carousel drag frame, 20 items", "BM_CarouselDragFrame", "BM_HandCellLooks", 2)});
}
