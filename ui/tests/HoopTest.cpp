/*
 * Checks a ring of items, CHoop, by its angles, places, scales, draw order and callbacks while it
 * is turned by drags, clicks, direct calls and scripts. Build makes a fresh ring on the canvas,
 * and its two callbacks append the data index of the item told to `centred` and `selected`, which
 * the tests compare. Angles are in degrees, with 270 the front, at the bottom of the ellipse, and
 * 90 the back. A turn that springs advances only with the frames stepped, so SpringFrames has to
 * run before the centred item is checked. A test that builds several rings calls Discard between
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/CHoop.h"
#include "ui/Util/VeskUIUtil.h"
#include "ui/tests/ListWorld.h"
#include "ui/tests/RenderWorld.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::reflect::ScriptValue;
using engine::testing::UiDriver;

constexpr float kEps = 1e-3f;
constexpr float kRad = 3.14159265358979f / 180;

using uitest::Numbers;

// Hoops of radius 100 tilted 30 degrees (a vertical radius of 50), cells 100 x 100, the data the
// numbers 0, 1, ... so an item's data is its index.
class Hoops : public uitest::UiTest, protected uitest::RenderScripts {
protected:
    using engine::testing::ScriptFixture::Run;

    Hoops() {
        Qy::RegisterUiScriptTypes(engine::reflect::Registry::Global());
        StartScripts();
        canvas = RectOf(MakeCanvas());
    }

    CHoop* Build(int32_t count, bool is3D = true) {
        // The view stays inactive while its parts are added, so the hoop wakes with its content,
        // template and callbacks already set. The data comes after that, and each change of data
        // lays out the ring.
        RectTransform* view = MakeRect("Hoop", canvas, {600, 400});
        view->GetGameObject()->SetActive(false);
        Add<engine::Image>(view);
        content = MakeRect("Content", view, {600, 400});
        hoop = Add<CHoop>(view);
        hoop->is3D = is3D;
        hoop->content = content;
        hoop->itemRenderTemplate = uitest::MakeCellTemplate({100, 100});
        hoop->AddOnCenter([this](const ScriptValue& data) { centred.push_back(Index(data)); });
        hoop->AddSelect([this](const ScriptValue& data) { selected.push_back(Index(data)); });
        view->GetGameObject()->SetActive(true);
        hoop->SetDataProvider(Numbers(count));
        return hoop;
    }
    void Discard() {
        // `hoop` dangles from here until the next Build. The two lists are emptied with it, or the
        // next case would still find this one's indices in them.
        engine::Object::DestroyImmediate(hoop->GetGameObject());
        centred.clear();
        selected.clear();
    }
    // Data that is no number gives -1, which matches no item.
    static int32_t Index(const ScriptValue& data) { return static_cast<int32_t>(data.Number().value_or(-1)); }

    // Looks up by data index in Renders(), whose order stays put when the ring turns; DrawOrder()
    // is the one that changes. The index must be below the item count, as nothing checks it here.
    const BaseRender& Item(int32_t index) const { return *hoop->Renders()[static_cast<size_t>(index)]; }
    // An index without an angle gives -1, which lies outside [0, 360) and so equals no real angle.
    float Angle(int32_t index) const { return hoop->AngleOf(index).value_or(-1); }
    // Where an item at angle `a` stands, and its scale.
    static Vector2 PlaceAt(float a, float tilt = 30) {
        // The tilt flattens only the height: at 270 degrees the place is (0, -100 * sin 30) = (0,
        // -50), at 0 degrees it is (100, 0). A tilt of 0 would put every item on one line.
        return {std::cos(a * kRad) * 100, std::sin(a * kRad) * 100 * std::sin(tilt * kRad)};
    }
    // Runs from 1 at the front to 0.5 at the back: sin 270 = -1 gives 0.75 + 0.25, sin 90 = 1
    // gives 0.75 - 0.25, and both sides get 0.75.
    static float ScaleAt(float a) { return 0.75f - std::sin(a * kRad) * 0.25f; }
    void ExpectAt(int32_t index, float a) {
        SCOPED_TRACE(index);
        // The place and scale are computed from the expected angle, not the reported one, so a
        // right angle with a stale transform still fails. This fits tilted hoops only, since
        // PlaceAt is left at its 30 degrees.
        EXPECT_NEAR(Angle(index), a, kEps);
        const RectTransform* rect = Item(index).SelfTransform();
        EXPECT_NEAR(rect->AnchoredPosition().x, PlaceAt(a).x, kEps);
        EXPECT_NEAR(rect->AnchoredPosition().y, PlaceAt(a).y, kEps);
        EXPECT_NEAR(rect->LocalScale().x, ScaleAt(a), kEps);
    }
    std::vector<int32_t> DrawOrder() const {
        std::vector<int32_t> order;
        // Goes from the back to the front, so the last index is the item painted over the others.
        for (const CHoop::RenderPtr& render : hoop->DrawOrder()) order.push_back(Index(render->data()));
        return order;
    }
    // A drag straight to the side by `dx`, as the event system hands it over.
    void DragBy(float dx) {
        engine::PointerEventData eventData;
        eventData.position = {500, 300};
        hoop->OnBeginDrag(eventData);
        eventData.delta = {dx, 0};
        eventData.position += eventData.delta;
        hoop->OnDrag(eventData);
        hoop->OnEndDrag(eventData);
    }
    // Frames until the spring-back ends.
    int32_t SpringFrames() {
        int32_t frames = 0;
        // The cap turns a spring that never ends into a wrong frame count instead of a hanging
        // test.
        while (hoop->IsSpringing() && frames < 1000) {
            h.Step();
            ++frames;
        }
        return frames;
    }

    RectTransform* canvas = nullptr;
    RectTransform* content = nullptr;
    CHoop* hoop = nullptr;
    std::vector<int32_t> centred;
    std::vector<int32_t> selected;
};

TEST_F(Hoops, FourItemsStartAQuarterApartFromTheFrontWhichIsFullSizeAndDrawnLast) {
    Build(4);
    // Items stand 360 / 4 = 90 degrees apart, counted up from 270 and wrapped at 360: 270, 360 =
    // 0, 90, 180.
    const float starts[] = {270, 0, 90, 180};
    for (int32_t i = 0; i < 4; ++i) ExpectAt(i, starts[i]);
    EXPECT_EQ(hoop->Front(), &Item(0));
    EXPECT_NEAR(Item(0).SelfTransform()->LocalScale().x, 1, kEps);
    EXPECT_NEAR(Item(2).SelfTransform()->LocalScale().x, 0.5f, kEps) << "the back is minScale";
    EXPECT_NEAR(VeskUIUtil::GetGroupAlpha(Item(2).Render()->GetGameObject()), 0.5f, kEps);
    // The front item is opaque without a CanvasGroup; only a faded one needs the component.
    EXPECT_EQ(Item(0).Render()->GetGameObject()->GetComponent<engine::CanvasGroup>(), nullptr);
    // The sides tie at 180 and keep their order.
    EXPECT_EQ(DrawOrder(), (std::vector<int32_t>{2, 1, 3, 0}));
    for (int32_t i = 0; i < 4; ++i) {
        // Later siblings are painted over earlier ones, so the place among the children has to
        // match the draw order.
        EXPECT_EQ(hoop->DrawOrder()[static_cast<size_t>(i)]->SelfTransform()->GetSiblingIndex(), i);
    }
    EXPECT_EQ(Item(1).Render()->GetGameObject()->Name(), "Item1");
    // Index 4 is one past the last item and has no angle.
    EXPECT_FALSE(hoop->AngleOf(4));
}

TEST_F(Hoops, AFlatHoopHidesTheBackHalf) {
    Build(4, false);
    // Without 3D the tilt is 0, so the vertical radius is 100 * sin 0 = 0 and the back items would
    // lie right behind the front ones.
    EXPECT_EQ(hoop->rotationX, 0);
    EXPECT_FALSE(Item(2).Render()->GetGameObject()->ActiveSelf()) << "at 90";
    for (const int32_t shown : {0, 1, 3}) EXPECT_TRUE(Item(shown).Render()->GetGameObject()->ActiveSelf()) << shown;
    EXPECT_NEAR(Item(0).SelfTransform()->AnchoredPosition().y, 0, kEps) << "no tilt";
    hoop->Rotate(-90);
    EXPECT_FALSE(Item(3).Render()->GetGameObject()->ActiveSelf()) << "turned from 180 to 90";
    EXPECT_TRUE(Item(2).Render()->GetGameObject()->ActiveSelf()) << "turned from 90 to 0";
}

TEST_F(Hoops, ADragTurnsTheRingByNinetyDegreesARadiusAndReordersIt) {
    Build(4);
    engine::PointerEventData eventData;
    hoop->OnBeginDrag(eventData);
    // The turn is 90 degrees for each radius of travel: -10 of 100 gives -9 degrees, so 270
    // becomes 261 and 0 wraps to 351.
    eventData.delta = {-10, 0};
    hoop->OnDrag(eventData);
    // A millionth of a unit turns the ring far less than kEps, so the angles below are still those
    // of the first move.
    eventData.delta = {0.000001f, 0};
    hoop->OnDrag(eventData);
    const float turned[] = {261, 351, 81, 171};
    for (int32_t i = 0; i < 4; ++i) ExpectAt(i, turned[i]);
    EXPECT_EQ(DrawOrder(), (std::vector<int32_t>{2, 3, 1, 0}));
    // Far enough to bring the next item round: every angle stays in [0, 360).
    eventData.delta = {-100, 0};
    // A full radius is another -90 degrees: item 2 goes from 81 to -9, which is stored as 351, and
    // item 1 arrives at 261, nearest to the front.
    hoop->OnDrag(eventData);
    const float further[] = {171, 261, 351, 81};
    for (int32_t i = 0; i < 4; ++i) ExpectAt(i, further[i]);
    EXPECT_EQ(hoop->Front(), &Item(1));
}

TEST_F(Hoops, ADragEndSpringsTheFrontOrAfterAFlickItsNeighbourToTheFront) {
    struct Case {
        const char* name;
        float dx;
        int32_t target;
        int32_t frames;  // 2 degrees a frame, the remainder last
    };
    // The frames follow from the angle left. After -30 the ring has turned -27 degrees, so item 1
    // is at 333 with 63 to go: 31 frames of 2 degrees and one of 1. After -10 item 0 is at 261 and
    // needs four frames of 2 and one of 1.
    const Case cases[] = {
        {"a short drag: back to the front", -10, 0, 5},  // 9 degrees
        {"a flick left: the next", -30, 1, 32},          // 63 degrees
        {"a flick right: the previous", 30, 3, 32},
        {"a long drag is no flick", -40, 0, 18},  // 36 degrees
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(4);
        DragBy(c.dx);
        EXPECT_TRUE(centred.empty()) << "not before the spring ends";
        EXPECT_EQ(SpringFrames(), c.frames);
        EXPECT_EQ(centred, std::vector<int32_t>{c.target});
        EXPECT_NEAR(Angle(c.target), 270, kEps);
        EXPECT_EQ(hoop->Front(), &Item(c.target));
        h.Step(1.0f / 60, 3);
        EXPECT_EQ(centred.size(), 1u) << "told once";
        Discard();
    }
    // An item already in front is told at once.
    Build(4);
    // No travel leaves item 0 at 270, so there is no spring to wait for and the callback runs
    // within OnEndDrag.
    DragBy(0);
    EXPECT_FALSE(hoop->IsSpringing());
    EXPECT_EQ(centred, std::vector<int32_t>{0});
}

TEST_F(Hoops, AClickedItemIsSelectedAndSpringsToTheFrontTheShorterWay) {
    Build(4);
    UiDriver driver(h);
    // Item 1 stands at 0 degrees. Going down to 270 is 90 degrees, going up would be 270, so the
    // spring takes 90 / 2 = 45 frames.
    driver.Click(Item(1).Render()->GetGameObject());
    EXPECT_EQ(selected, std::vector<int32_t>{1});
    // A click while springing is told but turns nothing more.
    driver.Click(Item(3).Render()->GetGameObject());
    EXPECT_EQ(selected, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(SpringFrames(), 45) << "90 degrees backwards";
    EXPECT_EQ(centred, std::vector<int32_t>{1});
    ExpectAt(1, 270);
    ExpectAt(3, 90);
}

TEST_F(Hoops, GotoIndexTurnsAtOnceAndTheNewFrontIsOpaque) {
    Build(4);
    // Item 2 is at the back, so this is half a turn made without a spring; item 0 changes places
    // with it.
    hoop->GotoIndex(2);
    EXPECT_EQ(centred, std::vector<int32_t>{2});
    ExpectAt(2, 270);
    ExpectAt(0, 90);
    EXPECT_NEAR(VeskUIUtil::GetGroupAlpha(Item(2).Render()->GetGameObject()), 1, kEps) << "it was 0.5 at the back";
    // One below and one past the valid range 0 to 3: neither turns the ring nor tells the callback
    // again.
    for (const int32_t outside : {-1, 4}) {
        hoop->GotoIndex(outside);
        EXPECT_EQ(centred.size(), 1u);
    }
    EXPECT_FALSE(hoop->IsSpringing());
}

TEST_F(Hoops, GotoNextAndGotoLastTurnByOneItemOfTheRing) {
    struct Case {
        int32_t count;
        bool next;
        int32_t front;
        int32_t frames;
    };
    // GotoNext raises the angles, so the item at 180, the one with the last index, comes to 270;
    // GotoLast lowers them and brings item 1. One step is 360 / count degrees: 90 take 45 frames,
    // 60 take 30.
    const Case cases[] = {{4, true, 3, 45}, {4, false, 1, 45}, {6, true, 5, 30}, {6, false, 1, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << (c.next ? " next" : " last"));
        Build(c.count);
        c.next ? hoop->GotoNext() : hoop->GotoLast();
        c.next ? hoop->GotoLast() : hoop->GotoNext();  // ignored while one runs
        EXPECT_EQ(SpringFrames(), c.frames);
        EXPECT_EQ(centred, std::vector<int32_t>{c.front});
        EXPECT_NEAR(Angle(c.front), 270, kEps);
        Discard();
    }
    Build(0);
    // An empty ring has no angle between items to turn by, so both calls have to leave it at rest.
    hoop->GotoNext();
    hoop->GotoLast();
    EXPECT_FALSE(hoop->IsSpringing()) << "nothing to turn";
}

TEST_F(Hoops, NewDataReusesTheCellsAndNoDataHidesThem) {
    Build(4);
    hoop->SetDataProvider(std::nullopt);
    EXPECT_TRUE(hoop->DrawOrder().empty());
    EXPECT_EQ(hoop->Front(), nullptr);
    // The cells stay under the content, only inactive, which is what lets the next data use them
    // again.
    ASSERT_EQ(content->ChildCount(), 4);
    for (int32_t i = 0; i < 4; ++i) EXPECT_FALSE(content->GetChild(i)->GetGameObject()->ActiveSelf());
    // A drag has no front item to work with here, so it must neither spring nor tell a centre.
    DragBy(-30);
    EXPECT_FALSE(hoop->IsSpringing());
    EXPECT_TRUE(centred.empty());

    hoop->SetDataProvider(Numbers(3));
    EXPECT_EQ(content->ChildCount(), 4) << "no cell made";
    // Three items stand 120 degrees apart: 270, 390 - 360 = 30, 150. The fourth cell is left over.
    const float starts[] = {270, 30, 150};
    for (int32_t i = 0; i < 3; ++i) ExpectAt(i, starts[i]);
    EXPECT_EQ(Item(2).data().Number(), 2);
}

TEST_F(Hoops, ScriptsFeedTheRingAndItsCellsAreBoundToTheirClass) {
    Build(0);
    runtime->SetGlobal("hoop", hoop);
    // Starting from no data, the class and its option are set before the first cell is made. Each
    // cell then logs new, setObj and setData, so entry 3 is the first item's data and entry 12 the
    // fourth's. GotoIndex counts from 0, so 2 is "c". Emptying the data only tells each of the
    // four cells to hide.
    Check(R"(
        assert(CHoop.HoopMode.FixCenter == 0 and CHoop.HoopMode.FreeDrag == 1 and hoop.hoopMode == 0)
        assert(hoop.is3D and hoop.rotationX == 30 and hoop.radius == 100 and hoop.backSpeed == 2)
        assert(hoop.ItemWidth == 100 and hoop.ItemHeight == 100 and math.abs(hoop.minAlpha - 0.5) < 1e-6)
        Cells = Recorder(ALL)
        option = { size = 1 }
        hoop.LuaItemRender = Cells
        hoop.LuaItemRenderOption = option
        centred = {}
        hoop:AddOnCenter(function(d) centred[#centred + 1] = d.id end)
        hoop.LuaDataProvider = { { id = "a" }, { id = "b" }, { id = "c" }, { id = "d" } }
        local one = "new setObj setData "
        assert(Keys() == (one .. one .. one .. one):sub(1, -2), Keys())
        assert(rawequal(log[1][1], option), "new gets the option")
        assert(log[3][2].id == "a" and log[12][2].id == "d")
        hoop:GotoIndex(2)
        assert(centred[1] == "c")
        log = {}
        hoop.LuaDataProvider = {}
        assert(Keys() == "setActive setActive setActive setActive" and log[1][2] == false, Keys())
    )");
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

}  // namespace
