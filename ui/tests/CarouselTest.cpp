#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/testing/UiDriver.h"
#include "engine/tests/UiTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/CFancyList.h"
#include "ui/Core/CFancyRender.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::reflect::ScriptValue;
using Movement = CFancyList::MovementType;
using Direction = CFancyList::MovementDirection;

std::vector<ScriptValue> Numbers(int count) {
    std::vector<ScriptValue> items;
    for (int i = 0; i < count; ++i) items.push_back(ScriptValue::From(i));
    return items;
}

// A carousel 600 x 600 at the screen's centre (List > Viewport > Content), a hidden 100 x 100 cell
// template outside it, and a record of what the list reports.
struct Carousel : uitest::UiTest {
    RectTransform* view = nullptr;
    RectTransform* viewportRect = nullptr;
    RectTransform* contentRect = nullptr;
    CFancyRender* cellTemplate = nullptr;
    CFancyList* list = nullptr;
    engine::Scrollbar* bar = nullptr;
    engine::testing::UiDriver ui{h};
    std::vector<std::string> events;
    std::vector<std::string> sounds;

    Carousel() {
        Qy::RegisterUiScriptTypes(engine::reflect::Registry::Global());
        VeskUIAgent::SetPlaySoundFun([this](const std::string& key) { sounds.push_back(key); });
    }
    ~Carousel() override { VeskUIAgent::SetPlaySoundFun(nullptr); }

    // Built inactive and woken configured, as a template's copy is; `configure` runs before it wakes.
    CFancyList* Build(void (*configure)(Carousel&) = nullptr) {
        view = MakeRect("Fancy", RectOf(MakeCanvas()), {600, 600});
        view->GetGameObject()->SetActive(false);
        Add<engine::Image>(view);
        viewportRect = MakeRect("Viewport", view, {600, 600});
        contentRect = MakeRect("Content", viewportRect, {600, 600});
        RectTransform* cellRect = MakeRect("Cell", nullptr, {100, 100});
        cellTemplate = Add<CFancyRender>(cellRect);
        cellTemplate->showWhiteSource = true;
        cellRect->GetGameObject()->SetActive(false);
        list = Add<CFancyList>(view);
        list->viewport = viewportRect;
        list->renderTemplate = cellTemplate;
        list->AddSelect([this](int32_t i) { events.push_back("select " + std::to_string(i)); });
        list->AddScroll([this](int32_t i) { events.push_back("scroll " + std::to_string(i)); });
        list->AddNextCall([this] { events.push_back("next"); });
        list->AddLastCall([this] { events.push_back("last"); });
        if (configure) configure(*this);
        view->GetGameObject()->SetActive(true);
        return list;
    }

    // Each cell's look lays it out along x: position 0.5 at the centre, 120 px an interval.
    void PlaceCellsByPosition() {
        for (const auto& render : list->Pool()) {
            auto* cell = dynamic_cast<CFancyRender*>(render->Render());
            cell->AddPositionChange([cell](float p) {
                cell->GetRectTransform()->SetAnchoredPosition({(p - 0.5f) * 600, 0});
            });
        }
        list->Refresh();
    }

    // The shown cells' normalised places by item.
    std::map<int, float> Shown() const {
        std::map<int, float> shown;
        for (const auto& render : list->Pool()) {
            const auto* cell = dynamic_cast<const CFancyRender*>(render->Render());
            if (cell->GetGameObject()->ActiveSelf()) shown[cell->Index] = cell->CurrentPosition;
        }
        return shown;
    }
    CFancyRender* CellShowing(int item) const {
        for (const auto& render : list->Pool()) {
            auto* cell = dynamic_cast<CFancyRender*>(render->Render());
            if (cell->GetGameObject()->ActiveSelf() && cell->Index == item) return cell;
        }
        return nullptr;
    }
    // Steps until no animated scroll runs.
    void Settle(int maxFrames = 300) {
        int frames = 0;
        do {
            h.Step();
        } while (++frames < maxFrames && (list->ScrollState().Enable || list->Velocity() != 0));
    }
    Vector2 Centre() const { return engine::testing::UiDriver::ScreenPointOf(view->GetGameObject()); }
};

