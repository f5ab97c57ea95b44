/*
 * Checks the vertices that stacked outline passes and letter spacing produce, and the get and
 * release rules of the pools nested in COutline. A test makes a graphic under the root, adds an
 * effect, and compares a fresh Rebuilt mesh with expected counts or with vertices copied earlier.
 * Rebuilt returns a reference to the graphic's own mesh, so results that must survive another
 * rebuild are copied into a vector. The Spacing fixture extends Outlines, and its Label must run
 * before Shifts, which measures against the vertices that Label saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/COutline.h"
#include "ui/Core/TextSpacing.h"
#include "ui/tests/MeshWorld.h"

namespace {

using engine::Color;
using engine::UIVertex;
using engine::Vector2;

class Outlines : public uitest::MeshWorld {
protected:
    static void Configure(engine::Outline* outline) {
        outline->SetEffectColor({1, 0, 0, 0.5f});
        outline->SetEffectDistance({2, -3});
    }
    // Matches any part of a message and gives the number of hits, so a test can tell one warning
    // from a repeated one.
    int Count(engine::LogType type, std::string_view text) {
        int count = 0;
        for (const engine::ConsoleEntry& entry : h.Console().Entries()) {
            count += entry.type == type && entry.message.find(text) != std::string::npos;
        }
        return count;
    }
};

TEST_F(Outlines, EachPassMultipliesTheMeshByFiveUpToFourPasses) {
    auto* reference = MakeGraphic<engine::Image>("Reference");
    Configure(reference->GetGameObject()->AddComponent<engine::Outline>());
    const std::vector<UIVertex> once = Rebuilt(reference).vertices;

    struct Case {
        int32_t pxNum;
        size_t vertices;
        bool warned;
    };
    // With no pass the image keeps its 4 vertices. A pass works on 6 vertices, two whole
    // triangles, and yields four moved copies plus the mesh itself: 6 x 5 = 30, then 30 x 5 = 150.
    // Asking for 12 stops after four passes, at 6 x 625 = 3750.
    for (const Case& k : {Case{-3, 4, false}, Case{0, 4, false}, Case{1, 6 * 5, false}, Case{2, 6 * 25, false},
                          Case{12, 6 * 625, true}}) {
        SCOPED_TRACE(k.pxNum);
        const std::string name = "Label" + std::to_string(k.pxNum);
        auto* image = MakeGraphic<engine::Image>(name);
        auto* outline = image->GetGameObject()->AddComponent<COutline>();
        Configure(outline);
        outline->pxNum = k.pxNum;
        const std::vector<UIVertex> v = Rebuilt(image).vertices;
        EXPECT_EQ(v.size(), k.vertices);
        // Built a second time only to show that the warning does not come again with each rebuild.
        Rebuilt(image);
        // The colon after the name matters: "Label1" is also the start of "Label12".
        EXPECT_EQ(Count(engine::LogType::Warning, name + ": COutline.pxNum"), k.warned ? 1 : 0)
            << "one warning, naming the object";
        // Only a single pass must equal the engine's own outline, vertex by vertex and in the same
        // order.
        if (k.pxNum != 1) continue;
        ASSERT_EQ(v.size(), once.size());
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i].position, once[i].position) << i;
            EXPECT_EQ(v[i].color, once[i].color) << i;
        }
    }
}

TEST_F(Outlines, TheSecondPassOutlinesTheFirstPassesCopies) {
    auto* image = MakeGraphic<engine::Image>("Icon");
    auto* outline = image->GetGameObject()->AddComponent<COutline>();
    Configure(outline);
    outline->pxNum = 2;
    const std::vector<UIVertex> v = Rebuilt(image).vertices;
    // The last 30 are the first pass's mesh itself; before them its copies moved once more.
    ASSERT_EQ(v.size(), 150u);
    EXPECT_EQ(v[149].position, engine::Vector3(-50, -25, 0)) << "the graphic's own vertex draws last";
    // Both passes use the distance (2, -3), so the corner (-50, -25) ends at (-46, -31).
    EXPECT_EQ(v[0].position, engine::Vector3(-50 + 2 + 2, -25 - 3 - 3, 0)) << "a copy of a copy, moved twice";
    EXPECT_EQ(v[0].color, (engine::Color32{255, 0, 0, 64})) << "alpha 128 x 128 / 255, truncated";
}

TEST_F(Outlines, APoolRefusesAnElementThatIsAlreadySpare) {
    int gets = 0, releases = 0;
    COutline::OPool<std::vector<int>> pool([&gets](std::vector<int>&) { ++gets; },
                                           [&releases](std::vector<int>& list) {
                                               ++releases;
                                               list.clear();
                                           });
    // Nothing is spare yet, so both calls create a list, and countAll counts the lists created,
    // not those in use.
    std::vector<int>* a = pool.Get();
    std::vector<int>* b = pool.Get();
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.countAll(), 2);
    EXPECT_EQ(pool.countActive(), 2);
    // Gives the release callback something to clear.
    a->push_back(1);
    // The order matters for the refusals below: `a` goes in first, so `b` lies on top of it.
    pool.Release(a);
    pool.Release(b);
    EXPECT_TRUE(a->empty());
    // `a` is spare but not on top: still found.
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(
        Count(engine::LogType::Error, "Internal error. Trying to destroy object that is already released to pool."), 2);
    EXPECT_EQ(releases, 2) << "no callback for a refused release";
    EXPECT_EQ(pool.countInactive(), 2) << "each pushed once";
    std::vector<int>* first = pool.Get();
    std::vector<int>* second = pool.Get();
    EXPECT_NE(first, second) << "no instance goes out twice";
    EXPECT_EQ(pool.countAll(), 2);
    // Two calls created lists and two reused them; the get callback runs in both cases.
    EXPECT_EQ(gets, 4);

    // The shared list pool empties a list and keeps its room.
    std::vector<UIVertex>* list = COutline::LPool<UIVertex>::Get();
    list->resize(40);
    COutline::LPool<UIVertex>::Release(list);
    // The list released last is the next one handed out, so the same pointer comes back.
    EXPECT_EQ(COutline::LPool<UIVertex>::Get(), list);
    EXPECT_TRUE(list->empty());
    EXPECT_GE(list->capacity(), 40u);
    // This pool is reached through the class and not through the test, so the list is given back
    // before the test ends.
    COutline::LPool<UIVertex>::Release(list);
}

class Spacing : public Outlines {
protected:
    // Builds the label twice over: first with the effect disabled, to save the unspaced vertices
    // in `plain`, then with it enabled and set to 4 units. It sets `spacing` and `plain`, so a
    // second call replaces both.
    CLabel* Label(const std::string& text, Vector2 size = {400, 100}) {
        auto* label = MakeGraphic<CLabel>("Label", size);
        label->SetText(text);
        spacing = label->GetGameObject()->AddComponent<TextSpacing>();
        spacing->SetEnabled(false);
        plain = Rebuilt(label).vertices;
        spacing->SetEnabled(true);
        spacing->textSpacing = 4;
        return label;
    }
    // How far each glyph quad (four vertices) moved right.
    std::vector<float> Shifts(CLabel* label) {
        const std::vector<UIVertex>& v = Rebuilt(label).vertices;
        std::vector<float> shifts;
        EXPECT_EQ(v.size(), plain.size());
        for (size_t i = 0; i + 3 < v.size(); i += 4) {
            // The four corners must move by the same amount, or the glyph would be stretched.
            for (size_t k = 1; k < 4; ++k) {
                EXPECT_EQ(v[i + k].position.x - plain[i + k].position.x, v[i].position.x - plain[i].position.x);
            }
            EXPECT_EQ(v[i].position.y, plain[i].position.y);
            shifts.push_back(v[i].position.x - plain[i].position.x);
        }
        return shifts;
    }

    TextSpacing* spacing = nullptr;
    std::vector<UIVertex> plain;
};

TEST_F(Spacing, TheSecondLetterMovesAndTheSpaceCountsNothing) {
    CLabel* label = Label("A B");
    // Three quads come back because the space has one too. B is the second counted letter and
    // moves 1 x 4; had the space counted, it would move 8.
    EXPECT_EQ(Shifts(label), (std::vector<float>{0, 0, 4})) << "the space has no width: it is no glyph of the line";
}

TEST_F(Spacing, EveryWrappedLineStartsItsCountAgain) {
    // Two words too wide for one line: "AB" and "CD" on lines of their own.
    CLabel* label = Label("AB CD", {20, 100});
    const std::vector<float> shifts = Shifts(label);
    // Five quads, one for each character. Index 2 is the space at the line break, whose shift is
    // left unchecked.
    ASSERT_EQ(shifts.size(), 5u);
    EXPECT_EQ(shifts[0], 0);
    EXPECT_EQ(shifts[1], 4);
    EXPECT_EQ(shifts[3], 0) << "the first glyph of the second line stays";
    EXPECT_EQ(shifts[4], 4);
}

TEST_F(Spacing, WithoutATextComponentItLogsAndChangesNothing) {
    auto* image = MakeGraphic<engine::Image>("Icon");
    image->GetGameObject()->AddComponent<TextSpacing>()->textSpacing = 10;
    const std::vector<UIVertex> v = Rebuilt(image).vertices;
    EXPECT_TRUE(Logged(engine::LogType::Error, "Missing Text component"));
    ASSERT_EQ(v.size(), 4u);
    // The lower right corner of a 100 x 50 rect centred on its pivot, where it would be without
    // the effect.
    EXPECT_EQ(v[3].position, engine::Vector3(50, -25, 0));
}

}  // namespace
