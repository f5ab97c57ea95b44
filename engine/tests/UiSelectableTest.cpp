/*
 * Drives buttons and sliders with screen-space pointer input through the current EventSystem, then
 * checks what their listeners recorded. Each fixture builds its canvas and widgets in member
 * initialisers, so every test starts with a fresh tree, and SetUp attaches the listeners before
 * the test body runs. Positions are offsets from the middle of the 1920 x 1080 screen, with one
 * canvas unit to a pixel.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace {

using engine::Button;
using engine::EventSystem;
using engine::Image;
using engine::RectTransform;
using engine::Slider;
using engine::Vector2;
using uitest::UiTest;

// The screen's centre is the canvas's origin.
constexpr Vector2 kCentre{960, 540};

// Members initialise in the order written, after the base's harness: the canvas must precede the
// rect parented to it, and the rect its components.
struct ButtonTest : UiTest {
    engine::Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeRect("Btn", RectOf(canvas), {200, 80});
    Image* image = Add<Image>(rect);
    Button* button = Add<Button>(rect);
    int clicks = 0;

    void SetUp() override { button->OnClick().AddListener([this] { ++clicks; }); }
    EventSystem& Events() { return EventSystem::Current(); }
};

// The centred 200 x 80 button reaches 100 sideways and 40 up or down, so (90, 30) hits it and
// (110, 0) misses by 10.
TEST_F(ButtonTest, AClickOnTheButtonCallsItsListenersOnce) {
    Events().Click(kCentre + Vector2(90, 30));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Events().CurrentSelectedGameObject(), rect->GetGameObject());
    Events().Click(kCentre + Vector2(110, 0));  // outside; also clears the selection
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Events().CurrentSelectedGameObject(), nullptr);

    // Pressed on the button, released elsewhere: no click.
    Events().PointerDown(kCentre);
    Events().PointerUp(kCentre + Vector2(300, 0));
    EXPECT_EQ(clicks, 1);
}

// The count carries over between steps: 0 until the one click that gets through, then 1 to the
// end.
TEST_F(ButtonTest, NoClickWhenNotInteractableHiddenOrCovered) {
    button->SetInteractable(false);
    Events().Click(kCentre);
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);

    // A later sibling draws on top and takes the click, unless it is no raycast target.
    RectTransform* cover = MakeRect("Cover", RectOf(canvas), {400, 400});
    auto* coverImage = Add<Image>(cover);
    Events().Click(kCentre);
    EXPECT_EQ(clicks, 0);
    coverImage->SetRaycastTarget(false);
    Events().Click(kCentre);
    EXPECT_EQ(clicks, 1);

    rect->GetGameObject()->SetActive(false);
    Events().Click(kCentre);
    EXPECT_EQ(clicks, 1);
    rect->GetGameObject()->SetActive(true);
    // The button is active and its cover lets clicks pass, so only the disabled raycaster can stop
    // this one.
    RectOf(canvas)->GetGameObject()->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
    Events().Click(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AFailingListenerIsReportedAndTheOthersStillRun) {
    // Added between the SetUp listener and the counting one, so the two counts show that the throw
    // stops neither.
    button->OnClick().AddListener([] { throw std::runtime_error("boom"); });
    int after = 0;
    const int32_t id = button->OnClick().AddListener([&] { ++after; });
    Events().Click(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(Logged(engine::LogType::Error, "boom"));
    button->OnClick().RemoveListener(id);
    Events().Click(kCentre);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, TheTopmostCanvasByLayerAndOrderTakesTheClick) {
    engine::Canvas* top = MakeCanvas("Top");
    RectTransform* other = MakeRect("Other", RectOf(top), {50, 50});
    auto* otherButton = Add<Button>(other);
    // The button is added before its image here, the reverse of the fixture, and must still take
    // the click.
    Add<Image>(other);
    int otherClicks = 0;
    otherButton->OnClick().AddListener([&] { ++otherClicks; });
    top->SetSortingOrder(1);
    Events().Click(kCentre);
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(clicks, 0);
    canvas->SetSortingOrder(2);
    Events().Click(kCentre);
    EXPECT_EQ(clicks, 1);
    // Both canvases contribute a hit at the centre, sorted topmost first: order 2 comes ahead of
    // order 1.
    const auto hits = Events().RaycastAll(kCentre);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get(), rect->GetGameObject());
}

struct SliderTest : UiTest {
    engine::Canvas* canvas = MakeCanvas();
    RectTransform* bar = MakeRect("ProBar", RectOf(canvas), {400, 40});
    RectTransform* area = MakeRect("FillArea", bar, {0, 0});
    RectTransform* fill = MakeRect("Fill", area, {0, 0});
    Slider* slider = nullptr;
    std::vector<float> changes;

    void SetUp() override {
        // Stretched anchors with a zero size delta make the area as wide as the bar, 400, so the
        // fill's width can be read as a share of that.
        area->SetAnchorMin({0, 0});
        area->SetAnchorMax({1, 1});
        Add<Image>(bar);
        slider = Add<Slider>(bar);
        slider->SetFillRect(fill);
        slider->OnValueChanged().AddListener([this](float v) { changes.push_back(v); });
    }
};

// 1.5 clamps to 1 and -3 to 0, so the repeated 1 and 0 change nothing and five calls give three
// notices. At 0.25 the fill is 0.25 * 400 = 100 wide.
TEST_F(SliderTest, ValueIsClampedAndListenersHearOnlyRealChanges) {
    slider->SetValue(1.5f);
    slider->SetValue(1);
    slider->SetValue(-3);
    slider->SetValue(0);
    slider->SetValue(0.25f);
    EXPECT_EQ(changes, (std::vector<float>{1, 0, 0.25f}));
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(fill->GetRect().width, 100);
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_EQ(changes.size(), 3u);

    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    // 3.4 rounds to 3, and 3 of a 0 to 10 range is 0.3.
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 3);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.3f);
}

// The value is the distance from the bar's left end over its width: (-100 + 200) / 400 = 0.25,
// then 300 / 400 = 0.75. The release repeats the last position, so it adds no fourth change.
TEST_F(SliderTest, PressingAndDraggingSetTheValueFromThePointer) {
    EventSystem& events = EventSystem::Current();
    events.PointerDown(kCentre + Vector2(-100, 0));  // a quarter along the 400-wide bar
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    events.PointerMove(kCentre + Vector2(100, 5));
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    events.PointerMove(kCentre + Vector2(500, 5));  // past the end: clamped
    events.PointerUp(kCentre + Vector2(500, 5));
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1}));
}

}  // namespace