void ExpectPlaces(const std::map<int, float>& actual, const std::map<int, float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [item, place] : expected) {
        ASSERT_TRUE(actual.count(item)) << "item " << item;
        EXPECT_NEAR(actual.at(item), place, 1e-5f) << "item " << item;
    }
}

TEST_F(Carousel, DefaultsAtPositionZeroShowItemZeroAtTheOffsetWithAPoolCoveringTheView) {
    Build();
    EXPECT_FLOAT_EQ(list->itemScale, 1);
    EXPECT_EQ(list->voiceID, "3100000007");
    EXPECT_EQ(list->scrollDirection, CFancyList::ScrollDirection::Vertical);
    EXPECT_FLOAT_EQ(list->elasticity, 0.1f);
    EXPECT_FLOAT_EQ(list->scrollSensitivity, 1);
    EXPECT_EQ(list->DefaultEasingFunction, engine::Ease::OutCubic);
    EXPECT_TRUE(list->inertia && list->draggable && list->clickable && list->SnapEnabled());
    EXPECT_FLOAT_EQ(list->decelerationRate, 0.03f);
    EXPECT_FLOAT_EQ(list->duration, 0.35f);
    EXPECT_FLOAT_EQ(list->CellInterval(), 0.2f);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 0.5f);
    EXPECT_FALSE(list->Loop());
    EXPECT_EQ(list->SelectIndex(), -1);
    EXPECT_FLOAT_EQ(list->snap.VelocityThreshold, 0.5f);
    EXPECT_FLOAT_EQ(list->snap.Duration, 0.3f);
    EXPECT_EQ(list->snap.Easing, engine::Ease::InOutCubic);
    EXPECT_EQ(list->Content(), contentRect) << "the first child of the first child";
    EXPECT_FLOAT_EQ(list->ViewportSize(), 600);
    EXPECT_FLOAT_EQ(list->ItemHeight(), 100);

    list->SetDataProvider(Numbers(5));
    ASSERT_EQ(list->Pool().size(), 5u);
    EXPECT_EQ(contentRect->ChildCount(), 5);
    // Items -2 and -1 would stand at 0.1 and 0.3.
    ExpectPlaces(Shown(), {{0, 0.5f}, {1, 0.7f}, {2, 0.9f}});
    int hidden = 0;
    for (const auto& render : list->Pool()) hidden += render->Render()->GetGameObject()->ActiveSelf() ? 0 : 1;
    EXPECT_EQ(hidden, 2);

    // A quarter of an interval on, item 0 is ceil'd in from 0.45 and the next cell covers 0.05.
    list->UpdatePosition(0.25f, true);
    ExpectPlaces(Shown(), {{0, 0.45f}, {1, 0.65f}, {2, 0.85f}});

    list->SetCellInterval(0);
    EXPECT_TRUE(Logged(engine::LogType::Error, "a cell interval must be above 0"));
    EXPECT_FLOAT_EQ(list->CellInterval(), 0.2f);
}

TEST_F(Carousel, TargetsAreCircularPositionsEvenWithoutLoopingAndReportTheRoundedItem) {
    Build();
    list->SetDataProvider(Numbers(5));
    struct Case {
        float to, target;
    };
    for (const Case c : {Case{-1, 4}, Case{7, 2}, Case{2.5f, 2.5f}, Case{-0.5f, 4.5f}}) {
        SCOPED_TRACE(c.to);
        events.clear();
        list->ScrollTo(c.to, 0);
        EXPECT_FLOAT_EQ(list->CurrentPosition(), c.target);
        // Half to even.
        const int item = static_cast<int>(std::nearbyint(c.target));
        EXPECT_EQ(events, (std::vector<std::string>{"scroll " + std::to_string(item)}));
        EXPECT_EQ(list->SelectIndex(), item);
    }
}

