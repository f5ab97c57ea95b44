// The scripts' static helpers over a live engine: message ids, text and clipboard shortcuts,
// textures, the screenshot routine, PNG files, layout placeholders and animation shortcuts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "boot/Tools/AnimationUtil.h"
#include "boot/Tools/ClickAudioHelper.h"
#include "boot/Tools/CmdCodeUtil.h"
#include "boot/Tools/CommonUtil.h"
#include "boot/Tools/ComponentUtil.h"
#include "engine/anim/Animation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/assets/ImageCodec.h"
#include "engine/core/CompositeFormat.h"
#include "engine/core/Transform.h"
#include "engine/imgui/GUIUtility.h"
#include "engine/render/ScreenImage.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RichText.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/tests/ResWorld.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/CSprite.h"
#include "ui/Core/LayoutElementContainer.h"
#include "ui/tests/UiWorld.h"

namespace {

using engine::Color32;
using engine::GameObject;
using engine::Texture2D;
using engine::TextureFormat;
using Qy::NullReferenceException;

// The merged id is cmd * 65536 + sub, wrapped to 32 bits: 1 and 2 give 65538, while 32768 and 1
// give -2147483648 + 1 = -2147483647. Unpacking reads the upper half as a signed 16-bit number and
// the lower half as an unsigned one, so a pair survives the round trip only if cmd fits a signed
// 16-bit number and sub lies in 0..65535.
TEST(CmdCodeUtil, PacksAndUnpacksWithWrapAroundAndTheSignKept) {
    struct Case {
        int32_t cmd, sub, merged, backCmd, backSub;
    };
    const Case cases[] = {
        {1, 2, 65538, 1, 2},     {32768, 1, -2147483647, -32768, 1}, {1, -1, 65535, 0, 65535},
        {0, 65536, 65536, 1, 0}, {-1, 65535, -1, -1, 65535},         {-32768, 0, INT32_MIN, -32768, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cmd) + ", " + std::to_string(c.sub));
        EXPECT_EQ(CmdCodeUtil::GetMergeCmd(c.cmd, c.sub), c.merged);
        EXPECT_EQ(CmdCodeUtil::GetCmd(c.merged), c.backCmd);
        EXPECT_EQ(CmdCodeUtil::GetSubCmd(c.merged), c.backSub);
    }
    // A sub id of 65536 carries into the command half, so two different pairs share one id.
    EXPECT_EQ(CmdCodeUtil::GetMergeCmd(0, 65536), CmdCodeUtil::GetMergeCmd(1, 0));
}

