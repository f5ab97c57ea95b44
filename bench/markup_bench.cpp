// The rich label's markup pass and the art label's mesh fill against hand-written loops doing the
// same work: each case is a pair of benchmarks and a line in the summary with its ratio and goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/SummaryReporter.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "ui/Core/CArtFont.h"
#include "ui/Core/CArtLabel.h"
#include "ui/Core/CRichLabel.h"
#include "ui/Core/HtmlUtil.h"

namespace {

using engine::Vector2;

// ---- The markup pass

constexpr int kLinks = 40;
// A minimum, not an exact length. The filler is added in pieces of 8 characters while the text is
// shorter than this, so filling can overshoot by at most 7.
constexpr size_t kChatLength = 2000;

// 2,000 characters of chat or a little more: a few words and a link, 40 times, then words; no
// images or emoji, so nothing loads.
std::string ChatMarkup(const std::string& tail) {
    std::string text;
    for (int i = 0; i < kLinks; ++i) text += "hi all, " + HtmlUtil::Link(std::to_string(i), "i:" + std::to_string(i));
    while (text.size() < kChatLength) text += "see you ";
    // The tail goes on after the length loop, so texts built with different tails have the same
    // links and filler and differ only at the end.
    return text + tail;
}

// The harness is the first member, so it exists before the constructor body creates any object and
// is destroyed after the other members. The label is a plain pointer that this struct does not
// delete.
struct Chat {
    engine::testing::Harness h;
    CRichLabel* label = nullptr;
    std::string markup[2] = {ChatMarkup(""), ChatMarkup(".")};

    Chat() {
        auto* go = engine::GameObject::Create("Chat");
        go->AddComponent<engine::RectTransform>()->SetSizeDelta({600, 400});
        label = go->AddComponent<CRichLabel>();
        label->SetFontSize(24);
    }
};

// k ^= 1 yields 1, 0, 1 and so on, so the first pass sets the text ending in a full stop and each
// pass sets a different text from the one before.
void BM_MarkupPass(benchmark::State& state) {
    Chat chat;
    int k = 0;
    // Two texts in turn: the same one twice does nothing.
    for (auto _ : state) chat.label->SetHtmlText(chat.markup[k ^= 1]);
    // Checked outside the timed loop. A pass that found no links would be fast and would make the
    // ratio meaningless.
    if (chat.label->Symbols().size() != kLinks) state.SkipWithError("the links were not found");
    state.SetItemsProcessed(state.iterations());
}

// The floor: a scan for the same link tags with find, building the same displayed text.
void BM_HandTagScan(benchmark::State& state) {
    Chat chat;
    std::string built;
    // Both buffers live outside the timed loop and are only cleared, so they keep their capacity
    // and later passes need not grow them again.
    std::vector<size_t> starts;
    int k = 0;
    for (auto _ : state) {
        const std::string& text = chat.markup[k ^= 1];
        built.clear();
        starts.clear();
        size_t from = 0;
        // With "hi <a href=1>x</a>!" the tag opens at 3, its '>' is at 12 and "</a>" is at 14. The
        // loop appends "hi ", records start 3, appends the single character x and moves on to 18.
        // The append after the loop adds "!", giving "hi x!".
        for (;;) {
            const size_t open = text.find("<a href=", from);
            if (open == std::string::npos) break;
            const size_t close = text.find('>', open + 8);
            // When there is no '>', npos is passed on as the end. Searching from close + 1 would
            // wrap round to 0 and could match a closing tag from earlier in the text.
            const size_t end = close == std::string::npos ? close : text.find("</a>", close + 1);
            // An unclosed tag ends the scan with from unchanged, so the rest of the text is kept
            // as it is by the append after the loop.
            if (end == std::string::npos) break;
            built.append(text, from, open - from);
            // Recorded before the link's text is added, so it is an offset into the displayed
            // text, not into the markup.
            starts.push_back(built.size());
            built.append(text, close + 1, end - close - 1);
            from = end + 4;
        }
        built.append(text, from, std::string::npos);
        benchmark::DoNotOptimize(built.data());
    }
    if (starts.size() != kLinks) state.SkipWithError("the links were not found");
    state.SetItemsProcessed(state.iterations());
}

// ---- The art label's mesh

constexpr int kGlyphs = 200;

// The atlas is given plain pointers to the texture and the sprites, so the shared pointers held
// here are what this struct relies on to keep them alive while the label is rebuilt.
struct ArtText {
    engine::testing::Harness h;
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::Create(128, 32);
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    CArtFont* font = nullptr;
    CArtLabel* label = nullptr;
    std::u16string text;