TEST_F(Carousel, LoopingReBasesTheCurrentPositionAndScrollsTheShorterWay) {
    Build([](Carousel& c) { c.list->SetLoop(true); });
    list->SetDataProvider(Numbers(10));
    list->ScrollTo(1, 0);
    events.clear();
    bool completed = false;
    list->ScrollTo(8, 0.35f, engine::Ease::Unset, [&] {
        completed = true;
        events.push_back("complete");
    });
    EXPECT_FLOAT_EQ(list->CurrentPosition(), 11) << "re-based at once";
    EXPECT_EQ(list->SelectIndex(), 8);
    float previous = list->CurrentPosition();
    int frames = 0;
    while (list->ScrollState().Enable && frames++ < 100) {
        h.Step();
        EXPECT_LE(list->CurrentPosition(), previous) << "backwards";
        previous = list->CurrentPosition();
    }
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(list->CurrentPosition(), 8);
    EXPECT_EQ(events, (std::vector<std::string>{"scroll 8", "complete", "last"}));
    EXPECT_NEAR(frames, 0.35f * 60, 2);

    // Forwards across the end: from 8, item 1 lies three items on.
    events.clear();
    list->ScrollTo(1, 0.35f);
    EXPECT_FLOAT_EQ(list->CurrentPosition(), -2);
    Settle();
    EXPECT_FLOAT_EQ(list->CurrentPosition(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"scroll 1", "next"}));

    // Next and last wrap only when looping.
    list->ScrollTo(9, 0);
    list->ScrollToNext();
    EXPECT_EQ(list->SelectIndex(), 0);
    list->ScrollToLast();
    EXPECT_EQ(list->SelectIndex(), 9);
    list->SetLoop(false);
    list->ScrollToNext();
    EXPECT_EQ(list->SelectIndex(), 9) << "past the end: an elastic return instead";
    EXPECT_TRUE(list->ScrollState().Elastic);
}

TEST_F(Carousel, LoopingMakesABoundedListUnrestricted) {
    Build();
    for (Movement type : {Movement::Elastic, Movement::Clamped, Movement::Unrestricted}) {
        list->movementType = type;
        list->SetLoop(true);
        EXPECT_EQ(list->movementType, Movement::Unrestricted);
        list->SetLoop(false);
    }
}

TEST_F(Carousel, AClickOnTheSelectedCellSelectsItAndOnAnotherScrollsToItWithTheSound) {
    Build([](Carousel& c) { c.list->scrollDirection = CFancyList::ScrollDirection::Horizontal; });
    list->SetDataProvider(Numbers(5));
    list->ScrollTo(0, 0);
    PlaceCellsByPosition();
    events.clear();
    sounds.clear();

    ui.Click(CellShowing(0)->GetGameObject());
    EXPECT_EQ(events, (std::vector<std::string>{"select 0"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{CBaseRender::DEFAULT_SOUND}));

    events.clear();
    sounds.clear();
    ui.Click(CellShowing(1)->GetGameObject());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sounds, (std::vector<std::string>{CBaseRender::DEFAULT_SOUND, "3100000007"}));
    EXPECT_EQ(list->SelectIndex(), 1);
    EXPECT_TRUE(list->ScrollState().Enable);

    // Nothing while it scrolls, nor when not clickable.
    ui.Click(CellShowing(0)->GetGameObject());
    EXPECT_EQ(list->SelectIndex(), 1);
    Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"scroll 1", "next"}));
    list->clickable = false;
    ui.Click(CellShowing(0)->GetGameObject());
    EXPECT_EQ(list->SelectIndex(), 1);
}

