/*
 * Checks tweens on UI objects by stepping the harness through fixed time slices and reading the
 * tweened property between them. Most tests start a tween through the C++ shortcuts; the last
 * fixture adds a script runtime and starts them from script code on the same kind of image.
 * Besides the values, they check how a tween ends: by completing, by being killed, or by losing
 * its object. The manager's active count shows whether one was left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "UiTestSupport.h"
#include "engine/anim/TweenManager.h"
#include "engine/testing/ScriptRuntime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace {

using engine::CanvasGroup;
using engine::Color;
using engine::Ease;
using engine::Image;
using engine::RectTransform;
using engine::Slider;
using engine::Tween;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

struct UiTweens : uitest::UiTest {
    engine::Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeRect("Item", RectOf(canvas), {100, 100});
};

TEST_F(UiTweens, EachShortcutMovesItsValueAndKillingItsObjectKeepsWhereItIs) {
    // One row per shortcut. `start` returns the object the tween is expected to be targeted at,
    // which is the component for some rows and the rect itself for others; the test later kills by
    // that object.
    struct Case {
        const char* name;
        // Starts a tween from 1 to 0 over one second and gives its target; `read` reads the value.
        std::function<const engine::Object*(RectTransform&)> start;
        std::function<float(RectTransform&)> read;
    };
    const Case cases[] = {
        {"group alpha",
         [](RectTransform& r) {
             auto* group = Add<CanvasGroup>(&r);
             // Linear easing makes the value at half time exactly 0.5; the default ease would give
             // another number.
             Tweens::GroupAlpha(*group, 0, 1)->SetEase(Ease::Linear);
             return group;
         },
         [](RectTransform& r) { return r.GetGameObject()->GetComponent<CanvasGroup>()->Alpha(); }},
        {"graphic alpha",
         [](RectTransform& r) {
             auto* image = Add<Image>(&r);
             image->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
             Tweens::GraphicAlpha(*image, 0, 1)->SetEase(Ease::Linear);
             return image;
         },
         [](RectTransform& r) {
             const Color c = r.GetGameObject()->GetComponent<Image>()->GetColor();
             // The alpha is replaced by 1 on the left, so the comparison covers red, green and
             // blue alone.
             EXPECT_EQ(Color(c.r, c.g, c.b, 1), Color(0.2f, 0.4f, 0.6f, 1)) << "only the alpha moves";
             return c.a;
         }},
        {"graphic colour",
         [](RectTransform& r) {
             auto* image = Add<Image>(&r);
             // No colour is set first, so the row relies on a new image starting with a green of
             // 1.
             Tweens::GraphicColor(*image, Color(0, 0, 0, 0), 1)->SetEase(Ease::Linear);
             return image;
         },
         [](RectTransform& r) { return r.GetGameObject()->GetComponent<Image>()->GetColor().g; }},
        {"slider value",
         [](RectTransform& r) {
             auto* slider = Add<Slider>(&r);
             slider->SetValue(1);
             Tweens::SliderValue(*slider, 0, 1)->SetEase(Ease::Linear);
             return slider;
         },
         [](RectTransform& r) { return r.GetGameObject()->GetComponent<Slider>()->Value(); }},
        {"local scale",
         [](RectTransform& r) {
             Tweens::LocalScale(r, Vector3(0, 0, 0), 1)->SetEase(Ease::Linear);
             return &r;
         },
         [](RectTransform& r) { return r.LocalScale().y; }},
        {"local y scale",
         [](RectTransform& r) {
             // Three different factors, so a tween that also wrote x or z would show up in the
             // reader.
             r.SetLocalScale(Vector3(2, 1, 3));
             Tweens::LocalScaleY(r, 0, 1)->SetEase(Ease::Linear);
             return &r;
         },
         [](RectTransform& r) {
             EXPECT_EQ(r.LocalScale().x, 2) << "only y moves";
             EXPECT_EQ(r.LocalScale().z, 3);
             return r.LocalScale().y;
         }},
        {"anchored position",
         [](RectTransform& r) {
             r.SetAnchoredPosition(Vector2(1, 1));
             Tweens::AnchoredPosition(r, Vector2(0, 0), 1)->SetEase(Ease::Linear);
             return &r;
         },
         [](RectTransform& r) { return r.AnchoredPosition().x; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own object, so a component added by one row can't affect the next.
        RectTransform* item = MakeRect(c.name, RectOf(canvas));
        const engine::Object* target = c.start(*item);
        // Two frames of 0.25 s bring the one-second tween to its middle.
        h.Step(0.25f, 2);
        EXPECT_FLOAT_EQ(c.read(*item), 0.5f);
        // Kill returns how many tweens it ended. The value must then hold at 0.5 through another
        // frame: a completing kill would have jumped to 0, and a missed one would have moved on to
        // 0.25.
        EXPECT_EQ(Tweens::Kill(target), 1) << "the tween is targeted at its object";
        h.Step(0.25f);
        EXPECT_FLOAT_EQ(c.read(*item), 0.5f) << "killed without completing";
    }
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(UiTweens, ATweenOfADestroyedObjectEndsQuietly) {
    auto* group = Add<CanvasGroup>(rect);
    int completed = 0;
    // Holding the shared pointer lets the test ask about the tween after the manager has let go of
    // it.
    std::shared_ptr<Tween> tween = Tweens::GroupAlpha(*group, 0, 1);
    tween->OnComplete([&] { ++completed; });
    h.Step(0.25f);
    engine::Object::DestroyImmediate(rect->GetGameObject());
    // Long enough to pass the tween's end at 1 s, so a tween that had outlived its object would
    // have completed by now.
    h.Step(1);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(h.Console().Count(engine::LogType::Error), 0u);
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(UiTweens, WidthAndHeightMoveInWholeUnitsAndLandOnTheRoundedEnd) {
    struct Case {
        const char* name;
        // Plain function pointers are enough: the shortcuts are static and the readers capture
        // nothing.
        std::shared_ptr<engine::ValueTween<float>> (*tween)(RectTransform&, float, float);
        float (*read)(const engine::Rect&);
        float end;
        float landed;
    };
    const Case cases[] = {
        {"width", &Tweens::Width, [](const engine::Rect& r) { return r.width; }, 150.6f, 151},
        // Halves go to even.
        {"height", &Tweens::Height, [](const engine::Rect& r) { return r.height; }, 37.5f, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* item = MakeRect(c.name, RectOf(canvas), {100, 100});
        c.tween(*item, c.end, 1)->SetEase(Ease::Linear);
        // Ten frames of 0.13 s make 1.3 s, so the one-second tween ends at the eighth frame and
        // the last ones check that it stays put. On the way the sizes are rounded too: the first
        // width is 100 + 50.6 * 0.13 = 106.578, shown as 107.
        for (int frame = 0; frame < 10; ++frame) {
            h.Step(0.13f);
            const float size = c.read(item->GetRect());
            EXPECT_EQ(size, std::nearbyint(size)) << "frame " << frame;
        }
        EXPECT_FLOAT_EQ(c.read(item->GetRect()), c.landed);
    }
}

// UiTweens is the first base, so the engine, canvas and rect exist before the script fixture is
// built and outlive it on the way down.
class ScriptTweens : public UiTweens, protected engine::testing::ScriptFixture {
protected:
    using engine::testing::ScriptFixture::Run;

    // `image` is declared further down but is initialised before this body runs, so the script
    // global gets a real component.
    ScriptTweens() {
        engine::reflect::RegisterEngineCoreTypes(registry);
        StartRuntime();
        runtime->SetGlobal("image", image);
    }
    // Runs before either base is torn down, so the runtime is released while the engine and its
    // objects are still alive.
    ~ScriptTweens() override { runtime.reset(); }

    Image* image = Add<Image>(rect);
};

TEST_F(ScriptTweens, GraphicsFadeAndTintFromScriptsThroughTheirTweens) {
    // `fade` is a script global, which lets a later Run call reach the same tween.
    ASSERT_TRUE(Run("fade = image:DOFade(0, 1)")) << AllErrors();
    h.Step(0.5f);
    // Out-quad at half time has covered 1 - 0.5 * 0.5 = 0.75 of the way, which leaves an alpha of
    // 0.25.
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.25f) << "the default ease, out-quad";
    ASSERT_TRUE(Run("fade:Kill() fadeActive = fade.isActive")) << AllErrors();
    EXPECT_EQ(Global<bool>("fadeActive"), false);
    h.Step(0.5f);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.25f);

    // Starts from the faded alpha of 0.25, so the tween has to bring the alpha back to 1 along
    // with the colour.
    ASSERT_TRUE(Run("tint = image:DOColor({ r = 1, g = 0, b = 0, a = 1 }, 0.5)")) << AllErrors();
    EXPECT_TRUE(engine::TweenManager::Instance().IsTweening(image));
    h.Step(0.5f);
    EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 1));
    // The script can still query its tween after the half second has run out and the tween has
    // finished.
    ASSERT_TRUE(Run("tinted = tint.isComplete")) << AllErrors();
    EXPECT_EQ(Global<bool>("tinted"), true);
}

}  // namespace