    ArtText() {
        auto* atlas = engine::GameObject::Create("digits")->AddComponent<CAtlas>();
        atlas->mainTexture = texture.get();
        font = engine::GameObject::Create("Font")->AddComponent<CArtFont>();
        font->Atlas = atlas;
        for (int d = 0; d < 10; ++d) {
            const std::string name = "d" + std::to_string(d);
            // The digits sit side by side, 12 wide, so the last one starts at 108 and ends at 120,
            // inside the texture's width of 128.
            sprites.push_back(engine::Sprite::Create(name, texture, {static_cast<float>(d * 12), 0, 12, 20}));
            atlas->AddSprite(sprites.back().get());
            // The font entry and the sprite are tied together only by this name, so both must be
            // given the same string.
            font->Add(static_cast<char16_t>(u'0' + d), name);
        }
        std::string digits;
        for (int i = 0; i < kGlyphs; ++i) digits += static_cast<char>('0' + i % 10);
        // Widens each char on its own, which is correct only because the text is all ASCII digits.
        // The hand-written loop needs this form for GetLayoutData, while the label takes the
        // narrow string.
        text.assign(digits.begin(), digits.end());
        auto* go = engine::GameObject::Create("Label");
        go->AddComponent<engine::RectTransform>();
        label = go->AddComponent<CArtLabel>();
        label->SetFont(font);
        // The hand-written loop adds the same 2 to its pen after each glyph. Change both together,
        // or the two sides lay out different quads.
        label->SetSpace(2);
        label->SetText(digits);
    }
};

void BM_ArtLabelMeshFill(benchmark::State& state) {
    ArtText art;
    for (auto _ : state) {
        // Marked dirty before each Rebuild, so that every pass has a mesh to fill.
        art.label->SetVerticesDirty();
        art.label->Rebuild();
    }
    if (art.label->GetMesh().vertices.size() != 4 * kGlyphs) state.SkipWithError("the quads are missing");
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

// The floor: the same layout data from the font, the same quads into a kept vertex list.
void BM_HandQuadLoop(benchmark::State& state) {
    ArtText art;
    engine::UIMesh mesh;
    const engine::Color32 color = engine::ToColor32(art.label->GetColor());
    for (auto _ : state) {
        // The mesh is moved into the helper and returned by MoveToMesh at the end of the pass, so
        // its storage is handed on from pass to pass. Without that return the next pass would
        // start from a moved-from mesh.
        engine::VertexHelper vh(std::move(mesh));
        Vector2 pen{-1200, -10};
        for (int i = 0; i < kGlyphs; ++i) {
            const CArtLabelLayoutData d = art.font->GetLayoutData(art.text[i], i, art.text);
            const float x = pen.x + d.Offset.x, y = pen.y + d.Offset.y;
            const float w = d.SpriteSize.x, h = d.SpriteSize.y;
            // The corners run (x, y), (x, y + h), (x + w, y + h), (x + w, y). UV.x and UV.y belong
            // to the first corner, UV.z and UV.w to the opposite one.
            vh.AddVert({x, y, 0}, color, {d.UV.x, d.UV.y, 0, 0});
            vh.AddVert({x, y + h, 0}, color, {d.UV.x, d.UV.w, 0, 0});
            vh.AddVert({x + w, y + h, 0}, color, {d.UV.z, d.UV.w, 0, 0});
            vh.AddVert({x + w, y, 0}, color, {d.UV.z, d.UV.y, 0, 0});
            // Each glyph adds four vertices, so glyph 1 owns 4 to 7 and gets the triangles 4, 6, 5
            // and 6, 7, 4, which share the diagonal from 4 to 6.
            vh.AddTriangle(4 * i, 4 * i + 2, 4 * i + 1);
            vh.AddTriangle(4 * i + 2, 4 * i + 3, 4 * i);
            pen.x += d.Size.x + 2;
        }
        vh.MoveToMesh(mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

}  // namespace

// The repetitions are set here, so the medians in the summary come from five runs without a
// command-line flag. The names must match the strings in main.
BENCHMARK(BM_MarkupPass)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandTagScan)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArtLabelMeshFill)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandQuadLoop)->Repetitions(5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    const auto ratio = [](const char* what, const char* measured, const char* hand, double goal) {
        return vesk::bench::RatioLine(what, "toolkit", measured, hand, goal);
    };
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {ratio("markup pass, 2000 characters with 40 links", "BM_MarkupPass", "BM_HandTagScan", 4),
         ratio("art label mesh fill, 200 glyphs", "BM_ArtLabelMeshFill", "BM_HandQuadLoop", 1.5)});
}