TEST_F(Carousel, FalseChecksVetoTheSelectionTheScrollAndThePosition) {
    Build();
    list->SetDataProvider(Numbers(5));
    list->ScrollTo(1, 0);
    list->AddSelectCheckCall([](float index) { return index != 3; });
    list->SetSelectIndex(3);
    EXPECT_EQ(list->SelectIndex(), 1);
    EXPECT_FALSE(list->ScrollState().Enable) << "no scroll either";

    list->AddScrollCheckCall([](float target) { return target < 4; });
    events.clear();
    list->ScrollTo(4, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(list->CurrentPosition(), 1);

    const std::map<int, float> before = Shown();
    list->AddPositionCheckCall([](float) { return false; });
    list->ScrollTo(2, 0);
    EXPECT_FLOAT_EQ(list->CurrentPosition(), 1) << "frozen";
    ExpectPlaces(Shown(), before);
    list->RemovePositionCheckCall();
    list->UpdatePosition(2, true);
    EXPECT_FLOAT_EQ(list->CurrentPosition(), 2);
}

TEST_F(Carousel, AnElasticDragPastTheEndGivesLikeARubberBandAndSpringsBack) {
    Build([](Carousel& c) { c.list->movementType = Movement::Elastic; });
    list->SetDataProvider(Numbers(5));
    list->ScrollTo(0, 0);
    std::vector<float> drags;
    list->OnDrag([&](const engine::PointerEventData&) { drags.push_back(list->CurrentPosition()); });
    ui.Press(Centre());
    for (const Vector2& point : engine::testing::UiDriver::Line(Centre(), Centre() - Vector2{0, 300}, 6))
        ui.Move(point);
    // The drag begins one step in: 250 px of a 600 px viewport past the start show
    // 1 - 1 / (over x 0.55 + 1) of an item.
    const float over = 250.0f / 600;
    EXPECT_NEAR(list->CurrentPosition(), -(1 - 1 / (over * 0.55f + 1)), 1e-4f);
    EXPECT_TRUE(list->Dragging());
    EXPECT_FALSE(drags.empty());
    ui.Release(Centre() - Vector2{0, 300});
    EXPECT_FALSE(list->Dragging());
    h.Step();
    EXPECT_TRUE(list->ScrollState().Elastic);
    float previous = list->CurrentPosition();
    for (int i = 0; i < 120 && list->ScrollState().Enable; ++i) {
        h.Step();
        EXPECT_GE(list->CurrentPosition(), previous);
        previous = list->CurrentPosition();
    }
    EXPECT_FALSE(list->ScrollState().Enable);
    EXPECT_FLOAT_EQ(list->CurrentPosition(), 0);
    EXPECT_EQ(list->SelectIndex(), 0);
}

TEST_F(Carousel, AFlungListCarriesOnAndSnapsToAnItem) {
    Build();
    list->SetDataProvider(Numbers(20));
    list->ScrollTo(0, 0);
    sounds.clear();
    events.clear();
    ui.Drag(engine::testing::UiDriver::Line(Centre(), Centre() + Vector2{0, 240}, 6),
            engine::testing::UiDriver::Pace::FramePerMove);
    const float released = list->CurrentPosition();
    EXPECT_NEAR(released, 200.0f / 600, 1e-4f) << "the drag begins one step in";
    EXPECT_GT(list->Velocity(), 0.5f);
    for (int i = 0; i < 600 && !(list->ScrollState().Enable && !list->ScrollState().Elastic); ++i) h.Step();
    ASSERT_TRUE(list->ScrollState().Enable) << "the snap began";
    EXPECT_GT(list->CurrentPosition(), released) << "carried on";
    const char* way = list->CurrentPosition() < list->ScrollState().EndPosition ? "next" : "last";
    Settle();
    const float end = list->CurrentPosition();
    EXPECT_EQ(end, std::round(end));
    EXPECT_GE(end, 1);
    EXPECT_EQ(list->SelectIndex(), static_cast<int>(end));
    EXPECT_EQ(events, (std::vector<std::string>{"scroll " + std::to_string(static_cast<int>(end)), way}));
    EXPECT_FALSE(sounds.empty()) << "the drag sound as it passed items";
}

TEST_F(Carousel, TheWheelTakesItsLargerTurnAlongTheListsAxis) {
    struct Case {
        const char* name;
        CFancyList::ScrollDirection direction;
        Vector2 viewport;
        Vector2 wheel;
        float moved;  // in pixels of the viewport
    };
    using D = CFancyList::ScrollDirection;
    const Case cases[] = {
        {"vertical, up", D::Vertical, {600, 600}, {0, 1}, -1},
        {"vertical, sideways more", D::Vertical, {600, 600}, {2, 1}, 2},
        {"vertical, a tie turns y", D::Vertical, {600, 600}, {1, 1}, -1},
        {"horizontal, a tie turns x", D::Horizontal, {600, 600}, {1, 1}, 1},
        {"horizontal, up more", D::Horizontal, {600, 600}, {1, 3}, -3},
        {"a viewport of no size", D::Vertical, {600, 0}, {0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        list->scrollDirection = c.direction;
        viewportRect->SetSizeDelta(c.viewport);
        list->SetDataProvider(Numbers(5));
        list->ScrollTo(2, 0);
        ui.Wheel(Centre(), c.wheel);
        const float size = std::max(list->ViewportSize(), 1.0f);
        EXPECT_NEAR(list->CurrentPosition(), 2 + c.moved / size, 1e-5f);
        engine::Object::DestroyImmediate(view->GetGameObject());
    }
}

TEST_F(Carousel, AShortLoopShowsEachItemOnceFromTheSelection) {
    Build([](Carousel& c) { c.list->SetLoop(true); });
    list->SetDataProvider(Numbers(3));
    list->ScrollTo(0, 0);
    ASSERT_EQ(list->Pool().size(), 5u);
    ExpectPlaces(Shown(), {{0, 0.5f}, {1, 0.7f}, {2, 0.9f}});
    list->ScrollTo(1, 0);
    ExpectPlaces(Shown(), {{1, 0.5f}, {2, 0.7f}, {0, 0.9f}});
}

TEST_F(Carousel, TheSelectionDrawsOnTopWithTheItemsAfterItBelowAndThoseBeforeItAtTheBottom) {
    Build();
    list->SetDataProvider(Numbers(5));
    list->ScrollTo(2, 0);
    EXPECT_EQ(list->SiblingIndexArray(), (std::vector<int32_t>{1, 0, 4, 3, 2}));
    std::vector<int32_t> order;
    for (engine::Transform* child : contentRect->Children()) {
        order.push_back(child->GetGameObject()->GetComponent<CFancyRender>()->Index);
    }
    EXPECT_EQ(order, (std::vector<int32_t>{1, 0, 4, 3, 2}));
}

TEST_F(Carousel, ACellTurnsItsPlaceIntoAHookCallOrASampledAnimatorState) {
    auto clip = engine::MakeAsset<engine::AnimationClip>("scroll", 1.0f);
    auto controller = engine::MakeAsset<engine::RuntimeAnimatorController>("Cell", std::vector{clip});
    using Kind = engine::AnimatorCall::Kind;
    struct Case {
        const char* name;
        bool controller, enabled, hook;
        std::vector<engine::AnimatorCall> calls;
        bool hooked;
    };
    const Case cases[] = {
        {"sampled", true, true, false, {{Kind::Play, "scroll", -1, 0.3f, 0}, {Kind::SetSpeed, "", -1, 0, 0}}, false},
        {"a disabled animator is only held", true, false, false, {{Kind::SetSpeed, "", -1, 0, 0}}, false},
        {"no controller, no look", false, true, false, {}, false},
        {"the hook instead", true, true, true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rect = MakeRect("Cell");
        auto* animator = rect->GetGameObject()->AddComponent<engine::Animator>();
        auto* cell = Add<CFancyRender>(rect);
        cell->Init();
        EXPECT_EQ(cell->animator.Get(), animator);
        if (c.controller) animator->SetRuntimeAnimatorController(controller.get());
        animator->SetEnabled(c.enabled);
        animator->ClearCalls();
        float hooked = -1;
        if (c.hook) cell->AddPositionChange([&](float p) { hooked = p; });
        cell->UpdatePosition(0.3f);
        EXPECT_FLOAT_EQ(cell->CurrentPosition, 0.3f);
        EXPECT_EQ(std::vector<engine::AnimatorCall>(animator->Calls().begin(), animator->Calls().end()), c.calls);
        EXPECT_EQ(hooked == 0.3f, c.hooked);
    }
}

TEST_F(Carousel, MovementDirections) {
    Build();
    list->SetDataProvider(Numbers(10));
    using S = CFancyList::ScrollDirection;
    struct Case {
        Movement type;
        S axis;
        int source, dest;
        Direction direction;
    };
    const Case cases[] = {
        {Movement::Elastic, S::Vertical, 2, 5, Direction::Up},
        {Movement::Elastic, S::Vertical, 5, 2, Direction::Down},
        {Movement::Clamped, S::Vertical, 2, 12, Direction::Up},
        {Movement::Clamped, S::Vertical, 9, 12, Direction::Down},
        {Movement::Elastic, S::Horizontal, 2, 2, Direction::Right},
        {Movement::Unrestricted, S::Horizontal, 1, 4, Direction::Left},
        {Movement::Unrestricted, S::Horizontal, 1, 8, Direction::Right},
        {Movement::Unrestricted, S::Horizontal, 8, 1, Direction::Left},
        {Movement::Unrestricted, S::Vertical, -1, 2, Direction::Up},
        {Movement::Unrestricted, S::Vertical, 0, 5, Direction::Up},
        {Movement::Unrestricted, S::Vertical, 0, 6, Direction::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " to " + std::to_string(c.dest));
        list->movementType = c.type;
        list->scrollDirection = c.axis;
        EXPECT_EQ(list->GetMovementDirection(c.source, c.dest), c.direction);
    }
}

TEST_F(Carousel, TheScrollBarShowsThePositionSilentlyAndMovesTheListWhenTheUserMovesIt) {
    Build([](Carousel& c) {
        c.list->movementType = Movement::Elastic;
        RectTransform* area = MakeRect("Bar", c.view, {20, 600});
        c.bar = Add<engine::Scrollbar>(area);
        c.bar->SetHandleRect(MakeRect("Handle", area, {20, 20}));
        c.list->scrollbar = c.bar;
    });
    list->SetDataProvider(Numbers(5));
    list->ScrollTo(2, 0);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);

    ui.Press(Centre());
    for (const Vector2& point : engine::testing::UiDriver::Line(Centre(), Centre() - Vector2{0, 1500}, 6))
        ui.Move(point);
    EXPECT_LT(list->CurrentPosition(), 0) << "overscrolled";
    EXPECT_FLOAT_EQ(bar->Value(), 0);
    const float over = list->CurrentPosition();
    h.Step();
    EXPECT_FLOAT_EQ(list->CurrentPosition(), over) << "not pulled back by the bar";
    ui.Release(Centre() - Vector2{0, 1500});
    Settle();
    EXPECT_FLOAT_EQ(list->CurrentPosition(), 0);

    bar->SetValue(0.75f);
    EXPECT_FLOAT_EQ(list->CurrentPosition(), 3);
}

TEST_F(Carousel, DestructionTellsEveryRenderAndTheAgent) {
    std::vector<engine::Object*> disposed;
    VeskUIAgent::SetDisposeFun([&](engine::Object* o) { disposed.push_back(o); });
    Build();
    list->SetDataProvider(Numbers(5));
    const std::vector<std::shared_ptr<BaseRender>> pool = list->Pool();
    std::vector<engine::Object*> cells;
    for (const auto& render : pool) cells.push_back(render->Render());
    engine::Object::DestroyImmediate(view->GetGameObject());
    for (const auto& render : pool) EXPECT_EQ(render->Render(), nullptr) << "OnDestroy ran";
    for (engine::Object* cell : cells) EXPECT_EQ(std::count(disposed.begin(), disposed.end(), cell), 1);
    VeskUIAgent::SetDisposeFun(nullptr);
}

}  // namespace
