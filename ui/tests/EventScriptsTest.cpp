/*
 * Checks the UI event components as scripts see them. The fixture joins the event world with a
 * script runtime. In the two pointer tests, C++ hands its objects over as globals, a first chunk
 * adds the handlers, C++ drives the pointer, and a second chunk asserts on what the handlers
 * stored. Locals of the first chunk are out of reach by then, so handlers must keep their findings
 * in globals.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/Registry.h"
#include "engine/testing/ScriptRuntime.h"
#include "resources/Loader/ResourcesScriptTypes.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/DragManager.h"
#include "ui/tests/EventWorld.h"

namespace {

using engine::GameObject;

class EventScripts : public uitest::EventWorld, protected engine::testing::ScriptFixture {
protected:
    using engine::testing::ScriptFixture::Run;

    // The registry is filled before StartRuntime, so the runtime starts with the core, resource
    // and UI types already registered.
    EventScripts() {
        engine::reflect::RegisterEngineCoreTypes(registry);
        Qy::Loader::RegisterResourcesScriptTypes(registry);
        Qy::RegisterUiScriptTypes(registry);
        StartRuntime();
    }
};

TEST_F(EventScripts, AClickHandlerAddedByAScriptReadsTheClickCountOfItsOwnCopyOfTheEvent) {
    GameObject* area = Area("Area")->GetGameObject();
    ASSERT_TRUE(runtime->SetGlobal("area", area));
    ASSERT_TRUE(Run(R"(
        counts = {}
        local button = UIEventListener.AddClick(area, function(e)
            counts[#counts + 1] = e.clickCount
            pressedHere = e.pointerPress == area
            kept = e
        end)
        button.clickTimeProtect = 0
    )")) << AllErrors();
    ui.Click(area, 2, 0.1f);
    // This click lands at (10, 10), far from the area's square around (960, 540), so it must leave
    // counts and kept alone.
    ui.Click(engine::Vector2{10, 10});
    ASSERT_TRUE(Run(R"(
        assert(#counts == 2 and counts[1] == 1 and counts[2] == 2, table.concat(counts, ","))
        assert(pressedHere)
        -- The kept copy still reads the click it was made for.
        keptCount = kept.clickCount
        keptX = kept.position.x
    )")) << AllErrors();
    EXPECT_EQ(Global<int>("keptCount"), 2);
    // 960 is half the 1920 pixel width, where the area is centred; a copy that followed the
    // pointer would read 10.
    EXPECT_EQ(Global<double>("keptX"), 960);
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

TEST_F(EventScripts, TheDropHandlerGetsTheVeryTableTheScriptGaveAsTheDragsData) {
    // The slot spans x 200 to 400 and the card -350 to -250, so they cannot overlap.
    GameObject* slot = Area("Slot", {300, 0}, {200, 200})->GetGameObject();
    GameObject* card = Area("Card", {-300, 0})->GetGameObject();
    ASSERT_TRUE(runtime->SetGlobal("slot", slot));
    ASSERT_TRUE(runtime->SetGlobal("card", card));
    ASSERT_TRUE(Run(R"(
        local drag = UIEventListener.AddDrag(card, function(e) dragging = DragManager.IsDraging() end)
        drag.target = card.transform
        assert(drag.mode == CDrag.DragMode.Entity)
        UIEventListener.ChangeDragMode(card, 3)
        assert(drag.mode == CDrag.DragMode.Entity, "3 changes nothing")
        sword = {name = "sword"}
        drag.Data = sword
        UIEventListener.AddDrop(slot, function(data)
            got = data
            sameAsManager = rawequal(DragManager.DragData, data)
        end)
    )")) << AllErrors();
    ui.Drop(card, slot);
    // `dragging` and `sameAsManager` were recorded inside the handlers because the manager's drag
    // state is gone by now. rawequal compares identity, so a copy of sword with equal fields would
    // fail.
    ASSERT_TRUE(Run(R"(
        assert(dragging, "recorded while it drags")
        assert(rawequal(got, sword), tostring(got))
        assert(got.name == "sword")
        assert(sameAsManager)
        assert(not DragManager.IsDraging() and DragManager.DragData == nil)
    )")) << AllErrors();
    EXPECT_FALSE(DragManager::IsDraging());
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

TEST_F(EventScripts, TheClickAreaAndTheAnimationRelayAreForTemplatesOnly) {
    ASSERT_TRUE(Run(R"(
        assert(CClick == nil and AnimationEventRegister == nil)
        assert(CDrag and CDrop and CSelect and CEnterExit and CGuideClick and CBoxCollider and DragManager)
    )")) << AllErrors();
}

}  // namespace
