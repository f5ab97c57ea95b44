// The loop list and the hoop against hand-written loops doing their visible work: a one-step scroll
// of the strip places and fills the cell that entered and scales every drawn cell again; a turn of
// the ring places, scales and fades every item and sorts the draw order. Each case is a pair of
// benchmarks (the control's, the floor) and a line in the summary with its ratio and goal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/SummaryReporter.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "resources/Loader/ResourcesScriptTypes.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/CHoop.h"
#include "ui/Core/CLoopList.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using engine::reflect::ScriptValue;

constexpr float kStep = 100;
// Steps the strip goes forward before it turns back, so positions stay exact in float.
constexpr int32_t kLap = 2000;
constexpr float kRad = 3.14159265358979f / 180;

RectTransform* MakeRect(const std::string& name, engine::Transform* parent, Vector2 size) {
    auto* rect = engine::GameObject::Create(name)->AddComponent<RectTransform>();
    if (parent) rect->SetParent(parent, false);
    rect->SetSizeDelta(size);
    return rect;
}

std::vector<ScriptValue> Numbers(int32_t count) {
    std::vector<ScriptValue> data;
    data.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) data.push_back(ScriptValue::From(i));
    return data;
}

struct World {
    engine::testing::Harness h;
    RectTransform* canvas = nullptr;
    World() {
        // Cells are copies of the template, made from its registered members.
        Qy::Loader::RegisterResourcesScriptTypes(engine::reflect::Registry::Global());
        Qy::RegisterUiScriptTypes(engine::reflect::Registry::Global());
        canvas = MakeRect("Canvas", nullptr, {100, 100});
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
    }
};

// A strip of 1,000 numbers on cells of 100 x 100 in a view 2,100 long: 21 shown, 23 drawn.
struct LoopWorld : World {
    CLoopList* list = nullptr;
    RectTransform* content = nullptr;
    RectTransform* mask = nullptr;

    LoopWorld() {
        const Vector2 view(2100, 100);
        RectTransform* rect = MakeRect("Loop", canvas, view);
        rect->GetGameObject()->SetActive(false);
        RectTransform* viewport = MakeRect("Viewport", rect, view);
        mask = MakeRect("Mask", rect, view);
        content = MakeRect("Content", mask, view);
        list = rect->GetGameObject()->AddComponent<CLoopList>();
        list->SetContent(content);
        list->SetViewport(viewport);
        list->mask = mask->GetGameObject()->AddComponent<engine::Mask>();
        list->SetVertical(false);
        list->renderTemplate = MakeRect("Item", nullptr, {kStep, kStep})->GetGameObject()->AddComponent<CBaseRender>();
        rect->GetGameObject()->SetActive(true);
        list->SetDataProvider(Numbers(1000));
        h.Step();
    }
    // Forward a lap, then back, a step at a time.
    static int32_t Next(int32_t step, int32_t& direction) {
        if (step + direction < 0 || step + direction > kLap) direction = -direction;
        return step + direction;
    }
    // Every window index on its own cell at its place.
    bool WindowDrawn() const {
        const int32_t n = list->DataCount();
        for (int32_t i = 0; i < list->DrawCount(); ++i) {
            const int32_t index = (list->getStartIndex() + i) % n;
            const BaseRender* render = list->RenderOf(index);
            if (!render || render->data().Number() != index) return false;
            if (render->SelfTransform()->AnchoredPosition() != list->GetRenderPos(index, Vector2::Zero())) return false;
        }
        return static_cast<int32_t>(list->DrawingRenders().size()) == list->DrawCount();
    }
};

void BM_LoopListStep(benchmark::State& state) {
    LoopWorld world;
    int32_t step = 0, direction = 1;
    for (auto _ : state) {
        step = LoopWorld::Next(step, direction);
        world.content->SetAnchoredPosition({-kStep * static_cast<float>(step), 0});
        world.list->OnValueChanged({0.5f, 0});
    }
    if (!world.WindowDrawn()) state.SkipWithError("the window is wrong");
    state.SetItemsProcessed(state.iterations());
}

