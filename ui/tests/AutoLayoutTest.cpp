#include <gtest/gtest.h>

#include <string>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "ui/Base/CAutoLayerOut.h"
#include "ui/Base/CAutoScreen.h"
#include "ui/tests/UiWorld.h"

namespace {

using Assets::Plugins::VeskUI::Base::CAutoLayerOut;
using Assets::Plugins::VeskUI::Base::CAutoScreen;
using Assets::Plugins::VeskUI::Base::CAutoSize;
using engine::ContentSizeFitter;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using FitMode = ContentSizeFitter::FitMode;
using Type = CAutoLayerOut::CAutoType;
using uitest::MakeRect;

constexpr float kEps = 1e-3f;

struct AutoLayerOut : uitest::UiWorld {
    RectTransform* reference = MakeRect("Reference", rootRect, {200, 50});
    engine::Text* text = reference->GetGameObject()->AddComponent<engine::Text>();
    RectTransform* self = MakeRect("Self", rootRect, {100, 100});
    CAutoLayerOut* layout = nullptr;

    AutoLayerOut() {
        text->SetFontSize(20);
        text->SetText("a few words of text");
    }
    void Fit(FitMode horizontal, FitMode vertical) {
        auto* fitter = reference->GetGameObject()->AddComponent<ContentSizeFitter>();
        fitter->SetHorizontalFit(horizontal);
        fitter->SetVerticalFit(vertical);
    }
    Vector2 SelfSize() const { return {self->GetRect().width, self->GetRect().height}; }
};

TEST_F(AutoLayerOut, FollowsTheReferenceOnItsAxisWithTheTextsPreferredSizeWhenAFitterSizesIt) {
    ASSERT_GT(std::abs(text->PreferredWidth() - 200), 1) << "the text must not be as wide as its rect";
    ASSERT_GT(std::abs(text->PreferredHeight() - 50), 1);
    const struct {
        const char* name;
        Type type;
        FitMode horizontal, vertical;
        bool fitter;
        float extra;
        Vector2 expected;
    } cases[] = {
        {"height from the rect", Type::Height, FitMode::Unconstrained, FitMode::Unconstrained, false, 10, {100, 60}},
        {"width from the rect", Type::Width, FitMode::Unconstrained, FitMode::Unconstrained, false, 5, {205, 100}},
        {"width from the text",
         Type::Width,
         FitMode::PreferredSize,
         FitMode::Unconstrained,
         true,
         4,
         {text->PreferredWidth() + 4, 100}},
        {"height from the text",
         Type::Height,
         FitMode::Unconstrained,
         FitMode::PreferredSize,
         true,
         0,
         {100, text->PreferredHeight()}},
        {"a fitter on the other axis leaves the rect",
         Type::Width,
         FitMode::Unconstrained,
         FitMode::PreferredSize,
         true,
         0,
         {200, 100}},
    };
    for (const auto& c : cases) {
        engine::GameObject* fitterHost = reference->GetGameObject();
        if (auto* old = fitterHost->GetComponent<ContentSizeFitter>()) engine::Object::DestroyImmediate(old);
        if (auto* old = self->GetGameObject()->GetComponent<CAutoLayerOut>()) engine::Object::DestroyImmediate(old);
        reference->SetSizeDelta({200, 50});
        self->SetSizeDelta({100, 100});
        if (c.fitter) Fit(c.horizontal, c.vertical);

        layout = self->GetGameObject()->AddComponent<CAutoLayerOut>();
        layout->SetLayoutType(c.type);
        layout->SetExtra(c.extra);
        layout->SetReferenceTrans(reference);
        EXPECT_NEAR(SelfSize().x, c.expected.x, kEps) << c.name;
        EXPECT_NEAR(SelfSize().y, c.expected.y, kEps) << c.name;
    }
}

TEST_F(AutoLayerOut, KeepsFollowingEachFrameAndStaysStillWithItsOwnFitterOrNoReference) {
    layout = self->GetGameObject()->AddComponent<CAutoLayerOut>();
    layout->SetExtra(20);
    EXPECT_NEAR(SelfSize().y, 100, kEps) << "no reference: nothing";
    layout->SetReferenceTrans(reference);
    EXPECT_NEAR(SelfSize().y, 70, kEps);
    EXPECT_FLOAT_EQ(layout->ReferenceHeight(), 50);

    layout->SetReferenceSize({200, 80});
    h.Step();
    EXPECT_NEAR(SelfSize().y, 100, kEps) << "the reference grew; the frame's check followed";

    RectTransform* fitted = MakeRect("Fitted", rootRect, {100, 100});
    fitted->GetGameObject()->AddComponent<ContentSizeFitter>();
    auto* still = fitted->GetGameObject()->AddComponent<CAutoLayerOut>();
    still->SetReferenceTrans(reference);
    h.Step();
    EXPECT_NEAR(fitted->GetRect().height, 100, kEps) << "its own fitter decides its size";
}

struct AutoScreen : uitest::UiWorld {
    RectTransform* panel = MakeRect("Panel", rootRect, {400, 400});
    RectTransform* before = MakeRect("Before", panel, {10, 10});
    RectTransform* bg = MakeRect("Bg", panel, {300, 200});
    RectTransform* after = MakeRect("After", panel, {10, 10});

