#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"

namespace {

using engine::EventSystem;
using engine::GameObject;
using engine::Image;
using engine::Mask;
using engine::RectTransform;
using engine::Vector2;
using uitest::UiTest;

// The screen's centre is the canvas's origin.
constexpr Vector2 kCentre{960, 540};

// Makes its object take presses.
class Pressable : public engine::Component, public engine::IPointerDownHandler {
public:
    void OnPointerDown(engine::PointerEventData&) override {}
};

// Behind: a wide image under everything. In front: an outer mask (x -200..200 from the centre),
// a viewport mask inside it (x 50..250) and an item in the viewport (x 150..350), the item reaching
// out of both masks.
struct MaskTest : UiTest {
    engine::Canvas* canvas = MakeCanvas();
    RectTransform* behind = Make("Behind", RectOf(canvas), {1000, 1000}, {0, 0});
    RectTransform* outer = Make("Outer", RectOf(canvas), {400, 400}, {0, 0});
    RectTransform* viewport = Make("Viewport", outer, {200, 200}, {150, 0});
    RectTransform* item = Make("Item", viewport, {200, 100}, {100, 0});
    Mask* outerMask = Add<Mask>(outer);
    Mask* viewportMask = Add<Mask>(viewport);

    void SetUp() override {
        Add<Pressable>(behind);
        Add<Pressable>(item);
    }
    static RectTransform* Make(const std::string& name, RectTransform* parent, Vector2 size, Vector2 position) {
        RectTransform* rect = MakeRect(name, parent, size);
        rect->SetAnchoredPosition(position);
        Add<Image>(rect);
        return rect;
    }
    // Who takes a press at this offset from the centre; null when the hit object has no handler.
    GameObject* PressedAt(Vector2 offset) {
        EventSystem& events = EventSystem::Current();
        events.PointerDown(kCentre + offset);
        GameObject* pressed = events.Pointer().pointerPress.Get();
        events.PointerUp(kCentre + offset);
        return pressed;
    }
};

TEST_F(MaskTest, APressOutsideAMaskGoesToWhatLiesBehind) {
    struct Case {
        bool outerOn, viewportOn;
        float x;
        const char* expected;  // null: a mask's own image takes the press, and it has no handler
    };
    const Case cases[] = {
        {true, true, 175, "Item"},                                   // inside both masks
        {true, true, 225, "Behind"},                                 // inside the viewport, outside the outer mask
        {true, true, 300, "Behind"},                                 // outside both
        {true, true, 100, nullptr},                                  // the viewport itself, beside the item
        {true, true, 450, "Behind"},  {true, false, 225, "Behind"},  // the outer mask still applies
        {true, false, 175, "Item"},   {false, true, 225, "Item"},    // the viewport alone allows it
        {false, true, 300, "Behind"}, {false, false, 300, "Item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "outer " << c.outerOn << ", viewport " << c.viewportOn << ", x " << c.x);
        outerMask->SetEnabled(c.outerOn);
        viewportMask->SetEnabled(c.viewportOn);
        GameObject* pressed = PressedAt({c.x, 0});
        if (c.expected) {
            ASSERT_TRUE(pressed);
            EXPECT_EQ(pressed->Name(), c.expected);
        } else {
            EXPECT_EQ(pressed, nullptr);
        }
    }
}

TEST_F(MaskTest, AHiddenMaskGraphicDrawsNothingButStillMasksAndTakesRays) {
    auto* viewportImage = viewport->GetGameObject()->GetComponent<Image>();
    h.Step();
    EXPECT_EQ(viewportImage->GetMesh().vertices.size(), 4u);
    const int32_t marks = viewportImage->DirtyCounters().verticesDirty;
    viewportMask->SetShowMaskGraphic(false);
    viewportMask->SetShowMaskGraphic(false);
    EXPECT_EQ(viewportImage->DirtyCounters().verticesDirty, marks + 1);
    h.Step();
    EXPECT_TRUE(viewportImage->GetMesh().vertices.empty());
    EXPECT_EQ(item->GetGameObject()->GetComponent<Image>()->GetMesh().vertices.size(), 4u);  // nothing is clipped

    EXPECT_EQ(PressedAt({100, 0}), nullptr);
    EXPECT_EQ(PressedAt({175, 0}), item->GetGameObject());
    EXPECT_EQ(PressedAt({300, 0}), behind->GetGameObject());

    // Without the mask the graphic draws again.
    viewportMask->SetEnabled(false);
    h.Step();
    EXPECT_EQ(viewportImage->GetMesh().vertices.size(), 4u);
}

TEST_F(MaskTest, AMaskWithoutAGraphicMasksNothing) {
    RectTransform* bare = MakeRect("Bare", RectOf(canvas), {10, 10});
    Mask* mask = Add<Mask>(bare);
    RectTransform* child = Make("Child", bare, {100, 100}, {0, 0});
    Add<Pressable>(child);
    EXPECT_FALSE(mask->MaskEnabled());
    EXPECT_TRUE(outerMask->MaskEnabled());
    EXPECT_EQ(PressedAt({-40, 40}), child->GetGameObject());
}

}  // namespace