// The floor: the same move, the leaving cell placed and filled as the entering one, and every
// drawn cell scaled by its distance from the mask's centre.
void BM_HandLoopStep(benchmark::State& state) {
    LoopWorld world;
    std::vector<std::shared_ptr<BaseRender>> ring = world.list->DrawingRenders();
    const std::vector<ScriptValue>& data = *world.list->DataProvider();
    const int32_t n = static_cast<int32_t>(data.size());
    const int32_t half = static_cast<int32_t>(ring.size()) / 2;
    const float h = kStep * 0.5f;
    int32_t step = 0, direction = 1;
    for (auto _ : state) {
        const int32_t from = step;
        step = LoopWorld::Next(step, direction);
        world.content->SetAnchoredPosition({-kStep * static_cast<float>(step), 0});
        const bool forward = step > from;
        // The cell leaving one end enters at the other.
        std::shared_ptr<BaseRender> cell;
        if (forward) {
            cell = ring.front();
            ring.erase(ring.begin());
            ring.push_back(cell);
        } else {
            cell = ring.back();
            ring.pop_back();
            ring.insert(ring.begin(), cell);
        }
        const int32_t at = forward ? step + half : step - half;
        cell->SelfTransform()->SetAnchoredPosition({kStep * static_cast<float>(at), 0});
        cell->SetData(data[static_cast<size_t>(((at % n) + n) % n)]);
        for (const std::shared_ptr<BaseRender>& render : ring) {
            RectTransform* rect = render->SelfTransform();
            const float d = world.mask->InverseTransformPoint(rect->Position()).x;
            const float t = std::clamp(1 - std::fabs(std::clamp(d, -h, h)) / h, 0.0f, 1.0f);
            const float scale = 0.9f + t * 0.1f;
            rect->SetLocalScale({scale, scale, scale});
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// A ring of twelve numbers.
struct HoopWorld : World {
    CHoop* hoop = nullptr;
    HoopWorld() {
        RectTransform* rect = MakeRect("Hoop", canvas, {600, 400});
        rect->GetGameObject()->SetActive(false);
        hoop = rect->GetGameObject()->AddComponent<CHoop>();
        hoop->content = MakeRect("Content", rect, {600, 400});
        hoop->itemRenderTemplate = MakeRect("Item", nullptr, {100, 100})->GetGameObject()->AddComponent<CBaseRender>();
        rect->GetGameObject()->SetActive(true);
        hoop->SetDataProvider(Numbers(12));
    }
};

void BM_HoopTurn(benchmark::State& state) {
    HoopWorld world;
    for (auto _ : state) world.hoop->Rotate(1);
    if (world.hoop->DrawOrder().size() != 12) state.SkipWithError("the ring is wrong");
    state.SetItemsProcessed(state.iterations() * 12);
}

// The floor: every item's angle turned, its place, scale and alpha set, then the items ordered
// back to front and given their sibling places.
void BM_HandHoopTurn(benchmark::State& state) {
    HoopWorld world;
    struct Item {
        RectTransform* rect;
        engine::CanvasGroup* group;
        float angle;
    };
    std::vector<Item> items;
    for (int32_t i = 0; i < 12; ++i) {
        RectTransform* rect = world.hoop->Renders()[static_cast<size_t>(i)]->SelfTransform();
        auto* group = rect->GetGameObject()->GetComponent<engine::CanvasGroup>();
        if (!group) group = rect->GetGameObject()->AddComponent<engine::CanvasGroup>();
        items.push_back({rect, group, world.hoop->AngleOf(i).value_or(0)});
    }
    const float tilt = std::sin(30 * kRad);
    std::vector<Item*> order;
    for (Item& item : items) order.push_back(&item);
    for (auto _ : state) {
        for (Item& item : items) {
            item.angle = std::fmod(item.angle + 1, 360.0f);
            const float rad = item.angle * kRad;
            const float scale = 0.75f - std::sin(rad) * 0.25f;
            item.rect->SetLocalScale({scale, scale, scale});
            item.rect->SetLocalPosition(Vector3::Zero());
            item.rect->SetAnchoredPosition({std::cos(rad) * 100, std::sin(rad) * 100 * tilt});
            item.group->SetAlpha(scale);
        }
        std::stable_sort(order.begin(), order.end(), [](const Item* a, const Item* b) {
            const auto key = [](float x) {
                return static_cast<int32_t>(x >= 90 && x < 270 ? x : x < 90 ? 180 - x : 540 - x);
            };
            return key(a->angle) < key(b->angle);
        });
        for (size_t i = 0; i < order.size(); ++i) order[i]->rect->SetSiblingIndex(static_cast<int32_t>(i));
    }
    state.SetItemsProcessed(state.iterations() * 12);
}

}  // namespace

BENCHMARK(BM_LoopListStep)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_HandLoopStep)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_HoopTurn)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_HandHoopTurn)->Repetitions(5)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv) {
    using vesk::bench::RatioLine;
    // Medians over the repetitions, both sides from the same run.
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {RatioLine("loop list one-step scroll, 23 cells", "loop list", "BM_LoopListStep", "BM_HandLoopStep", 3, "ns"),
         RatioLine("hoop turn, 12 items", "hoop", "BM_HoopTurn", "BM_HandHoopTurn", 2, "ns")});
}