    AutoScreen() { panel->SetAnchoredPosition({100, 50}); }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
};

TEST_F(AutoScreen, MatchesTheRootAndSitsOnItsCentreInItsOwnHierarchyFollowingMoves) {
    auto* screen = bg->GetGameObject()->AddComponent<CAutoScreen>();
    EXPECT_FLOAT_EQ(screen->OrgWidth(), 300);
    EXPECT_FLOAT_EQ(screen->OrgHeight(), 200);
    h.Step();
    EXPECT_NEAR(bg->GetRect().width, 720, kEps);
    EXPECT_NEAR(bg->GetRect().height, 1280, kEps);
    EXPECT_EQ(bg->Parent(), panel);
    EXPECT_EQ(bg->GetSiblingIndex(), 1);
    EXPECT_LT(Distance(bg->Position(), rootRect->Position()), kEps);

    panel->SetAnchoredPosition({-30, 200});
    h.Step();
    EXPECT_LT(Distance(bg->Position(), rootRect->Position()), kEps) << "moved back onto the centre";
}

TEST_F(AutoScreen, AutoSizeCoversTheRootFromTheWakingScaleWithoutCompounding) {
    const struct {
        const char* name;
        Vector2 size;
        Vector3 wakeScale;
        Vector3 expected;
    } cases[] = {
        {"both short: the larger factor", {360, 320}, {1, 1, 1}, {4, 4, 4}},
        {"one side short", {800, 640}, {1, 1, 1}, {2, 2, 2}},
        {"from a smaller waking scale", {360, 320}, {0.5f, 0.5f, 1}, {2, 2, 4}},
        {"larger than the root", {800, 1500}, {1, 1, 1}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        RectTransform* rect = MakeRect(c.name, panel, c.size);
        rect->SetLocalScale(c.wakeScale);
        auto* cover = rect->GetGameObject()->AddComponent<CAutoSize>();
        h.Step();
        for (int again = 0; again < 2; ++again) {
            const Vector3 scale = rect->LocalScale();
            EXPECT_NEAR(scale.x, c.expected.x, kEps) << c.name << " call " << again;
            EXPECT_NEAR(scale.y, c.expected.y, kEps) << c.name << " call " << again;
            EXPECT_NEAR(scale.z, c.expected.z, kEps) << c.name << " call " << again;
            cover->AutoSize();
        }
        EXPECT_NEAR(rect->GetRect().width, c.size.x, kEps) << c.name << ": its own size is kept";
        EXPECT_LT(Distance(rect->Position(), rootRect->Position()), kEps) << c.name;
    }
    // Scaled by hand, a cover larger than the root goes back to the scale it woke with.
    RectTransform* big = MakeRect("Big", panel, {800, 1500});
    auto* cover = big->GetGameObject()->AddComponent<CAutoSize>();
    h.Step();
    cover->SetScale({3, 3, 3});
    cover->AutoSize();
    EXPECT_NEAR(big->LocalScale().x, 1, kEps);
}

}  // namespace
