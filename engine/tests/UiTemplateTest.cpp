/*
 * Checks that UI trees survive the two ways of being built from data: from a JSON template, and by
 * instantiating a live object. The first test parses the template, instantiates it and reads the
 * fields back from the components, then clicks a button in the result. The copy tests set fields
 * to distinctive values on a source tree and compare them on the clone. The last one asks the
 * global registry for the component types that templates name.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using uitest::UiTest;

// Covers the field forms the loader has to convert: number arrays for vectors, enum names, a hex
// colour with alpha, and object references. The references are paths that start below the root,
// such as "ProBar/Fill", and one points at a child listed later in the text than the slider that
// uses it.
constexpr const char* kLoading = R"({
  "name": "FirstLoading",
  "components": [
    {"type": "engine.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "engine.Canvas", "fields": {"overrideSorting": true, "sortingOrder": 30000}},
    {"type": "engine.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
        "referenceResolution": [720, 1440], "matchWidthOrHeight": 1}},
    {"type": "engine.GraphicRaycaster"},
    {"type": "engine.CanvasGroup", "fields": {"alpha": 0.5}}
  ],
  "children": [
    {"name": "Tex_MainBg", "components": [
      {"type": "engine.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "engine.RawImage", "fields": {"color": "#FF000080", "raycastTarget": false}}]},
    {"name": "Txt_Version", "components": [
      {"type": "engine.RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
          "sizeDelta": [300, 40], "anchoredPosition": [10, -10]}},
      {"type": "engine.Text", "fields": {"text": "版本 1.0", "fontSize": 24, "alignment": "MiddleCenter",
          "horizontalOverflow": "Overflow"}}]},
    {"name": "ProBar", "components": [
      {"type": "engine.RectTransform", "fields": {"sizeDelta": [620, 20]}},
      {"type": "engine.Image"},
      {"type": "engine.Slider", "fields": {"fillRect": {"object": "ProBar/Fill"}, "targetGraphic": {"object": "ProBar"},
          "value": 0.5}}],
     "children": [{"name": "Fill", "components": [{"type": "engine.RectTransform"}, {"type": "engine.Image"}]}]},
    {"name": "BtnAge", "components": [
      {"type": "engine.RectTransform", "fields": {"sizeDelta": [80, 80], "anchoredPosition": [200, 0]}},
      {"type": "engine.Image"}, {"type": "engine.Button"}]}
  ]
})";

using UiTemplateTest = UiTest;

TEST_F(UiTemplateTest, BuildsAUiTreeFromJsonThroughTheRegistry) {
    // Replaces the fixture's 1920 x 1080 screen before the canvas exists. The new size has the
    // same 1:2 shape as the 720 x 1440 reference, so the scaled canvas measures exactly the
    // reference size.
    h.GetEngine().GetFacts().screenWidth = 1440;
    h.GetEngine().GetFacts().screenHeight = 2880;
    std::string error;
    auto asset = engine::GameObjectTemplate::FromJson("FirstLoading", kLoading, error);
    // A failed parse leaves its reason in `error`, which is printed here; the ASSERT stops the
    // test before the null asset is used.
    ASSERT_TRUE(asset) << error;
    GameObject* root = asset->Instantiate();
    ASSERT_TRUE(root);
    ASSERT_EQ(h.Console().Count(engine::LogType::Warning), 0u);

    auto* canvas = root->GetComponent<engine::Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(canvas->OverrideSorting());
    EXPECT_EQ(canvas->SortingOrder(), 30000);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);  // 2880 / 1440, matching the height
    // Canvas units are pixels over the scale factor: 1440 / 2 = 720 and 2880 / 2 = 1440.
    EXPECT_EQ(RectOf(canvas)->GetRect().size(), Vector2(720, 1440));
    EXPECT_FLOAT_EQ(root->GetComponent<engine::CanvasGroup>()->Alpha(), 0.5f);

    auto* bg = root->GetTransform()->Find("Tex_MainBg")->GetGameObject()->GetComponent<engine::RawImage>();
    ASSERT_TRUE(bg);
    // The last two hex digits are the alpha: 0x80 is 128 of 255, a little over a half.
    EXPECT_EQ(bg->GetColor(), engine::Color(1, 0, 0, 128 / 255.0f));
    EXPECT_FALSE(bg->RaycastTarget());
    EXPECT_EQ(RectOf(bg)->GetRect().size(), Vector2(720, 1440));

    auto* version = root->GetTransform()->Find("Txt_Version")->GetGameObject()->GetComponent<engine::Text>();
    ASSERT_TRUE(version);
    EXPECT_EQ(version->GetText(), "版本 1.0");
    EXPECT_EQ(version->FontSize(), 24);
    EXPECT_EQ(version->Alignment(), engine::TextAnchor::MiddleCenter);
    // Anchor and pivot are both the upper-left corner, which lies at (-360, 720) from the centre
    // of a 720 x 1440 canvas. The anchored position then moves it 10 right and 10 down.
    EXPECT_EQ(Vector2(RectOf(version)->LocalPosition()), Vector2(-360 + 10, 720 - 10));
    // The two Chinese characters take the full font size, 24 each; the space, "1", "." and "0"
    // take half of it, 12 each, for 96 in all.
    EXPECT_FLOAT_EQ(version->PreferredWidth(), 24 * 2 + 12 * 4);

    auto* bar = root->GetTransform()->Find("ProBar")->GetGameObject()->GetComponent<engine::Slider>();
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    ASSERT_TRUE(bar->FillRect());
    EXPECT_EQ(bar->FillRect()->GetGameObject()->Name(), "Fill");
    // The template gives the fill no anchors, so this value of 0.5 comes from the slider having
    // found its fill and applied its own value to it.
    EXPECT_FLOAT_EQ(bar->FillRect()->AnchorMax().x, 0.5f);
    EXPECT_EQ(bar->TargetGraphic(), bar->GetGameObject()->GetComponent<engine::Image>());

    // The tree takes clicks once built.
    auto* age = root->GetTransform()->Find("BtnAge")->GetGameObject()->GetComponent<engine::Button>();
    int clicks = 0;
    age->OnClick().AddListener([&] { ++clicks; });
    h.Step();
    // The pointer works in pixels and the layout in units, so the button's offset of 200 is
    // doubled: 720 + 400 = 1120 across, at mid-height. Without the factor the click would land at
    // 920, outside the button's span of 1040 to 1200.
    engine::EventSystem::Current().Click({720 + 200 * 2, 1440});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTemplateTest, InstantiateCopiesTheRectLayoutAndUiFields) {
    engine::Canvas* canvas = MakeCanvas();
    // The cell hangs from the top edge and stretches across the panel, so its size delta of -20
    // means 300 - 20 = 280 wide. A copy that lost its anchors or its parent's size would get
    // another rect.
    RectTransform* panel = MakeRect("Panel", RectOf(canvas), {300, 200});
    RectTransform* cell = MakeRect("Cell", panel, {-20, 40});
    cell->SetAnchorMin({0, 1});
    cell->SetAnchorMax({1, 1});
    cell->SetPivot({0.5f, 1});
    cell->SetAnchoredPosition({0, -15});
    auto* label = Add<engine::Text>(cell);
    label->SetText("cell");
    label->SetLineSpacing(0.66f);

    GameObject* copy = GameObject::Instantiate(panel->GetGameObject(), RectOf(canvas));
    // Find gives a plain transform, so the cast also proves that the child was cloned with a
    // RectTransform.
    auto* copiedCell = dynamic_cast<RectTransform*>(copy->GetTransform()->Find("Cell"));
    ASSERT_TRUE(copiedCell);
    EXPECT_EQ(copiedCell->AnchorMin(), Vector2(0, 1));
    EXPECT_EQ(copiedCell->AnchorMax(), Vector2(1, 1));
    EXPECT_EQ(copiedCell->Pivot(), Vector2(0.5f, 1));
    EXPECT_EQ(copiedCell->SizeDelta(), Vector2(-20, 40));
    EXPECT_EQ(copiedCell->AnchoredPosition(), Vector2(0, -15));
    EXPECT_EQ(copiedCell->GetRect(), cell->GetRect());
    auto* copiedLabel = copiedCell->GetGameObject()->GetComponent<engine::Text>();
    ASSERT_TRUE(copiedLabel);
    EXPECT_EQ(copiedLabel->GetText(), "cell");
    EXPECT_FLOAT_EQ(copiedLabel->LineSpacing(), 0.66f);
}

TEST_F(UiTemplateTest, InstantiateCopiesMasksAndMeshEffects) {
    engine::Canvas* canvas = MakeCanvas();
    RectTransform* viewport = MakeRect("Viewport", RectOf(canvas), {300, 200});
    Add<engine::Image>(viewport);
    Add<engine::Mask>(viewport)->SetShowMaskGraphic(false);
    // Colour, distance and the alpha flag are set to recognisable values, so the checks below can
    // tell copied fields from untouched ones.
    auto* outline = Add<engine::Outline>(viewport);
    outline->SetEffectColor(engine::Color(1, 0, 0, 1));
    outline->SetEffectDistance({2, 3});
    outline->SetUseGraphicAlpha(false);

    GameObject* copy = GameObject::Instantiate(viewport->GetGameObject(), RectOf(canvas));
    ASSERT_TRUE(copy->GetComponent<engine::Mask>());
    EXPECT_FALSE(copy->GetComponent<engine::Mask>()->ShowMaskGraphic());
    const auto* copied = copy->GetComponent<engine::Outline>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->EffectColor(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(copied->EffectDistance(), Vector2(2, 3));
    EXPECT_FALSE(copied->UseGraphicAlpha());
    // A frame has to pass before the mesh is read, so that the emptiness reflects the copied mask
    // setting.
    h.Step();
    EXPECT_TRUE(copy->GetComponent<engine::Image>()->GetMesh().vertices.empty());  // the hidden mask graphic
}

TEST_F(UiTemplateTest, EveryUiComponentIsRegisteredForTemplates) {
    const auto& registry = engine::reflect::Registry::Global();
    for (const char* name : {"engine.RectTransform", "engine.Canvas", "engine.CanvasScaler", "engine.CanvasGroup",
                             "engine.GraphicRaycaster", "engine.Image", "engine.RawImage", "engine.Text",
                             "engine.LayoutElement", "engine.ContentSizeFitter", "engine.Button", "engine.Slider",
                             "engine.Mask", "engine.Shadow", "engine.Outline", "engine.Camera", "engine.RichText"}) {
        // Names the type in a failure message. The ASSERT below ends the whole test at the first
        // name that isn't found, so later names go unchecked until that one is registered.
        SCOPED_TRACE(name);
        const auto* type = registry.Find(name);
        ASSERT_TRUE(type);
        EXPECT_TRUE(type->isComponent);
        EXPECT_TRUE(type->addComponent);
    }
    // Base types have a registry entry but no way to add them, unlike the concrete types in the
    // loop.
    EXPECT_FALSE(registry.Find("engine.Graphic")->addComponent);  // abstract for templates and scripts
    EXPECT_FALSE(registry.Find("engine.BaseMeshEffect")->addComponent);
}

}  // namespace
