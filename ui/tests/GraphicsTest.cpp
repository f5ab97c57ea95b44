/*
 * Checks that three kinds of graphic, a sprite, a texture and a label, behave alike in alpha, gray
 * drawing, ray hits and size. The bodies are written once as typed tests, and gtest runs each
 * against each of the three types, with a new fixture per run. Results are read back from the
 * graphic itself: its count of vertex marks, its material, its Raycast answer and its size.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/CSprite.h"
#include "ui/Core/CTexture.h"
#include "ui/Util/VeskUIUtil.h"
#include "ui/tests/UiWorld.h"

namespace {

using engine::GameObject;

// One of the toolkit's graphics under a group, on an overlay canvas, with the gray shader live.
template <class T>
class Graphics : public uitest::UiWorld {
protected:
    Graphics() {
        engine::RectTransform* canvasRect = uitest::MakeRect("Canvas");
        canvasRect->GetGameObject()->AddComponent<engine::Canvas>();
        canvasRect->GetGameObject()->AddComponent<engine::GraphicRaycaster>();
        GameObject* groupObject = uitest::Child(canvasRect->GetGameObject(), "Group");
        group = groupObject->AddComponent<engine::CanvasGroup>();
        graphic = uitest::Child(groupObject, "Graphic")->AddComponent<T>();
        engine::ShaderProperty graySwitch;
        graySwitch.name = "_GraySwitch";
        grayShader = engine::MakeAsset<engine::Shader>("UI/Gray", std::vector<engine::ShaderProperty>{graySwitch});
    }

    // Forces a canvas update first, so the material read is the one the last SetGray leads to and
    // not one from before it.
    float RenderedSwitch() {
        engine::Canvas::ForceUpdateCanvases();
        return graphic->RenderedMaterial()->GetFloat("_GraySwitch");
    }

    engine::CanvasGroup* group = nullptr;
    T* graphic = nullptr;
    std::shared_ptr<engine::Shader> grayShader;
};

using GraphicTypes = ::testing::Types<CSprite, CTexture, CLabel>;
TYPED_TEST_SUITE(Graphics, GraphicTypes);

TYPED_TEST(Graphics, AlphaMarksTheVerticesOnlyWhenItChanges) {
    // Fixture members need this-> here, because the base class depends on the type parameter.
    auto* g = this->graphic;
    // Setup may already have marked the vertices, so later counts are compared with this start and
    // not with zero.
    const int32_t marks = g->DirtyCounters().verticesDirty;
    g->SetAlpha(1);
    EXPECT_EQ(g->DirtyCounters().verticesDirty, marks);
    g->SetAlpha(0.5f);
    EXPECT_EQ(g->DirtyCounters().verticesDirty, marks + 1);
    EXPECT_FLOAT_EQ(g->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(g->GetColor().r, 1) << "the other channels stay";
}

TYPED_TEST(Graphics, GrayDrawsWithAGrayMaterialNeverSweptThatDiesWithTheGraphic) {
    auto* g = this->graphic;
    EXPECT_FLOAT_EQ(this->RenderedSwitch(), 0) << "the default material has no switch";

    g->SetGray(true);
    engine::Material* gray = g->GetMaterial();
    ASSERT_NE(gray, engine::Graphic::DefaultUIMaterial());
    EXPECT_EQ(gray->ShaderName(), "UI/Gray");
    EXPECT_EQ(gray->hideFlags, engine::HideFlags::DontSave);
    EXPECT_FLOAT_EQ(this->RenderedSwitch(), 1);

    g->SetGray(false);
    EXPECT_EQ(g->GetMaterial(), engine::Graphic::DefaultUIMaterial());
    EXPECT_FLOAT_EQ(this->RenderedSwitch(), 0);
    EXPECT_EQ(g->RenderedMaterial(), engine::Graphic::DefaultUIMaterial());

    g->SetGray(true);
    EXPECT_EQ(g->GetMaterial(), gray) << "one gray material per graphic";
    EXPECT_FLOAT_EQ(this->RenderedSwitch(), 1);
    VeskUIUtil::SetGray(g->GetGameObject(), false, false);
    EXPECT_FALSE(g->Gray());

    // A Ref turns false once its object is destroyed, which the raw pointer `gray` can't show;
    // `gray` must not be read through after the next line.
    const engine::Ref<engine::Material> kept(gray);
    engine::Object::DestroyImmediate(g->GetGameObject());
    EXPECT_FALSE(kept);
}

TYPED_TEST(Graphics, ConsideringAlphaRefusesRaysWhileTheColourOrTheGroupsAreTransparent) {
    auto* g = this->graphic;
    this->group->SetAlpha(0);
    EXPECT_TRUE(g->Raycast({0, 0}, nullptr)) << "groups change nothing before the flag is set";

    g->raycastConsiderAlpha = true;
    // 0.01 is not zero, so the ray is still taken: the refusal starts at full transparency, not at
    // a small alpha.
    this->group->SetAlpha(0.01f);
    EXPECT_TRUE(g->Raycast({0, 0}, nullptr));
    this->group->SetAlpha(0);
    EXPECT_FALSE(g->Raycast({0, 0}, nullptr));
    // The group is opaque again, so the next refusal can come from the graphic's own colour alone.
    this->group->SetAlpha(1);
    g->SetAlpha(0);
    EXPECT_FALSE(g->Raycast({0, 0}, nullptr));

    g->raycastConsiderAlpha = false;
    EXPECT_TRUE(g->Raycast({0, 0}, nullptr));
}

TYPED_TEST(Graphics, SizesSkipChangesBelowTheGuard) {
    auto* g = this->graphic;
    g->SetSize({120, 40});
    EXPECT_EQ(g->Size(), (engine::Vector2{120, 40}));
    const int32_t marks = g->DirtyCounters().verticesDirty;
    g->SetWidth(120 + 1e-6f);
    g->SetHeight(40);
    EXPECT_EQ(g->DirtyCounters().verticesDirty, marks);
    // Setting one side leaves the other: 120 by 40 becomes 120 by 50.
    g->SetHeight(50);
    EXPECT_FLOAT_EQ(g->Width(), 120);
    EXPECT_FLOAT_EQ(g->Height(), 50);
}

}  // namespace
