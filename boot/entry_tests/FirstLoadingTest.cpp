/*
 * Drives the boot loading screen through its public calls and reads back texts, marker positions,
 * object state and console lines. The template is put into the test's game folder first, because
 * the first FirstLoading::Instance() call builds the screen from whatever is there. Progress is
 * applied within the call when the duration is 0, and otherwise by a tween that advances with
 * Frames(n), sixty frames to a second. Settings reach the screen through SystemConfig and take
 * effect when the matching Set call runs. The cutout tests watch the platform side through the
 * calls that JavaRegistry records.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "BootScreenTestSupport.h"
#include "engine/java/AndroidJava.h"
#include "engine/testing/TestImages.h"

namespace {

using bootscreens::BootScreenTest;
using bootscreens::LoadingTemplate;
using engine::JavaRegistry;
using Qy::FirstLoading;
using Qy::SystemConfig;

using FirstLoadingTest = BootScreenTest;

// Reads the marker's local x, which the screen derives from the bar's rate as rate * 620 - 326:
// rate 0 gives -326 and rate 1 gives 294. It dereferences ImageCat directly, so it must not be
// used with a template that leaves that element out.
float MarkerX(const FirstLoading& screen) { return screen.ImageCat()->GetTransform()->LocalPosition().x; }

TEST_F(FirstLoadingTest, IsBuiltUnderUIRootFillingItAndSortsAboveTheGame) {
    WriteLoading();
    FirstLoading& screen = FirstLoading::Instance();
    ASSERT_TRUE(screen.Obj());
    auto* rect = dynamic_cast<engine::RectTransform*>(screen.Obj()->GetTransform());
    // The rest of the test goes through this pointer, so a root object without a RectTransform has
    // to stop it here.
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->Parent(), uiRoot->GetTransform());
    // Zero offsets on both corners mean that the screen has no margin to its anchors.
    EXPECT_EQ(rect->OffsetMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->OffsetMax(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->Pivot(), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(screen.ProgressBar()->Value(), 0);
    EXPECT_TRUE(screen.IsAutoShowProgressNum());

    // A sibling added after the screen takes the last place under UIRoot. Show must move the
    // screen behind it again, here from index 0 to index 1 of two children; without this object
    // the index check would pass even if Show moved nothing.
    engine::GameObject::Create("Other")->GetTransform()->SetParent(uiRoot->GetTransform());
    // Show returns the screen itself, which is what lets callers chain ShowMainInfo onto it.
    EXPECT_EQ(&screen.Show(""), &screen);
    EXPECT_TRUE(screen.IsShowing());
    EXPECT_EQ(rect->GetSiblingIndex(), uiRoot->GetTransform()->ChildCount() - 1);
    EXPECT_TRUE(screen.Canvas()->OverrideSorting());
    EXPECT_EQ(screen.Canvas()->SortingOrder(), 30000);
    EXPECT_EQ(screen.Canvas()->SortingLayerID(), 0);
    EXPECT_EQ(screen.TxtVersion()->GetText(), "Version 3.12.5");

    screen.Hide();
    EXPECT_FALSE(screen.IsShowing());
}

// With a duration of 0 the text, the marker and the end callback are all settled when
// SetProgressBar returns, so no frame is stepped here. The halves show the rounding: 12.5 goes
// down to 12 and 37.5 goes up to 38, each to the even neighbour.
TEST_F(FirstLoadingTest, PercentageRoundsHalvesToEvenAndTheMarkerRunsAlongTheBar) {
    WriteLoading();
    FirstLoading& screen = FirstLoading::Instance();
    int ends = 0;
    screen.AddEndCallback([&] { ++ends; });
    struct Case {
        float rate;
        const char* text;
        float markerX;
        int endsAfter;
    };
    const Case cases[] = {
        {0.125f, "12%", -248.5f, 0}, {0.375f, "38%", -93.5f, 0}, {1.0f, "100%", 294.0f, 1},
        {0.5f, "50%", -16.0f, 1},    {1.0f, "100%", 294.0f, 1},  // the end callback ran once and was dropped
    };
    for (const Case& c : cases) {
        // For 0.125 the marker lands at 0.125 * 620 - 326 = -248.5, while the text is rounded to
        // 12%. The marker uses the exact rate, not the rounded percentage.
        screen.SetProgressBar(c.rate, 0, true);
        EXPECT_EQ(screen.TxtProgress()->GetText(), c.text) << c.rate;
        EXPECT_FLOAT_EQ(MarkerX(screen), c.markerX) << c.rate;
        EXPECT_EQ(screen.ImageCat()->GetTransform()->LocalPosition().y, 13) << c.rate;
        EXPECT_EQ(ends, c.endsAfter) << c.rate;
    }
}

TEST_F(FirstLoadingTest, AnEndCallbackSetFromInsideTheEndCallbackIsClearedToo) {
    WriteLoading();
    FirstLoading& screen = FirstLoading::Instance();
    int inner = 0;
    // The outer callback registers a new one while it is running. The screen drops its callback
    // after the run, so the inner one goes with it; a caller that wants another notification has
    // to register it after the bar's end has been handled.
    screen.AddEndCallback([&] { screen.AddEndCallback([&] { ++inner; }); });
    screen.SetProgressBar(1, 0, true);
    EXPECT_FALSE(screen.HasEndCallback());
    // Takes the bar away from its end, so that the next call reaches 1 anew and would run a
    // callback that had survived.
    screen.SetProgressBar(0, 0, true);
    screen.SetProgressBar(1, 0, true);
    EXPECT_EQ(inner, 0);
}

// Both callbacks change the screen from within the tween step that called them. The step must
// therefore not touch the bar or the screen again once the callback has returned.
TEST_F(FirstLoadingTest, AnEndCallbackMayHideOrDestroyTheScreenMidTween) {
    WriteLoading();
    FirstLoading& screen = FirstLoading::Instance();
    screen.Show("");
    screen.AddEndCallback([&] { screen.Hide(); });
    screen.SetProgressBar(1, 0.25f, true);
    // Twenty frames are a third of a second, longer than the quarter-second tween, so the end has
    // been reached by now.
    Frames(20);
    EXPECT_FALSE(screen.IsShowing());
    // Hide emptied the bar inside the callback. A tween step that still wrote its final value
    // afterwards would leave 1 here.
    EXPECT_EQ(screen.ProgressBar()->Value(), 0);

    // The handle is kept to see the object go: it tests false once the object has been destroyed.
    engine::Ref<engine::GameObject> first = screen.Obj();
    // The callback captures nothing, because the instance it was registered on does not outlive
    // the call.
    screen.AddEndCallback([] { FirstLoading::DestroyInstance(); });
    screen.SetProgressBar(1, 0.25f, true);
    Frames(20);
    EXPECT_FALSE(first);
    // The instance is fetched afresh, since the reference taken at the top belongs to the
    // destroyed one. The template is still in the game folder, so a full screen is built again.
    EXPECT_TRUE(FirstLoading::Instance().Obj());
}

TEST_F(FirstLoadingTest, ATweenMovesTheBarFrameByFrameAndAStartOfMinusOneKeepsIt) {
    WriteLoading();
    FirstLoading& screen = FirstLoading::Instance();
    int ends = 0;
    screen.AddEndCallback([&] { ++ends; });
    screen.ShowMainInfo("初始资源加载完毕", 1, 1, true);
    EXPECT_EQ(screen.TxtBottom()->GetText(), "初始资源加载完毕");
    EXPECT_EQ(screen.ProgressBar()->Value(), 0);  // nothing moves before the frame's tween step

    // The default ease (out-quad): 1 - (1 - t)^2.
    Frames(15);
    // 15 of 60 frames make t = 0.25, and 1 - 0.75 * 0.75 = 0.4375. The text rounds 43.75 to 44%.
    EXPECT_NEAR(screen.ProgressBar()->Value(), 0.4375f, 1e-4f);
    EXPECT_EQ(screen.TxtProgress()->GetText(), "44%");
    Frames(15);
    // At t = 0.5 the ease gives 1 - 0.5 * 0.5 = 0.75, well ahead of a linear run.
    EXPECT_NEAR(screen.ProgressBar()->Value(), 0.75f, 1e-4f);
    EXPECT_EQ(screen.TxtProgress()->GetText(), "75%");
    EXPECT_EQ(ends, 0);
    // One frame more than the 30 that remain, so that the summed frame times cannot stop just
    // short of one second.
    Frames(31);
    EXPECT_EQ(screen.ProgressBar()->Value(), 1);
    EXPECT_EQ(screen.TxtProgress()->GetText(), "100%");
    EXPECT_EQ(ends, 1);

    // A new call stops the running tween where it is; -1 then means that value.
    screen.SetProgressBar(0.2f, 1, true);
    Frames(10);
    // The tween runs downwards from 1 to 0.2. After 10 frames t is 1/6, the eased share about
    // 0.306 and the bar near 0.756; the two assertions make sure that it was caught under way, as
    // otherwise keeping the value would prove nothing.
    const float reached = screen.ProgressBar()->Value();
    ASSERT_LT(reached, 1);
    ASSERT_GT(reached, 0.2f);
    screen.ShowMainInfo("初始化验证完毕", -1, 1, true);
    // Longer than the one-second duration, so the old tween towards 0.2 would have shown itself if
    // it were still running.
    Frames(70);
    EXPECT_EQ(screen.ProgressBar()->Value(), reached);
    EXPECT_EQ(screen.TxtBottom()->GetText(), "初始化验证完毕");

    // -1 has the same meaning without a tween: the value stays exactly as it was, instead of being
    // taken as a rate below zero.
    screen.SetProgressBar(-1, 0, true);
    EXPECT_EQ(screen.ProgressBar()->Value(), reached);
}

TEST_F(FirstLoadingTest, AProgressTextStaysThroughATweenUntilACallWithIsAuto) {
    WriteLoading();
    FirstLoading& screen = FirstLoading::Instance();
    // A text set by hand switches the automatic percentage off. SetProgressBar with isAuto false
    // leaves it off, so neither the tween's steps nor its end overwrite the "x".
    screen.SetProgressTxt("x");
    EXPECT_FALSE(screen.IsAutoShowProgressNum());
    screen.SetProgressBar(0.6f, 0.5f, false);
    Frames(40);
    EXPECT_FLOAT_EQ(screen.ProgressBar()->Value(), 0.6f);
    EXPECT_EQ(screen.TxtProgress()->GetText(), "x");
    EXPECT_FLOAT_EQ(MarkerX(screen), 0.6f * 620 - 326);  // the marker follows whatever the text says

    // isAuto restarts the percentage at the next change of the bar.
    screen.ShowMainInfo("m", -1, 1, true);
    // The flag turns on within the call, although -1 gives the bar no new value to show.
    EXPECT_TRUE(screen.IsAutoShowProgressNum());
    screen.SetProgressBar(0.8f, 0, true);
    EXPECT_EQ(screen.TxtProgress()->GetText(), "80%");
}

// Ten frames into a one-second tween, Hide has to undo three things: the motion, the registered
// callback and the shown progress.
TEST_F(FirstLoadingTest, HideStopsTheTweenDropsTheEndCallbackAndEmptiesTheBar) {
    WriteLoading();
    FirstLoading& screen = FirstLoading::Instance();
    int ends = 0;
    screen.Show("");
    screen.AddEndCallback([&] { ++ends; });
    screen.SetProgressBar(1, 1, true);
    Frames(10);
    screen.Hide();
    EXPECT_EQ(screen.ProgressBar()->Value(), 0);
    EXPECT_EQ(screen.TxtProgress()->GetText(), "0%");
    // Enough frames for the old tween to have finished, had Hide left it running.
    Frames(70);
    EXPECT_EQ(screen.ProgressBar()->Value(), 0);
    // Reaching 1 again shows that the callback was really forgotten, not merely passed over while
    // hiding.
    screen.SetProgressBar(1, 0, true);
    EXPECT_EQ(ends, 0);
}

TEST_F(FirstLoadingTest, QualificationLinesFollowThePerInstallSwitch) {
    WriteLoading();
    FirstLoading& screen = FirstLoading::Instance();
    EXPECT_FALSE(screen.Copyright()->ActiveSelf());  // no switch at creation

    SystemConfig::SaveExtCfg("qualificationSwitch", "1");
    SystemConfig::SaveExtCfg("copyrightOwner", "甲公司");
    SystemConfig::SaveExtCfg("publisher", "乙出版社");
    SystemConfig::SaveExtCfg("copyrightRegNumber", "2024SR0001");
    SystemConfig::SaveExtCfg("approvalNumber", "国新出审[2024]1号");
    SystemConfig::SaveExtCfg("publicationNumber", "ISBN 978-7-0000-0000-0");
    // Saving the settings changes nothing on the screen by itself; the lines are filled and the
    // group is shown by this call.
    screen.SetTxtCopyright();
    EXPECT_TRUE(screen.Copyright()->ActiveSelf());
    EXPECT_EQ(screen.TxtOwner()->GetText(), "著作权人：甲公司");
    EXPECT_EQ(screen.TxtPublisher()->GetText(), "出版单位：乙出版社");
    EXPECT_EQ(screen.TxtRegNumber()->GetText(), "著作权登记号：2024SR0001");
    EXPECT_EQ(screen.TxtApproval()->GetText(), "批准文号：国新出审[2024]1号");
    EXPECT_EQ(screen.TxtPublicationNumber()->GetText(), "出版物号：ISBN 978-7-0000-0000-0");

    // "1" alone turns the group on, so "true" counts as off, just like "0" and the empty text. In
    // the off state the lines are not rewritten, which is why the owner saved as "changed" never
    // appears here.
    for (const char* off : {"0", "true", ""}) {
        SystemConfig::SaveExtCfg("qualificationSwitch", off);
        SystemConfig::SaveExtCfg("copyrightOwner", "changed");
        screen.SetTxtCopyright();
        EXPECT_FALSE(screen.Copyright()->ActiveSelf()) << off;
        EXPECT_EQ(screen.TxtOwner()->GetText(), "著作权人：甲公司") << off;  // left as it was
    }

    // A missing setting reads as empty text.
    SystemConfig::SaveExtCfg("qualificationSwitch", "1");
    SystemConfig::SaveExtCfg("publisher", "");
    screen.SetTxtCopyright();
    // The label in front of the value stays even when there is nothing to put after it.
    EXPECT_EQ(screen.TxtPublisher()->GetText(), "出版单位：");
}

TEST_F(FirstLoadingTest, TheAgeButtonHasOneHandlerCallingTheCurrentCallback) {
    WriteLoading();
    FirstLoading& screen = FirstLoading::Instance();
    EXPECT_FALSE(screen.BtnAge()->GetGameObject()->ActiveSelf());
    SystemConfig::SaveExtCfg("needAgeInfo", "1");
    screen.SetAgeInfo();
    // Called twice on purpose: a second call must not add a second click listener, which the
    // listener count further down confirms.
    screen.SetAgeInfo();
    EXPECT_TRUE(screen.BtnAge()->GetGameObject()->ActiveSelf());

    std::vector<std::string> calls;
    // AddCallback replaces the earlier callback instead of adding to it, so the click reaches the
    // second one alone, with the value 0.
    screen.AddCallback([&](int32_t v) { calls.push_back("first " + std::to_string(v)); });
    screen.AddCallback([&](int32_t v) { calls.push_back("second " + std::to_string(v)); });
    screen.BtnAge()->OnClick().Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"second 0"});

    // Taking the callback away leaves the button's own listener in place; a click then finds
    // nothing to call.
    screen.RemoveCallback();
    screen.BtnAge()->OnClick().Invoke();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(screen.BtnAge()->OnClick().ListenerCount(), 1);

    SystemConfig::SaveExtCfg("needAgeInfo", "0");
    screen.SetAgeInfo();
    EXPECT_FALSE(screen.BtnAge()->GetGameObject()->ActiveSelf());
}

TEST_F(FirstLoadingTest, ShowChangesTheBackgroundOnlyForANewNameThatIsFound) {
    WriteLoading();
    // The two pictures have different widths, 4 and 2, so the width tells which one is shown.
    const std::vector<uint8_t> red = engine::testing::EncodePng(4, 2, {255, 0, 0, 255});
    const std::vector<uint8_t> blue = engine::testing::EncodePng(2, 2, {0, 0, 255, 255});
    WriteResource("FirstRes/Texture/red.png", std::string(red.begin(), red.end()));
    WriteResource("FirstRes/Texture/blue.png", std::string(blue.begin(), blue.end()));
    FirstLoading& screen = FirstLoading::Instance();
    EXPECT_EQ(screen.MainBg()->GetTexture(), nullptr);

    screen.Show("red");
    ASSERT_TRUE(screen.MainBg()->GetTexture());
    EXPECT_EQ(screen.MainBg()->GetTexture()->Width(), 4);
    EXPECT_EQ(screen.LoadBg(), "red");
    screen.Show("");
    EXPECT_EQ(screen.MainBg()->GetTexture()->Width(), 4);
    // A name without a picture leaves the last background up, so a wrong name does not blank the
    // screen.
    screen.Show("missing");
    EXPECT_EQ(screen.MainBg()->GetTexture()->Width(), 4);
    screen.Show("blue");
    EXPECT_EQ(screen.MainBg()->GetTexture()->Width(), 2);
}

TEST_F(FirstLoadingTest, AMissingElementLeavesItsFieldEmptyAndTheRestWorks) {
    // The names passed are the elements left out of the template. Code that uses this screen has
    // to allow for null in those fields.
    WriteLoading(LoadingTemplate({"Txt_Bottom", "ImageCat", "TxtApproval"}));
    FirstLoading& screen = FirstLoading::Instance();
    ASSERT_TRUE(screen.Obj());
    EXPECT_EQ(screen.TxtBottom(), nullptr);
    EXPECT_EQ(screen.ImageCat(), nullptr);
    EXPECT_EQ(screen.TxtApproval(), nullptr);
    EXPECT_TRUE(screen.TxtVersion());
    // The name of the missing element is logged, which is the trace a maintainer has when a
    // template is incomplete.
    EXPECT_TRUE(ConsoleHas("Txt_Bottom"));

    SystemConfig::SaveExtCfg("qualificationSwitch", "1");
    SystemConfig::SaveExtCfg("copyrightOwner", "甲");
    screen.SetTxtCopyright();
    EXPECT_EQ(screen.TxtOwner()->GetText(), "著作权人：甲");
    // Filling the lines goes on although the approval line is missing, and a number that was never
    // saved leaves just its label.
    EXPECT_EQ(screen.TxtPublicationNumber()->GetText(), "出版物号：");
    // The bar and its percentage still follow the call, though both the bottom text and the marker
    // are absent.
    screen.Show("").ShowMainInfo("m", 0.5f, 0, true);
    EXPECT_EQ(screen.TxtProgress()->GetText(), "50%");
    screen.SetTxtBottomTips("t");

    // A template without the group, and so without its lines: the switch has nothing to fill.
    FirstLoading::DestroyInstance();
    WriteLoading(LoadingTemplate({"Copyright"}));
    FirstLoading& second = FirstLoading::Instance();
    EXPECT_EQ(second.Copyright(), nullptr);
    EXPECT_EQ(second.TxtOwner(), nullptr);
    second.SetTxtCopyright();
}

// No template is written here. The console names the path that was looked for, and the calls below
// run against a screen whose fields are empty.
TEST_F(FirstLoadingTest, WithoutItsTemplateTheScreenIsEmptyAndEveryOperationIsHarmless) {
    FirstLoading& screen = FirstLoading::Instance();
    EXPECT_EQ(screen.Obj(), nullptr);
    EXPECT_TRUE(ConsoleHas("FirstLoading/Templates/FirstLoading"));
    screen.Show("bg").ShowMainInfo("m", 0.5f, 1, true);
    screen.SetProgressTxt("x");
    screen.SetTxtBottomTips("t");
    screen.SetTxtCopyright();
    screen.SetAgeInfo();
    screen.Hide();
    EXPECT_FALSE(screen.IsShowing());
}

TEST_F(FirstLoadingTest, DestroyInstanceRemovesTheScreenAndTheNextInstanceBuildsAnother) {
    WriteLoading();
    engine::Ref<engine::GameObject> first = FirstLoading::Instance().Obj();
    engine::Ref<engine::Slider> firstBar = FirstLoading::Instance().ProgressBar();
    ASSERT_TRUE(first);
    // Leaves a one-second tween running on the bar that is about to be destroyed.
    FirstLoading::Instance().SetProgressBar(1, 1, true);
    FirstLoading::DestroyInstance();
    // The handles are looked at after a frame, so the test does not demand that they empty within
    // DestroyInstance itself.
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstBar);

    FirstLoading& second = FirstLoading::Instance();
    ASSERT_TRUE(second.Obj());
    EXPECT_NE(second.Obj(), first.Get());
    // One child means that the old screen has left UIRoot and did not stay beside the new one.
    EXPECT_EQ(uiRoot->GetTransform()->ChildCount(), 1);
    // Outlasts the tween started on the first bar, to show that it does not carry over to the
    // second.
    Frames(70);
    EXPECT_EQ(second.ProgressBar()->Value(), 0);
}

TEST_F(FirstLoadingTest, TheDemoGamesScreensHaveEveryElement) {
    // The demo's own templates replace the generated one, so a renamed element in the demo is
    // caught here. They are copied before the first Instance() call.
    const std::filesystem::path demo = std::filesystem::path(VESK_SOURCE_DIR) / "examples/demo/Resources/FirstLoading";
    const std::filesystem::path target = std::filesystem::path(h->GameFolder()) / "Resources/FirstLoading";
    std::filesystem::create_directories(target);
    std::filesystem::copy(demo, target, std::filesystem::copy_options::recursive);
    FirstLoading& screen = FirstLoading::Instance();
    // No complaint from the screen while it was built; the loop below then checks the elements one
    // by one.
    EXPECT_FALSE(ConsoleHas("FirstLoading:"));
    for (const engine::Object* element : std::initializer_list<const engine::Object*>{
             screen.Obj(), screen.Canvas(), screen.MainBg(), screen.TxtVersion(), screen.TxtBottom(),
             screen.TxtProgress(), screen.ProgressBar(), screen.ImageCat(), screen.Copyright(), screen.TxtOwner(),
             screen.TxtPublisher(), screen.TxtRegNumber(), screen.TxtApproval(), screen.TxtPublicationNumber(),
             screen.BtnAge()}) {
        EXPECT_TRUE(element);
    }
    screen.SetProgressBar(1, 0, true);
    EXPECT_FLOAT_EQ(MarkerX(screen), 294);

    Qy::CoolingManager& overlay = Qy::CoolingManager::Instance();
    overlay.Show();
    EXPECT_TRUE(overlay.IsShowing());
    EXPECT_TRUE(overlay.ImageCircle());
    EXPECT_EQ(overlay.ShowLabel()->GetText(), "正在连接中");
}

// ---- the display cutout

struct CutoutCase {
    const char* os;
    bool hasCutout;
    bool adapted;
    bool asksPlatform;
};

// Combines the boot-screen fixture with the parameter, so each row starts from a fresh fixture.
struct FirstLoadingCutout : BootScreenTest, ::testing::WithParamInterface<CutoutCase> {};

TEST_P(FirstLoadingCutout, FromApiLevel28AWindowWithACutoutStaysOutOfIt) {
    const CutoutCase& c = GetParam();
    // The level is taken from this text, so it has to be in place before the screen is built.
    h->GetEngine().GetFacts().operatingSystem = c.os;
    if (c.hasCutout) {
        JavaRegistry::DefineClass("android.view.WindowInsets").Method("getDisplayCutout", [](const engine::JavaCall&) {
            return engine::JavaValue(JavaRegistry::NewObject("android.view.DisplayCutout"));
        });
    }
    WriteLoading();
    // Drops whatever was recorded during the preparation, so the list holds just the calls made
    // while building the screen.
    JavaRegistry::ClearCalls();
    ASSERT_TRUE(FirstLoading::Instance().Obj());

    const auto sets = JavaRegistry::CallsTo("layoutInDisplayCutoutMode");
    ASSERT_EQ(sets.size(), c.adapted ? 1u : 0u);
    if (c.adapted) {
        // A field write is recorded under the field's name with its value as the single argument,
        // so it can be counted like a call.
        EXPECT_EQ(sets[0].kind, engine::JavaCallKind::SetField);
        ASSERT_EQ(sets[0].args.size(), 1u);
        EXPECT_EQ(sets[0].args[0].AsInt(), 2);
        EXPECT_TRUE(ConsoleHas("------------------->>> AdaptAbnormalScreen"));
    }
    const auto calls = JavaRegistry::Calls();
    // Below level 28, or without a readable level, Java must not be reached at all, not even to
    // ask for the cutout.
    ASSERT_EQ(calls.empty(), !c.asksPlatform);
    if (c.asksPlatform) {
        // The player class handle is released at the end.
        EXPECT_EQ(calls.back().ToString(), std::string("release ") + engine::kEnginePlayerClass);
    }
}

// Level 28 is the lowest that asks, and 27 does not, even with a cutout present. The marker is
// found in lower case too, and one followed by a space does not prevent a later one from counting.
// A text without a level, or with a number too large for 32 bits, is treated as having none and
// leaves the platform alone. The third row asks but finds no cutout, so nothing is set.
INSTANTIATE_TEST_SUITE_P(ApiLevels, FirstLoadingCutout,
                         ::testing::Values(CutoutCase{"Android OS 9 / API-28 (PQ3A)", true, true, true},
                                           CutoutCase{"Android OS 13 / api-33", true, true, true},
                                           CutoutCase{"Android OS 13 / API-33", false, false, true},
                                           CutoutCase{"Android OS 8.1 / API-27", true, false, false},
                                           CutoutCase{"Android OS", true, false, false},
                                           CutoutCase{"Android OS / API- 30, API-31", true, true, true},
                                           CutoutCase{"Android OS / API-99999999999", true, false, false}));

TEST_F(FirstLoadingTest, TheApiLevelIsLoggedAndAFailingPlatformStillGivesTheScreen) {
    h->GetEngine().GetFacts().operatingSystem = "Android OS 10 / API-29";
    // The failure comes in the middle of the platform calls, after the player class has been
    // opened. The error must end up in the log, the handle must still be released, and the screen
    // must be there regardless.
    JavaRegistry::DefineClass("android.app.Activity")
        .Method("getWindow", [](const engine::JavaCall&) -> engine::JavaValue {
            throw engine::AndroidJavaException("java.lang.IllegalStateException: no window");
        });
    WriteLoading();
    JavaRegistry::ClearCalls();
    EXPECT_TRUE(FirstLoading::Instance().Obj());
    EXPECT_TRUE(ConsoleHas("------------------->>> buildApi:29"));
    EXPECT_TRUE(ConsoleHas("no window"));
    EXPECT_EQ(JavaRegistry::Calls().back().ToString(), std::string("release ") + engine::kEnginePlayerClass);
    FirstLoading::DestroyInstance();

    // The second round fails earlier: the player class itself is gone, and the screen is still
    // built.
    JavaRegistry::RemoveClass(engine::kEnginePlayerClass);
    EXPECT_TRUE(FirstLoading::Instance().Obj());
}

TEST_F(FirstLoadingTest, OffAndroidThePlatformIsNotAsked) {
    // The check on the platform comes before any Java call, so the record stays empty.
    h->GetEngine().GetFacts().platform = engine::RuntimePlatform::IPhonePlayer;
    WriteLoading();
    JavaRegistry::ClearCalls();
    EXPECT_TRUE(FirstLoading::Instance().Obj());
    EXPECT_TRUE(JavaRegistry::Calls().empty());
}

}  // namespace
