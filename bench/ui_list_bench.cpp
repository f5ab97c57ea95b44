// The virtualised list against hand-written loops doing its visible work: a one-row scroll places
// and fills the row that entered, a redraw after a data change places and fills the window. Each
// case is a pair of benchmarks (the list's, the floor) and a line in the summary with its ratio and
// goal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/SummaryReporter.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "resources/Loader/ResourcesScriptTypes.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/BaseRender.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/CList.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::reflect::ScriptValue;

// Twenty rows of 300 x 30 in the 300 x 600 view.
constexpr Vector2 kCell{300, 30};
constexpr Vector2 kView{300, 600};

RectTransform* MakeRect(const std::string& name, engine::Transform* parent, Vector2 size) {
    auto* rect = engine::GameObject::Create(name)->AddComponent<RectTransform>();
    if (parent) rect->SetParent(parent, false);
    rect->SetSizeDelta(size);
    return rect;
}

// A vertical list of `count` numbers on native renders, drawn once.
struct ListWorld {
    engine::testing::Harness h;
    CList* list = nullptr;
    RectTransform* content = nullptr;
    int32_t count;

    explicit ListWorld(int32_t items) : count(items) {
        // Cells are copies of the template, made from its registered members.
        Qy::Loader::RegisterResourcesScriptTypes(engine::reflect::Registry::Global());
        Qy::RegisterUiScriptTypes(engine::reflect::Registry::Global());
        RectTransform* canvas = MakeRect("Canvas", nullptr, {100, 100});
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
        RectTransform* view = MakeRect("List", canvas, kView);
        view->GetGameObject()->SetActive(false);
        RectTransform* mask = MakeRect("Mask", view, kView);
        content = MakeRect("Content", mask, kView);
        list = view->GetGameObject()->AddComponent<CList>();
        list->SetContent(content);
        list->mask = mask->GetGameObject()->AddComponent<engine::Mask>();
        list->columns = 1;
        list->SetHorizontal(false);
        list->renderTemplate = MakeRect("Item", nullptr, kCell)->GetGameObject()->AddComponent<CBaseRender>();
        view->GetGameObject()->SetActive(true);
        CList::DataList data;
        data.reserve(static_cast<size_t>(items));
        for (int32_t i = 0; i < items; ++i) data.push_back(ScriptValue::From(i));
        list->SetDataProvider(std::move(data));
        h.Step();
    }
    // The content's place for the first row `row`.
    static Vector2 RowAt(int32_t row) { return {0, static_cast<float>(row) * kCell.y}; }
    // Down to the last row and back up, one row a step.
    int32_t NextRow(int32_t row, int32_t& direction) const {
        const int32_t last = count - static_cast<int32_t>(kView.y / kCell.y);
        if (row + direction < 0 || row + direction > last) direction = -direction;
        return row + direction;
    }
    // Every drawn window cell shows its own index.
    bool WindowDrawn() const {
        const int32_t s = list->getStartIndex();
        for (int32_t i = s; i < std::min(count, s + 1 + list->MaxShowNum()); ++i) {
            const BaseRender* render = list->RenderOf(i);
            if (!render || render->data().Number() != i) return false;
        }
        return true;
    }
};

void BM_ListScrollRow(benchmark::State& state) {
    ListWorld world(static_cast<int32_t>(state.range(0)));
    int32_t row = 0, direction = 1;
    for (auto _ : state) {
        row = world.NextRow(row, direction);
        world.content->SetAnchoredPosition(ListWorld::RowAt(row));
        world.list->OnValueChanged({0, 0.5f});
    }
    if (!world.WindowDrawn() || world.list->DrawingRenders().size() != 21) state.SkipWithError("the window is wrong");
    state.SetItemsProcessed(state.iterations());
}

// The floor: the same move, and the entering index's cell of the ring placed and given its item.
void BM_HandScrollRow(benchmark::State& state) {
    ListWorld world(static_cast<int32_t>(state.range(0)));
    const std::vector<std::shared_ptr<BaseRender>> ring = world.list->DrawingRenders();
    if (ring.empty()) {
        state.SkipWithError("nothing was drawn");
        return;
    }
    const CList::DataList& data = *world.list->DataProvider();
    const int32_t shown = world.list->MaxShowNum();
    const Vector2 offset(world.list->ItemWidthOffset(), -world.list->ItemHeightOffset());
    int32_t row = 0, direction = 1;
    for (auto _ : state) {
        const int32_t from = row;
        row = world.NextRow(row, direction);
        world.content->SetAnchoredPosition(ListWorld::RowAt(row));
        const int32_t index = row > from ? row + shown : row;
        BaseRender& render = *ring[static_cast<size_t>(index) % ring.size()];
        render.SelfTransform()->SetAnchoredPosition({offset.x, offset.y - kCell.y * static_cast<float>(index)});
        render.SetData(data[static_cast<size_t>(index)]);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ListRedraw(benchmark::State& state) {
    ListWorld world(1000);
    world.list->GotoIndex(400, false, nullptr);
    for (auto _ : state) world.list->DataChanged(true);
    if (!world.WindowDrawn()) state.SkipWithError("the window is wrong");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(world.list->DrawingRenders().size()));
}

// The floor: every cell of the window placed and given its item.
void BM_HandRedraw(benchmark::State& state) {
    ListWorld world(1000);
    world.list->GotoIndex(400, false, nullptr);
    const std::vector<std::shared_ptr<BaseRender>> ring = world.list->DrawingRenders();
    if (ring.empty()) {
        state.SkipWithError("nothing was drawn");
        return;
    }
    const CList::DataList& data = *world.list->DataProvider();
    const Vector2 offset(world.list->ItemWidthOffset(), -world.list->ItemHeightOffset());
    const int32_t start = world.list->getStartIndex();
    for (auto _ : state) {
        for (int32_t index = start; index < start + static_cast<int32_t>(ring.size()); ++index) {
            BaseRender& render = *ring[static_cast<size_t>(index) % ring.size()];
            render.SelfTransform()->SetAnchoredPosition({offset.x, offset.y - kCell.y * static_cast<float>(index)});
            render.SetData(data[static_cast<size_t>(index)]);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ring.size()));
}

}  // namespace

BENCHMARK(BM_ListScrollRow)->Arg(1000)->Arg(100000)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_HandScrollRow)->Arg(1000)->Arg(100000)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ListRedraw)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandRedraw)->Repetitions(5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    using vesk::bench::RatioLine;
    // Medians over the repetitions, both sides from the same run.
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {RatioLine("one-row scroll, 1000 items", "list", "BM_ListScrollRow/1000", "BM_HandScrollRow/1000", 3, "ns"),
         RatioLine("one-row scroll, 100000 items", "list", "BM_ListScrollRow/100000", "BM_HandScrollRow/100000", 3,
                   "ns"),
         RatioLine("redraw after a data change, 21 cells", "list", "BM_ListRedraw", "BM_HandRedraw", 2)});
}