TEST(CommonUtil, EscapesAreReplacedInFivePassesInOrder) {
    // The C++ literals halve the backslashes, so the first input is two backslashes and an n. The
    // newline pass takes the second backslash together with the n and leaves one backslash before
    // a real line break; a single scan from left to right would give a backslash and a plain n
    // instead.
    const std::pair<std::string, std::string> cases[] = {
        {"\\\\n", "\\\n"},  // the newline pass runs before the backslash pass
        {"a\\nb\\tc", "a\nb\tc"}, {"\\\\\\\\", "\\\\"}, {"say \\\"hi\\\" \\'x\\'", "say \"hi\" 'x'"},
        {"plain", "plain"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(CommonUtil::ProcessEscapedCharacters(input), expected);
}

struct Helpers : uitest::UiWorld {
    // The clipboard is reached through static functions and outlives a fixture, so it is emptied
    // to keep one test's text from satisfying the next.
    void SetUp() override { engine::GUIUtility::SetSystemCopyBuffer(""); }
    // Without a parent the object goes under the world's root rect.
    GameObject* Object(const std::string& name, engine::Transform* parent = nullptr) {
        return uitest::MakeRect(name, parent ? parent : rootRect)->GetGameObject();
    }
};

TEST_F(Helpers, CopyTextAndCopyStrToBoardFillTheSystemClipboard) {
    CommonUtil::CopyText("房间号 42");
    EXPECT_EQ(engine::GUIUtility::systemCopyBuffer(), "房间号 42");
    ComponentUtil::CopyStrToBoard("through the editor");
    EXPECT_EQ(engine::GUIUtility::systemCopyBuffer(), "through the editor");
}

TEST_F(Helpers, RichTextSpriteFormatsTheNamesThenProcessesEscapes) {
    GameObject* go = Object("Label");
    auto* label = go->AddComponent<engine::RichText>();
    // Formatting comes first: {0} becomes gold, {1,3} right-aligns "ab" in three columns as " ab",
    // and the doubled braces shrink to {x}. Only then does the escape step turn the backslash and
    // n into a line break.
    CommonUtil::SetRichTextSprite(go->GetTransform(), "<sprite name={0}>\\n{1,3}|{{x}}", {"gold", "ab"});
    EXPECT_EQ(label->GetText(), "<sprite name=gold>\n ab|{x}");
    // The plain setter skips the escape step, so the backslash and the n stay two characters.
    CommonUtil::SetRichTextText(go->GetTransform(), "as it is \\n");
    EXPECT_EQ(label->GetText(), "as it is \\n");

    EXPECT_THROW(CommonUtil::SetRichTextSprite(go->GetTransform(), "{0} and {1}", {"only"}), engine::FormatError);
    EXPECT_EQ(label->GetText(), "as it is \\n") << "a failed format sets nothing";
    // Without the text component nothing is set, and nothing raises.
    GameObject* bare = Object("Bare");
    EXPECT_NO_THROW(CommonUtil::SetRichTextSprite(bare->GetTransform(), "{0}", {"x"}));
    // A missing text component is passed over quietly, but a null transform raises.
    EXPECT_THROW(CommonUtil::SetRichTextText(nullptr, "x"), NullReferenceException);
}

TEST_F(Helpers, LayoutMinHeightNeedsTheLayoutElementAndTimelineDoesNothing) {
    GameObject* go = Object("Row");
    auto* element = go->AddComponent<engine::LayoutElement>();
    CommonUtil::SetLayoutElementMinHeight(go, 48);
    EXPECT_FLOAT_EQ(element->MinHeight(), 48.0f);
    // Unlike the rich text setters, this helper does not tolerate a missing component: it raises
    // the same error as for a null object.
    EXPECT_THROW(CommonUtil::SetLayoutElementMinHeight(Object("NoElement"), 1), NullReferenceException);
    EXPECT_THROW(CommonUtil::SetLayoutElementMinHeight(nullptr, 1), NullReferenceException);
    // The call has no effect on a live object, yet it still needs one, as the next check shows.
    EXPECT_NO_THROW(CommonUtil::PlayTimeLine(go));
    EXPECT_THROW(CommonUtil::PlayTimeLine(nullptr), NullReferenceException);
}

TEST_F(Helpers, CreatTextureSetsEveryPixelAndLeavesItUnapplied) {
    Texture2D* texture = ComponentUtil::CreatTexture(2, 2, TextureFormat::RGBA32, false, true, {1, 0, 0, 0.5f});
    ASSERT_NE(texture, nullptr);
    // An alpha of 0.5 is 127.5 on the byte scale and is stored as 128.
    EXPECT_EQ(texture->GetPixels32(), std::vector<Color32>(4, Color32{255, 0, 0, 128}));
    // Creating the texture does not apply it, so a caller has to do that itself after its last
    // pixel change.
    EXPECT_EQ(texture->ApplyCount(), 0);
    EXPECT_TRUE(texture->Linear());
    EXPECT_FALSE(texture->MipChain());

    Texture2D* opaque = ComponentUtil::CreatTexture(1, 1, TextureFormat::RGB24, true, false, {0, 1, 0, 0});
    EXPECT_EQ(opaque->GetPixel32(0, 0), (Color32{0, 255, 0, 255})) << "RGB24 reads alpha 1";
    // A zero width ends in an exception, not in a null return that the caller could test for.
    EXPECT_THROW(ComponentUtil::CreatTexture(0, 2, TextureFormat::RGBA32, false, false, {}), NullReferenceException);
}

TEST_F(Helpers, FillTextureByIndexCopiesABlockAndABlockOutsideWritesNothing) {
    Texture2D* target = ComponentUtil::CreatTexture(4, 3, TextureFormat::RGBA32, false, false, {0, 0, 0, 1});
    Texture2D* stamp = ComponentUtil::CreatTexture(2, 2, TextureFormat::RGBA32, false, false, {0, 0, 1, 1});
    stamp->SetPixel32(0, 1, {9, 9, 9, 255});
    // The two numbers are a pixel offset, not a count of blocks: stamp pixel (0, 1) lands on
    // target pixel (1 + 0, 1 + 1) = (1, 2). Multiplied by the stamp's size they would start at (2,
    // 2), and the block would not fit in three rows.
    ComponentUtil::FillTextureByIndex(target, 1, 1, stamp);
    EXPECT_EQ(target->GetPixel32(1, 1), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(target->GetPixel32(1, 2), (Color32{9, 9, 9, 255})) << "the block's rows go up from its lower-left corner";
    EXPECT_EQ(target->GetPixel32(2, 2), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(target->GetPixel32(0, 0), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(target->ApplyCount(), 0);

    const std::vector<Color32> before = target->GetPixels32();
    // A stamp two pixels wide at x = 3 needs columns 3 and 4, while the target ends at column 3.
    // Column 3 alone would fit, so the unchanged pixels checked below show that the range is
    // tested before anything is written.
    EXPECT_THROW(ComponentUtil::FillTextureByIndex(target, 3, 0, stamp), std::out_of_range);
    EXPECT_THROW(ComponentUtil::FillTextureByIndex(target, -1, 0, stamp), std::out_of_range);
    EXPECT_EQ(target->GetPixels32(), before);
    EXPECT_THROW(ComponentUtil::FillTextureByIndex(nullptr, 0, 0, stamp), NullReferenceException);
}

struct Screenshots : Helpers {
    void SetUp() override {
        Helpers::SetUp();
        // The capture runs as a routine, so RoutineUtil needs a live component to run it on before
        // the first call. Each test has its own world and therefore sets a new one.
        Plugins::Scripts::Util::RoutineUtil::Init(GameObject::Create("Routines")->AddComponent<restest::Ticker>());
    }
};

TEST_F(Screenshots, CaptureReadsTheScreenAtTheFramesEndIntoAnAppliedRgbTexture) {
    engine::ScreenImage& screen = engine::ScreenImage::Current();
    screen.Fill({0, 0, 0, 255});
    std::vector<Texture2D*> got;
    // The fractional size is cut down, not rounded: 3.9 by 2.2 becomes a texture of 3 by 2 pixels.
    ComponentUtil::CaptureScreenshot({10, 20, 3.9f, 2.2f}, [&](Texture2D* t) { got.push_back(t); });
    EXPECT_TRUE(got.empty()) << "the call returns before the frame is drawn";
    // Drawn during the frame: what the capture reads at its end.
    screen.SetPixel32(10, 20, {200, 10, 10, 7});
    screen.SetPixel32(12, 21, {10, 200, 10, 255});
    h.Step();
    ASSERT_EQ(got.size(), 1u);
    Texture2D* shot = got[0];
    EXPECT_EQ(shot->Width(), 3);
    EXPECT_EQ(shot->Height(), 2);
    EXPECT_EQ(shot->Format(), TextureFormat::RGB24);
    // In contrast to CreatTexture, the capture hands over a texture that has already been applied
    // once.
    EXPECT_EQ(shot->ApplyCount(), 1);
    // Screen pixel (10, 20) is the area's corner and becomes (0, 0), and (12, 21) becomes (2, 1).
    // The alpha of 7 is lost because RGB24 stores none and reads back as 255.
    EXPECT_EQ(shot->GetPixel32(0, 0), (Color32{200, 10, 10, 255}));
    EXPECT_EQ(shot->GetPixel32(2, 1), (Color32{10, 200, 10, 255}));
    EXPECT_EQ(shot->GetPixel32(1, 0), (Color32{0, 0, 0, 255}));
}

TEST_F(Screenshots, ANullCallbackEndsTheRoutineWithTheNullReferenceErrorAndNoResult) {
    ComponentUtil::CaptureScreenshot({0, 0, 2, 2}, nullptr);
    // The callback is not needed until the frame's end, so the call above returns normally and the
    // error shows up in the console during this step instead of reaching the caller.
    h.Step();
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "Object reference not set"));
}

TEST_F(Helpers, SaveTextureWritesAPngOfTheSamePixelsAndMakesTheDirectory) {
    engine::testing::TempDir dir;
    Texture2D* texture = ComponentUtil::CreatTexture(3, 2, TextureFormat::RGBA32, false, false, {0, 0, 0, 1});
    texture->SetPixel32(0, 0, {1, 2, 3, 4});
    texture->SetPixel32(2, 1, {250, 128, 0, 255});
    const std::filesystem::path path = dir.Path() / "shots" / "today" / "a.png";
    std::filesystem::create_directories(path.parent_path());
    // With a file already in place, the save has to replace its whole content; text left at the
    // front would make the decoding below fail.
    std::ofstream(path) << "an older file";
    ComponentUtil::SaveTexture(texture, path.string());

    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    engine::DecodedImage image;
    std::string error;
    ASSERT_TRUE(engine::DecodeImage(bytes, image, error)) << error;
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    // The file's rows run top first: the texture's row 1 is the file's row 0.
    const auto pixel = [&](int x, int row) {
        // Four bytes per pixel and three pixels per row: pixel(2, 0) starts at byte (0 * 3 + 2) *
        // 4 = 8 and pixel(0, 1) at (1 * 3 + 0) * 4 = 12.
        const uint8_t* p = &image.rgba[(static_cast<size_t>(row) * 3 + static_cast<size_t>(x)) * 4];
        return Color32{p[0], p[1], p[2], p[3]};
    };
    // The low alpha leaves the colour bytes as they were, so colours are not multiplied by alpha
    // on the way to the file.
    EXPECT_EQ(pixel(0, 1), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(pixel(2, 0), (Color32{250, 128, 0, 255}));
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Log, "截屏了一张图片: " + path.string()));

    const std::filesystem::path fresh = dir.Path() / "new" / "b.png";
    ComponentUtil::SaveTexture(texture, fresh.string());
    EXPECT_TRUE(std::filesystem::exists(fresh)) << "the directory is made";
}

TEST_F(Helpers, SaveTextureToAPathWithoutADirectoryRaisesAndWritesNothing) {
    engine::testing::TempDir dir;
    const auto previous = std::filesystem::current_path();
    // The bare name resolves against the current directory, so moving into the temporary one makes
    // a stray file land where the check below looks for it.
    std::filesystem::current_path(dir.Path());
    Texture2D* texture = ComponentUtil::CreatTexture(1, 1, TextureFormat::RGBA32, false, false, {1, 1, 1, 1});
    EXPECT_THROW(ComponentUtil::SaveTexture(texture, "bare.png"), Qy::ArgumentException);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "bare.png"));
    // The current directory belongs to the whole process and has to be put back for later tests.
    // The checks above are EXPECT and not ASSERT, so a failure there still reaches this line.
    std::filesystem::current_path(previous);
    EXPECT_FALSE(h.Console().Contains(engine::LogType::Log, "截屏了一张图片"));
}

