/*
 * Checks how anchors, pivot, size delta and anchored position turn into a rectangle, a local
 * position and corners, and how screen points and subtree boxes map into a rect's own space. The
 * tests build small hierarchies with the fixture's helpers, set the layout inputs and compare the
 * derived values with literal numbers. Screen points are tried with a null camera, where world
 * units are screen pixels, and through a real camera looking at a board. The subtree tests share
 * one content rect with its pivot at the top-left corner, so its own rectangle runs right and down
 * from zero.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIBehaviour.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::RectTransformUtility;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using uitest::UiTest;

// One layout: the fields up to anchored are inputs, those from rect on are the expected results.
// The rect holds x, y, width and height, with x and y the lower-left corner measured from the
// pivot, so they equal minus size times pivot. The local position is the pivot measured from the
// parent's centre.
struct RectCase {
    const char* what;
    Vector2 parentSize;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Rect rect;
    Vector2 localPosition;
    // Each offset is a corner measured from its own anchor: min is anchored - sizeDelta * pivot,
    // max is anchored + sizeDelta * (1 - pivot). In the centred case x gives 10 - 50 = -40 and 10
    // + 50 = 60.
    Vector2 offsetMin, offsetMax;
};

// Tells rects whose size changed from those that merely moved or stayed, by counting the
// callback's calls.
class DimensionCounter : public engine::UIBehaviour {
public:
    int changes = 0;
    void OnRectTransformDimensionsChange() override { ++changes; }
};

using RectTransformTest = UiTest;

// The band case shows all the terms at once. Its anchors span the parent's 400 width, so the width
// is 400 + 10 = 410, while in y they coincide and the height is the size delta, 20. Pivot x 1
// picks the right-hand anchor, 200 from the parent's centre, and the anchored -4 makes the local x
// 196.
TEST_F(RectTransformTest, RectPositionAndOffsetsFollowAnchorsPivotAndParent) {
    const RectCase cases[] = {
        {"centred", {200, 100}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20},
         {-50, -25, 100, 50}, {10, 20}, {-40, -5}, {60, 45}},
        {"stretched with a margin", {200, 100}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0},
         {-90, -45, 180, 90}, {0, 0}, {10, 5}, {-10, -5}},
        {"top-left corner", {200, 100}, {0, 1}, {0, 1}, {0, 1}, {30, 40}, {5, -5},
         {0, -40, 30, 40}, {-95, 45}, {5, -45}, {35, -5}},
        {"horizontal band, pivot right-bottom", {400, 300}, {0, 0.5f}, {1, 0.5f}, {1, 0}, {10, 20}, {-4, 3},
         {-410, 0, 410, 20}, {196, 3}, {-14, 3}, {-4, 23}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* parent = MakeRect("Parent", nullptr, c.parentSize);
        RectTransform* rect = MakeRect("Child", parent);
        rect->SetAnchorMin(c.anchorMin);
        rect->SetAnchorMax(c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchored);
        EXPECT_EQ(rect->GetRect(), c.rect);
        EXPECT_EQ(Vector2(rect->LocalPosition()), c.localPosition);
        // Read back after the other inputs are in place, to show that deriving the local position
        // leaves the stored input intact.
        EXPECT_EQ(rect->AnchoredPosition(), c.anchored);
        EXPECT_EQ(rect->OffsetMin(), c.offsetMin);
        EXPECT_EQ(rect->OffsetMax(), c.offsetMax);
        engine::Object::DestroyImmediate(parent->GetGameObject());
    }
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchorsKeepTheAnchors) {
    RectTransform* parent = MakeRect("Parent", nullptr, {200, 100});
    RectTransform* rect = MakeRect("Child", parent);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    // Size delta is offset max minus offset min: -30 - 10 = -40 and -40 - 20 = -60. The anchored
    // position is offset min plus size delta times the centred pivot: 10 - 20 = -10 and 20 - 30 =
    // -10.
    EXPECT_EQ(rect->SizeDelta(), Vector2(-40, -60));
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(-10, -10));
    EXPECT_EQ(rect->GetRect().size(), Vector2(160, 40));

    // The anchors now span half the parent's width, 100 of 200, and still its whole height of 100.
    // A size of 150 x 30 therefore needs a size delta of 150 - 100 = 50 and 30 - 100 = -70.
    rect->SetAnchorMin({0.2f, 0});
    rect->SetAnchorMax({0.7f, 1});
    const Vector2 anchored = rect->AnchoredPosition();
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30);
    EXPECT_EQ(rect->GetRect().size(), Vector2(150, 30));
    EXPECT_EQ(rect->SizeDelta(), Vector2(50, -70));
    // Resizing grows the rect around its pivot, so the anchored position must not shift.
    EXPECT_EQ(rect->AnchoredPosition(), anchored);
    EXPECT_EQ(rect->AnchorMin(), Vector2(0.2f, 0));
    EXPECT_EQ(rect->AnchoredPosition3D(), Vector3(anchored.x, anchored.y, 0));
    rect->SetAnchoredPosition3D({1, 2, 3});
    // The third component goes straight to the local z, since anchors act in x and y only.
    EXPECT_EQ(rect->LocalPosition().z, 3);
}

TEST_F(RectTransformTest, AParentResizeStretchesAndAnnouncesOnlyTheRectsThatChanged) {
    RectTransform* parent = MakeRect("Parent", nullptr, {200, 100});
    RectTransform* fixed = MakeRect("Fixed", parent, {20, 20});
    fixed->SetAnchoredPosition({30, 10});
    RectTransform* stretched = MakeRect("Stretched", parent, {0, 0});
    stretched->SetAnchorMin({0, 0});
    stretched->SetAnchorMax({1, 1});
    RectTransform* inner = MakeRect("Inner", stretched, {-10, -10});
    inner->SetAnchorMin({0, 0});
    inner->SetAnchorMax({1, 1});
    // Pinned to the top right, it moves with the corner; stretched inside the fixed rect, it stays.
    RectTransform* corner = MakeRect("Corner", parent, {10, 10});
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-5, -5});
    RectTransform* belowFixed = MakeRect("BelowFixed", fixed, {-4, -4});
    belowFixed->SetAnchorMin({0, 0});
    belowFixed->SetAnchorMax({1, 1});
    // The counters join after the layout is set up, so the setters above do not count and the
    // totals belong to the resize below.
    auto* fixedCounter = Add<DimensionCounter>(fixed);
    auto* stretchedCounter = Add<DimensionCounter>(stretched);
    auto* innerCounter = Add<DimensionCounter>(inner);
    auto* belowFixedCounter = Add<DimensionCounter>(belowFixed);

    // Growing the parent by 100 in both axes reaches inner through stretched: 300 - 10 = 290 and
    // 200 - 10 = 190. The notification stops at the fixed rect, whose size is unchanged, so
    // belowFixed hears nothing either.
    parent->SetSizeDelta({300, 200});
    EXPECT_EQ(fixed->AnchoredPosition(), Vector2(30, 10));
    EXPECT_EQ(fixed->GetRect().size(), Vector2(20, 20));
    EXPECT_EQ(stretched->GetRect().size(), Vector2(300, 200));
    EXPECT_EQ(inner->GetRect().size(), Vector2(290, 190));
    EXPECT_EQ(corner->AnchoredPosition(), Vector2(-5, -5));
    // The parent's top-right corner is now at (150, 100) from its centre, and the anchored (-5,
    // -5) is added to that. The local position moves although the anchored one does not.
    EXPECT_EQ(Vector2(corner->LocalPosition()), Vector2(145, 95));
    EXPECT_EQ(belowFixed->GetRect().size(), Vector2(16, 16));
    EXPECT_EQ(fixedCounter->changes, 0);
    EXPECT_EQ(stretchedCounter->changes, 1);
    EXPECT_EQ(innerCounter->changes, 1);
    EXPECT_EQ(belowFixedCounter->changes, 0);

    parent->SetAnchoredPosition({5, 5});  // moving is not resizing
    EXPECT_EQ(stretchedCounter->changes, 1);
}

// Corners run lower-left, upper-left, upper-right, lower-right. World corners take the parent's
// scale before its position: the lower-left is 10 + 2 * 5 = 20 and 20 + 2 * 5 = 30, the
// upper-right 10 + 2 * 45 = 100 and 20 + 2 * 25 = 70.
TEST_F(RectTransformTest, CornersInLocalAndWorldSpace) {
    RectTransform* parent = MakeRect("Parent", nullptr, {200, 100});
    parent->SetLocalPosition({10, 20, 0});
    parent->SetLocalScale({2, 2, 1});
    RectTransform* rect = MakeRect("Child", parent, {40, 20});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({5, 5});

    const auto local = rect->GetLocalCorners();
    EXPECT_EQ(local[0], Vector3(0, 0, 0));
    EXPECT_EQ(local[1], Vector3(0, 20, 0));
    EXPECT_EQ(local[2], Vector3(40, 20, 0));
    EXPECT_EQ(local[3], Vector3(40, 0, 0));
    const auto world = rect->GetWorldCorners();
    EXPECT_EQ(world[0], Vector3(20, 30, 0));
    EXPECT_EQ(world[1], Vector3(20, 70, 0));
    EXPECT_EQ(world[2], Vector3(100, 70, 0));
    EXPECT_EQ(world[3], Vector3(100, 30, 0));
}

TEST_F(RectTransformTest, ScreenPointToLocalPointOnAnOverlayCanvas) {
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        engine::Canvas* canvas = MakeCanvas();
        canvas->SetScaleFactor(scale);
        RectTransform* root = RectOf(canvas);
        // The canvas always covers the 1920 x 1080 screen, so a scale factor of 2 leaves it 960 x
        // 540 of its own units.
        EXPECT_EQ(root->GetRect().size(), Vector2(1920 / scale, 1080 / scale));
        EXPECT_EQ(root->Position(), Vector3(960, 540, 0));
        RectTransform* button = MakeRect("Button", root, {200, 100});
        button->SetAnchoredPosition({100, 50});

        // Canvas units become pixels through the scale: at 2 the button's centre lies at (1160,
        // 640), and a point 20 pixels to its right is 10 units away in local space.
        const Vector2 centre(960 + 100 * scale, 540 + 50 * scale);
        Vector2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *button, centre + Vector2(10 * scale, 5 * scale), nullptr, local));
        EXPECT_EQ(local, Vector2(10, 5));
        // The button reaches 100 units sideways and 50 up from its centre, so (99, 49) is just
        // inside and (101, 0) just outside.
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*button, centre + Vector2(99, 49) * scale,
                                                                       nullptr));
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*button, centre + Vector2(101, 0) * scale,
                                                                        nullptr));
        EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, button->Position()), centre);
        engine::Object::DestroyImmediate(root->GetGameObject());
    }
}

TEST_F(RectTransformTest, ScreenPointToLocalPointThroughACamera) {
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    auto* camera = eye->AddComponent<engine::Camera>();
    eye->GetTransform()->SetPosition({0, 0, -10});
    RectTransform* board = MakeRect("Board", nullptr, {40, 40});

    camera->orthographic = true;
    camera->orthographicSize = 5;
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*board, {960, 540}, camera, local));
    EXPECT_EQ(local, Vector2(0, 0));
    // 10 % of the screen right and up: ndc (0.2, 0.2) of half extents (5 * 16/9, 5).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*board, {960 + 192, 540 + 108}, camera, local));
    EXPECT_EQ(local, Vector2(0.2f * 5 * 1920 / 1080, 1));

    camera->orthographic = false;
    camera->fieldOfView = 90;  // half height 1 at distance 1, so 10 on the board
    // 270 pixels is half of the half screen height, so the ray meets the board at half of 10,
    // which is 5.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*board, {960, 540 + 270}, camera, local));
    EXPECT_EQ(local, Vector2(0, 5));
    // The reverse trip: the same board point projects back to 540 + 270 = 810, and the screen z is
    // the distance from the camera, from -10 to 0.
    const Vector3 screen = camera->WorldToScreenPoint(board->TransformPoint({0, 5, 0}));
    EXPECT_EQ(Vector2(screen), Vector2(960, 810));
    EXPECT_FLOAT_EQ(screen.z, 10);

    // A board behind the camera is not hit.
    board->SetPosition({0, 0, -20});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*board, {960, 540}, camera, local));
}

// A content rect as a scroll view keeps it: 100 x 100, pivot at its top-left corner, so its own
// rectangle spans (0, -100) to (100, 0).
struct SubtreeBoundsTest : UiTest {
    RectTransform* content = MakeRect("Content", nullptr, {100, 100});

    void SetUp() override { content->SetPivot({0, 1}); }

    // The position is where the child's pivot lands, measured from the parent's pivot rather than
    // from an anchor.
    RectTransform* Child(Transform* parent, Vector2 size, Vector3 position, Vector3 euler = {},
                         Vector3 scale = {1, 1, 1}, Vector2 pivot = {0.5f, 0.5f}) {
        RectTransform* rect = MakeRect("Child", parent, size);
        rect->SetPivot(pivot);
        rect->SetLocalPosition(position);
        rect->SetLocalEulerAngles(euler);
        rect->SetLocalScale(scale);
        return rect;
    }
    // Compares with a tolerance because rotated corners come out of sines and cosines.
    static void ExpectBox(const engine::Bounds& b, Vector3 min, Vector3 max) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.min()[i], min[i], 1e-3f) << "min axis " << i;
            EXPECT_NEAR(b.max()[i], max[i], 1e-3f) << "max axis " << i;
        }
    }
};

// Corners are scaled, then rotated, then moved, and the box encloses the result. In the
// quarter-turn case 20 x 10 becomes 40 x 10, then 10 x 40 around (150, -50). An eighth turn of a
// 20 x 20 square reaches half its diagonal, 14.1421.
TEST_F(SubtreeBoundsTest, AChildsBoxInTheRootsSpaceFollowsItsPivotScaleAndRotation) {
    struct Case {
        const char* what;
        Vector2 size, pivot;
        Vector3 position, euler, scale;
        Vector3 min, max;
    };
    const Case cases[] = {
        {"plain", {20, 10}, {0.5f, 0.5f}, {150, -50, 0}, {}, {1, 1, 1}, {140, -55, 0}, {160, -45, 0}},
        {"pivot at the top-left", {20, 10}, {0, 1}, {10, -10, 0}, {}, {1, 1, 1}, {10, -20, 0}, {30, -10, 0}},
        {"scaled", {20, 10}, {0.5f, 0.5f}, {150, -50, 0}, {}, {2, 3, 1}, {130, -65, 0}, {170, -35, 0}},
        {"scaled then turned a quarter", {20, 10}, {0.5f, 0.5f}, {150, -50, 0}, {0, 0, 90}, {2, 1, 1},
         {145, -70, 0}, {155, -30, 0}},
        {"turned an eighth: the box holds the corners", {20, 20}, {0.5f, 0.5f}, {0, 0, 0}, {0, 0, 45}, {1, 1, 1},
         {-14.1421f, -14.1421f, 0}, {14.1421f, 14.1421f, 0}},
        {"turned about y: the box gains depth", {20, 10}, {0.5f, 0.5f}, {0, 0, 0}, {0, 90, 0}, {1, 1, 1},
         {0, -5, -10}, {0, 5, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* child = Child(content, c.size, c.position, c.euler, c.scale, c.pivot);
        ExpectBox(RectTransformUtility::CalculateRelativeRectTransformBounds(*content, *child), c.min, c.max);
        engine::Object::DestroyImmediate(child->GetGameObject());
    }
}

// The last check measures far from the rotated, half-size parent. Far lies (100, 0) from it in the
// content's space; undoing the quarter turn gives (0, -100) and undoing the scale (0, -200). Its
// 20 x 10 size likewise becomes 20 x 40.
TEST_F(SubtreeBoundsTest, NestedChildrenComposeAndOnlyActiveRectsCount) {
    // A parent half size and a quarter turn: its child's x becomes the root's y.
    RectTransform* parent = Child(content, {40, 40}, {50, -50, 0}, {0, 0, 90}, {0.5f, 0.5f, 1});
    // Local (40, 0) is halved and turned to (0, 20), which puts the centre at (50, -30), and the
    // 20 x 10 size becomes 5 x 10.
    RectTransform* grandchild = Child(parent, {20, 10}, {40, 0, 0});
    ExpectBox(RectTransformUtility::CalculateRelativeRectTransformBounds(*content, *grandchild), {47.5f, -35, 0},
              {52.5f, -25, 0});
    // The parent alone spans y -60 to -40; its grandchild raises the top to -25.
    ExpectBox(RectTransformUtility::CalculateRelativeRectTransformBounds(*content, *parent), {40, -60, 0},
              {60, -25, 0});

    // The whole subtree in the content's own space: its rectangle and everything active below it.
    RectTransform* far = Child(content, {20, 10}, {150, -50, 0});
    // Placed far up and to the left, so counting it by mistake would visibly stretch the content's
    // box.
    RectTransform* hidden = Child(content, {10, 10}, {-300, 300, 0});
    hidden->GetGameObject()->SetActive(false);
    ExpectBox(RectTransformUtility::CalculateRelativeRectTransformBounds(*content), {0, -100, 0}, {160, 0, 0});
    // Bounds of nothing active are empty at the origin.
    EXPECT_EQ(RectTransformUtility::CalculateRelativeRectTransformBounds(*content, *hidden), engine::Bounds());

    // Against a root that is not above the child, the path goes through world space.
    ExpectBox(RectTransformUtility::CalculateRelativeRectTransformBounds(*parent, *far), {-10, -220, 0}, {10, -180, 0});
}

}  // namespace
