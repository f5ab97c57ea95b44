// The UI layer's two hot paths against hand-written loops doing the same work: rebuilding the
// meshes of many labels, and a press over many graphics.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/SummaryReporter.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

constexpr int kLabels = 1000;
// Should stay a multiple of kColumns, since MakeGrid works out its rows by integer division: 2000
// / 50 = 40.
constexpr int kGraphics = 2000;
constexpr int kColumns = 50;  // graphics per row
constexpr float kFontSize = 14;
// Half the size set in Screen(); the two must change together, or the press point leaves its cell.
constexpr Vector2 kScreenCentre{960, 540};

engine::testing::HarnessOptions Screen() {
    engine::testing::HarnessOptions options;
    options.facts.screenWidth = 1920;
    options.facts.screenHeight = 1080;
    return options;
}

// The parent is set before the size and anchored position, so those two are applied under the
// final parent. A null parent leaves the object at the top level.
RectTransform* MakeRect(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 position) {
    auto* rect = engine::GameObject::Create(name)->AddComponent<RectTransform>();
    if (parent) rect->SetParent(parent, false);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// The raycaster is there for the press benchmark; the label benchmark shares the canvas without
// pressing anything.
RectTransform* MakeCanvas() {
    RectTransform* rect = MakeRect("Canvas", nullptr, {100, 100}, {});
    rect->GetGameObject()->AddComponent<engine::Canvas>();
    rect->GetGameObject()->AddComponent<engine::GraphicRaycaster>();
    return rect;
}

// Twenty characters each, all different.
std::string LabelText(int i) {
    // Thirteen characters of prefix and six digits make 19, and the resize adds one '!': label 0
    // reads "Reward item #100000!". Counting from 100000 keeps the digits at six, so each label
    // keeps its full number.
    std::string text = "Reward item #" + std::to_string(100000 + i);
    text.resize(20, '!');
    return text;
}

// ---- Rebuilding labels

void BM_RebuildLabels(benchmark::State& state) {
    // Declared first, so the harness is up before the objects are made and goes away after the
    // locals below.
    engine::testing::Harness h(Screen());
    RectTransform* canvas = MakeCanvas();
    std::vector<engine::Text*> labels;
    for (int i = 0; i < kLabels; ++i) {
        // Labels share 30 lines, from y = -450 to 420, so they overlap; label 31 lies on the line
        // of label 1.
        RectTransform* rect = MakeRect("Label", canvas, {300, 30}, {0, static_cast<float>(i % 30) * 30 - 450});
        auto* text = rect->GetGameObject()->AddComponent<engine::Text>();
        text->SetFontSize(static_cast<int32_t>(kFontSize));
        text->SetText(LabelText(i));
        labels.push_back(text);
    }
    // Runs one frame up front, so first-time work is not timed.
    h.Step();
    for (auto _ : state) {
        // The text does not change between iterations, so each label has to be marked by hand for
        // the update to have meshes to rebuild.
        for (engine::Text* label : labels) label->SetVerticesDirty();
        engine::Canvas::ForceUpdateCanvases();
    }
    benchmark::DoNotOptimize(labels.back()->GetMesh().vertices.data());
    state.SetItemsProcessed(state.iterations() * kLabels);
}

// The floor: the same quads (one per character, left to right on one line at the label's top)
// written into a kept vertex and index list per label.
void BM_HandFilledLabelQuads(benchmark::State& state) {
    struct Label {
        std::string text;
        std::vector<engine::UIVertex> vertices;
        std::vector<int32_t> indices;
    };
    std::vector<Label> labels(kLabels);
    for (int i = 0; i < kLabels; ++i) labels[static_cast<size_t>(i)].text = LabelText(i);
    const engine::Color32 white{255, 255, 255, 255};
    for (auto _ : state) {
        for (Label& label : labels) {
            // Clearing keeps the capacity, so after the first pass the lists are refilled without
            // growing.
            label.vertices.clear();
            label.indices.clear();
            // Coordinates run from the label's centre: 15 is half its height of 30, and the pen
            // starts at -150, half its width of 300. The baseline lies one ascent below the top
            // edge.
            const float baseline = 15 - engine::FontMetrics::Ascent(kFontSize);
            const float bottom = baseline - engine::FontMetrics::Descent(kFontSize);
            const float top = bottom + engine::FontMetrics::LineHeight(kFontSize);
            float pen = -150;
            for (char c : label.text) {
                const float advance = engine::FontMetrics::Advance(static_cast<char32_t>(c), kFontSize);
                // Index of this quad's first vertex. The third character starts at 8 and gets the
                // triangles 8, 9, 10 and 10, 11, 8.
                const auto start = static_cast<int32_t>(label.vertices.size());
                engine::UIVertex v;
                v.color = white;
                // Clockwise from the top left; the index list below relies on this order to split
                // the quad along one diagonal.
                for (const Vector3& corner : {Vector3(pen, top), Vector3(pen + advance, top),
                                              Vector3(pen + advance, bottom), Vector3(pen, bottom)}) {
                    v.position = corner;
                    label.vertices.push_back(v);
                }
                label.indices.insert(label.indices.end(), {start, start + 1, start + 2, start + 2, start + 3, start});
                pen += advance;
            }
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(labels.back().vertices.data());
    state.SetItemsProcessed(state.iterations() * kLabels);
}

// ---- A press over many graphics

class Pressable : public engine::Component, public engine::IPointerDownHandler {
public:
    // Summed over the cells after the run to check where the presses went.
    int presses = 0;
    void OnPointerDown(engine::PointerEventData&) override { ++presses; }
};

// Rows of cells under the canvas, 30 x 20 each, the grid centred on the screen.
std::vector<RectTransform*> MakeGrid(RectTransform* canvas) {
    std::vector<RectTransform*> cells;
    const int rows = kGraphics / kColumns;
    for (int r = 0; r < rows; ++r) {
        // Row 20 of 40 lies at y = 0, so the rows run from -400 to 380.
        RectTransform* row = MakeRect("Row", canvas, {kColumns * 30, 20}, {0, static_cast<float>(r - rows / 2) * 20});
        for (int c = 0; c < kColumns; ++c) {
            // Column 25 lies at x = 0. The cell at row 20, column 25 is therefore centred on the
            // screen centre, which is where the press is aimed.
            RectTransform* cell = MakeRect("Cell", row, {30, 20}, {static_cast<float>(c - kColumns / 2) * 30, 0});
            cell->GetGameObject()->AddComponent<engine::Image>();
            cell->GetGameObject()->AddComponent<Pressable>();
            cells.push_back(cell);
        }
    }
    return cells;
}

// A point inside one cell, away from its edges.
constexpr Vector2 kPress = kScreenCentre + Vector2(7, 3);

// Times a full press and release through the event system, so each iteration begins with the
// pointer up. The scene is built and stepped once before timing.
void BM_PressOverGraphics(benchmark::State& state) {
    engine::testing::Harness h(Screen());
    const std::vector<RectTransform*> cells = MakeGrid(MakeCanvas());
    h.Step();
    engine::EventSystem& events = engine::EventSystem::Current();
    for (auto _ : state) {
        events.PointerDown(kPress);
        events.PointerUp(kPress);
    }
    // One press per iteration should have been counted in total. A press that missed, or was
    // handled by two cells, changes the sum and marks the run as failed.
    int presses = 0;
    for (RectTransform* cell : cells) presses += cell->GetGameObject()->GetComponent<Pressable>()->presses;
    if (presses != static_cast<int>(state.iterations())) state.SkipWithError("the press did not land on one cell");
}

// The floor: every graphic's rect tested against the same point, in a plain list.
void BM_HandRectTests(benchmark::State& state) {
    // The same scene and warm-up step as the engine side, so both test the same laid-out rects.
    engine::testing::Harness h(Screen());
    const std::vector<RectTransform*> cells = MakeGrid(MakeCanvas());
    h.Step();
    for (auto _ : state) {
        int hits = 0;
        for (const RectTransform* cell : cells) {
            // There is no early exit on a hit: all 2000 rects are tested, as the floor for a
            // search over the whole list.
            hits += engine::RectTransformUtility::RectangleContainsScreenPoint(*cell, kPress, nullptr) ? 1 : 0;
        }
        // Keeps the count in use, so the tests cannot be dropped as dead code.
        benchmark::DoNotOptimize(hits);
    }
}

}  // namespace

BENCHMARK(BM_RebuildLabels)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandFilledLabelQuads)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PressOverGraphics)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandRectTests)->Repetitions(5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Fills in the "engine" label shared by both lines. The measured and hand names must match the
    // benchmarks registered above.
    const auto ratio = [](const char* what, const char* measured, const char* hand, double goal) {
        return vesk::bench::RatioLine(what, "engine", measured, hand, goal);
    };
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {ratio("rebuild of 1000 labels of 20 characters", "BM_RebuildLabels", "BM_HandFilledLabelQuads", 3),
         ratio("press over 2000 graphics", "BM_PressOverGraphics", "BM_HandRectTests", 3)});
}