TEST_F(Helpers, ChangeLayoutItemToRealItemTakesThePlaceholdersPlace) {
    engine::Transform* list = Object("List")->GetTransform();
    Object("First", list);
    GameObject* placeholder = Object("Slot_3", list);
    Object("Last", list);
    placeholder->GetTransform()->SetLocalPosition({5, -40, 0});
    // The size to hand over comes from this component on the placeholder, and the real cell
    // receives it through its CBaseRender.
    placeholder->AddComponent<LayoutElementContainer>()->SetSize({220, 64});
    GameObject* real = Object("RealCell");
    auto* render = real->AddComponent<CBaseRender>();

    EXPECT_EQ(ComponentUtil::ChangeLayoutItemToRealItem(placeholder, real, true), real);
    EXPECT_EQ(real->GetTransform()->Parent(), list);
    EXPECT_EQ(real->Name(), "Slot_3");
    EXPECT_EQ(render->Size(), (engine::Vector2{220, 64}));
    EXPECT_EQ(real->GetTransform()->LocalPosition(), (engine::Vector3{5, -40, 0}));
    // Index 1 is the placeholder's own place between First and Last; merely adding the cell to the
    // list would put it at the end.
    EXPECT_EQ(real->GetTransform()->GetSiblingIndex(), 1);
    // The Ref turns false once its object is destroyed, so it can be asked after the step, when
    // the raw placeholder pointer must no longer be used.
    const engine::Ref<GameObject> gone(placeholder);
    EXPECT_TRUE(gone) << "destroyed at the end of the frame";
    h.Step();
    EXPECT_FALSE(gone);
    EXPECT_EQ(list->ChildCount(), 3);

    GameObject* bareSlot = Object("Slot", list);
    EXPECT_THROW(ComponentUtil::ChangeLayoutItemToRealItem(bareSlot, Object("Other"), true), NullReferenceException);
    EXPECT_THROW(ComponentUtil::ChangeLayoutItemToRealItem(nullptr, real, false), NullReferenceException);
}

TEST_F(Helpers, CreateCSpriteAddsASpriteOnANewChild) {
    GameObject* parent = Object("Panel");
    CSprite* sprite = ComponentUtil::CreateCSprite(parent, "Icon");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetGameObject()->Name(), "Icon");
    EXPECT_EQ(sprite->GetTransform()->Parent(), parent->GetTransform());
}

TEST_F(Helpers, PlayAniSetsTheTimeScaleAndReportsEachLoopsEnd) {
    GameObject* unit = Object("Unit");
    // The graphic sits on a child of the unit, not on the unit itself.
    auto* graphic = Object("Ani", unit->GetTransform())->AddComponent<engine::SkeletonGraphic>();
    graphic->skeletonData = std::make_shared<engine::SkeletonData>();
    graphic->skeletonData->animations = {{"idle", 1.0f}, {"attack", 0.5f}};
    std::vector<std::string> completed;
    AnimationUtil::PlayAni(unit, "idle", true, 2, [&](const std::string& name) { completed.push_back(name); });
    EXPECT_FLOAT_EQ(graphic->timeScale, 2.0f);
    h.Step(0.3f);
    EXPECT_TRUE(completed.empty());
    h.Step(0.3f);  // 1.2 s of animation time: the first loop ended
    EXPECT_EQ(completed, std::vector<std::string>{"idle"});
    // Two steps of 0.5 s at double speed add 2.0 s to the 1.2 s. The one-second loop ends again at
    // 2.0 and 3.0, which makes three reports in all.
    h.Step(0.5f, 2);  // 3.2 s
    EXPECT_EQ(completed.size(), 3u);

    EXPECT_THROW(AnimationUtil::PlayAni(unit, "fly", false, 1, nullptr), std::invalid_argument);
    EXPECT_NO_THROW(AnimationUtil::PlayAni(nullptr, "idle", true, 1, nullptr));
    // A null unit is ignored, but a live one without a skeleton graphic raises.
    EXPECT_THROW(AnimationUtil::PlayAni(Object("NoAni"), "idle", true, 1, nullptr), NullReferenceException);
}

TEST_F(Helpers, PlayCommonAniSetsTheClipSpeedAndPlaysTheDefaultClip) {
    GameObject* go = Object("Door");
    auto* animation = go->AddComponent<engine::Animation>();
    auto open = std::make_shared<engine::AnimationClip>("open", 1.0f);
    animation->AddClip(open, "open");
    animation->AddClip(std::make_shared<engine::AnimationClip>("shut", 1.0f), "shut");
    animation->clip = open;
    // The name only selects the state whose speed is set. Playback starts the component's default
    // clip, so "shut" gets speed 3 while "open" runs.
    AnimationUtil::PlayCommonAni(go, "shut", 3);
    EXPECT_FLOAT_EQ(animation->GetState("shut")->speed, 3.0f);
    EXPECT_TRUE(animation->IsPlaying("open")) << "the play call names no clip";
    EXPECT_FALSE(animation->IsPlaying("shut"));
    // No state exists for an unknown name, so setting its speed raises, whereas a null object is
    // ignored.
    EXPECT_THROW(AnimationUtil::PlayCommonAni(go, "missing", 1), NullReferenceException);
    EXPECT_NO_THROW(AnimationUtil::PlayCommonAni(nullptr, "open", 1));
}

TEST_F(Helpers, ClickAudioHelperPlaysItsSoundOnAClick) {
    std::vector<std::string> played;
    // The sound function is a static slot, and this lambda holds a reference to the local vector.
    // It must be cleared before the test returns, or a later click would write to a vector that is
    // gone.
    VeskUIAgent::SetPlaySoundFun([&](const std::string& key) { played.push_back(key); });
    auto* helper = Object("Button")->AddComponent<ClickAudioHelper>();
    // No sound has been set yet, so this call plays the default key, the first one in the expected
    // list.
    helper->PlayClickSound();
    helper->sound = "audio_ui_close_002";
    engine::PointerEventData click;
    helper->OnPointerClick(click);
    VeskUIAgent::SetPlaySoundFun(nullptr);
    EXPECT_EQ(played, (std::vector<std::string>{"audio_ui_normalClick_001", "audio_ui_close_002"}));
}

}  // namespace
