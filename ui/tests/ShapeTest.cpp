/*
 * Checks the widgets that draw generated shapes or show models: the polygon's mesh, the halftone
 * material spread over a widget's graphics, and two kinds of preview that render objects into a
 * texture. Each group has a fixture that builds the objects, and the tests compare the results
 * with worked numbers. The previews share static state: the model previews use one container and
 * one camera, and the test preview keeps a pool of cameras. The shader hook is static too, so
 * tests that touch such state must put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Shader.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/CArtLabel.h"
#include "ui/Core/CModelUI.h"
#include "ui/Core/CPolygonGraphic.h"
#include "ui/Core/CRangeDot.h"
#include "ui/Core/CRenderTexture.h"
#include "ui/Core/CSprite.h"
#include "ui/Core/CTexture.h"
#include "ui/tests/UiLoaderWorld.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Json = nlohmann::ordered_json;

// ---- Polygons

class Polygons : public uitest::UiWorld {
protected:
    Polygons() {
        polygon = uitest::Child(rootRect->GetGameObject(), "Radar")->AddComponent<CPolygonGraphic>();
        polygon->radius = 40;
    }
    const engine::UIMesh& Rebuilt() {
        // The tests write fields such as fill and thickness directly, and DrawPolygon is followed
        // by this as well. Marking the vertices first makes Rebuild produce a new mesh in either
        // case.
        polygon->SetVerticesDirty();
        polygon->Rebuild();
        return polygon->GetMesh();
    }
    // Corner i of a polygon of `sides` at distance d: x = sin, y = cos of the angle from the top.
    static Vector3 Corner(int32_t sides, int32_t i, float d) {
        // Angles start at the top and go clockwise. With 5 sides, corner 1 is at 72 degrees, to
        // the right of the centre and a little above it.
        const float a = (360.0f / sides * i) * engine::Mathf::Deg2Rad;
        return {std::sin(a) * d, std::cos(a) * d, 0};
    }
    static void ExpectNear(const Vector3& a, const Vector3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-4);
        EXPECT_NEAR(a.y, b.y, 1e-4);
    }

    CPolygonGraphic* polygon = nullptr;
};

TEST_F(Polygons, AFilledStarIsAFanOfTrianglesFromTheCentre) {
    const std::vector<float> factors{1, 0.5f, 1, 0.5f, 1};
    polygon->DrawPolygon(5, factors);
    const engine::UIMesh& mesh = Rebuilt();
    ASSERT_EQ(mesh.vertices.size(), 6u);
    // Vertex 0 is the centre and corner i is vertex i + 1. Each triangle joins a corner, the
    // centre and the next corner, and the last one wraps back to vertex 1.
    EXPECT_EQ(mesh.indices, (std::vector<int32_t>{1, 0, 2, 2, 0, 3, 3, 0, 4, 4, 0, 5, 5, 0, 1})) << "5 triangles";
    EXPECT_EQ(mesh.vertices[0].position, Vector3());
    EXPECT_EQ(mesh.vertices[0].uv0, engine::Vector4(0, 0, 0, 0));
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The factor scales the radius of 40, so corners 1 and 3 lie at 20 and the others at 40.
        ExpectNear(mesh.vertices[static_cast<size_t>(i) + 1].position,
                   Corner(5, i, 40 * factors[static_cast<size_t>(i)]));
        EXPECT_EQ(mesh.vertices[static_cast<size_t>(i) + 1].uv0, engine::Vector4(0, 1, 0, 0));
    }
    EXPECT_NEAR(mesh.vertices[1].position.y, 40, 1e-5) << "corner 0 points up";
}

TEST_F(Polygons, ARingIsOneQuadPerSideThicknessWide) {
    polygon->DrawPolygon(5, {1, 0.5f, 1, 0.5f, 1});
    polygon->fill = false;
    polygon->thickness = 5;
    // The quads share no vertices, which gives 5 x 4 = 20 vertices and 5 x 6 = 30 indices. The
    // inner edge is the outer distance less the thickness: 40 - 5 = 35 at corner 0 and 20 - 5 = 15
    // at corner 1.
    const engine::UIMesh& mesh = Rebuilt();
    ASSERT_EQ(mesh.vertices.size(), 20u) << "5 quads";
    ASSERT_EQ(mesh.indices.size(), 30u);
    // Quad 0: outer and inner of corner 0, then inner and outer of corner 1, with UVS in order.
    ExpectNear(mesh.vertices[0].position, Corner(5, 0, 40));
    ExpectNear(mesh.vertices[1].position, Corner(5, 0, 35));
    ExpectNear(mesh.vertices[2].position, Corner(5, 1, 15));
    ExpectNear(mesh.vertices[3].position, Corner(5, 1, 20));
    EXPECT_EQ(mesh.vertices[2].uv0, engine::Vector4(1, 1, 0, 0));
    // The last quad closes on corner 0.
    ExpectNear(mesh.vertices[19].position, Corner(5, 0, 40));
}

TEST_F(Polygons, StoredFormsAndFactorsFollowTheSides) {
    polygon->DrawPolygon(5, {1, 0.5f, 1, 0.5f, 1}, 0);
    const int32_t marks = polygon->DirtyCounters().verticesDirty;
    // Indexes outside the list, here 7 and -1 for 5 corners, are ignored and the list keeps its
    // length.
    polygon->SetVerticeDistance(7, 3);
    polygon->SetVerticeDistance(-1, 3);
    EXPECT_EQ(polygon->VerticesDistances, (std::vector<float>{1, 0.5f, 1, 0.5f, 1}));
    polygon->SetVerticeDistance(1, 0.25f);
    EXPECT_EQ(polygon->VerticesDistances[1], 0.25f);
    EXPECT_EQ(polygon->DirtyCounters().verticesDirty, marks) << "stored only";

    // Two factors do not fit four sides, so the list is replaced by four ones. The 45 degrees turn
    // corner 0 from the top to about (28.3, 28.3).
    polygon->DrawPolygon(4, {2, 2}, 45);
    EXPECT_EQ(Rebuilt().vertices.size(), 5u);
    EXPECT_EQ(polygon->VerticesDistances, (std::vector<float>(4, 1.0f))) << "a list of another length is ones";
    ExpectNear(polygon->GetMesh().vertices[1].position,
               {40 * std::sin(engine::Mathf::PI / 4), 40 * std::cos(engine::Mathf::PI / 4), 0});

    for (int32_t sides : {0, -2}) {
        polygon->DrawPolygon(sides);
        EXPECT_TRUE(Rebuilt().vertices.empty()) << sides;
        // Switches between the filled and the ring form, so that both are shown to give an empty
        // mesh when there are no sides.
        polygon->fill = !polygon->fill;
        EXPECT_TRUE(Rebuilt().vertices.empty()) << sides;
    }
}

TEST_F(Polygons, ATextureMarksTheGraphicAndShowsInPlaceOfWhite) {
    EXPECT_EQ(polygon->MainTexture(), engine::Graphic::WhiteTexture());
    auto texture = engine::Texture2D::Create(4, 4);
    const auto before = polygon->DirtyCounters();
    polygon->SetTexture(texture.get());
    // Setting the same texture again must not mark anything, which is why the counters below rise
    // by one and not by two.
    polygon->SetTexture(texture.get());
    EXPECT_EQ(polygon->DirtyCounters().verticesDirty, before.verticesDirty + 1);
    EXPECT_EQ(polygon->DirtyCounters().materialDirty, before.materialDirty + 1);
    EXPECT_EQ(polygon->MainTexture(), texture.get());
}

// ---- Halftone

class Halftone : public uitest::UiWorld {
protected:
    Halftone() {
        // Set before any CRangeDot is added, because the component asks for its shader as soon as
        // it is added. The names asked for are kept for checking.
        VeskUIAgent::SetLoadShaderFun([this](const std::string& name) {
            asked.push_back(name);
            return engine::MakeAsset<engine::Shader>(name, std::vector<engine::ShaderProperty>{});
        });
        widget = uitest::Child(rootRect->GetGameObject(), "Widget");
        own = widget->AddComponent<CSprite>();
        child = uitest::Child(widget, "Icon")->AddComponent<CTexture>();
        // A grandchild of the widget, so the tests can tell whether the whole subtree is reached
        // or only the direct children.
        art = uitest::Child(child->GetGameObject(), "Digits")->AddComponent<CArtLabel>();
        other = uitest::Child(widget, "Plain")->AddComponent<CPolygonGraphic>();
    }
    // The hook captures this fixture, so it must not stay in the static agent after the fixture is
    // gone.
    ~Halftone() override { VeskUIAgent::SetLoadShaderFun(nullptr); }

    std::vector<std::string> asked;
    engine::GameObject* widget = nullptr;
    CSprite* own = nullptr;
    CTexture* child = nullptr;
    CArtLabel* art = nullptr;
    CPolygonGraphic* other = nullptr;
};

TEST_F(Halftone, TheMaterialTakesEveryParameterAndGoesToTheListedGraphics) {
    auto* dot = widget->AddComponent<CRangeDot>();
    ASSERT_TRUE(dot->isInit);
    EXPECT_EQ(asked, (std::vector<std::string>{"UI/RangeDot"}));
    engine::Material* material = dot->randotMat.get();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->ShaderName(), "UI/RangeDot");
    EXPECT_FLOAT_EQ(material->GetFloat("_DensityValue"), 0.1f);
    EXPECT_FLOAT_EQ(material->GetFloat("_NumValue"), 100);
    EXPECT_FLOAT_EQ(material->GetFloat("_ColorRangeValue"), 0.55f);
    EXPECT_FLOAT_EQ(material->GetFloat("_UIScale"), 0.1f);
    EXPECT_FLOAT_EQ(material->GetFloat("_RightHight"), 1);
    EXPECT_FLOAT_EQ(material->GetFloat("_BoolChange"), 1);
    EXPECT_EQ(material->GetColor("_ColorOne"), engine::Color(0.94f, 0.45f, 0.88f, 1));
    EXPECT_EQ(material->GetColor("_Color"), engine::Color::White());
    // _BoolChange is the inverse of the flag: 1 while it is false, as checked above, and 0 once it
    // is true.
    dot->SetIsTop(true);
    dot->SetLeft(0.3f);
    EXPECT_FLOAT_EQ(material->GetFloat("_BoolChange"), 0);
    EXPECT_FLOAT_EQ(material->GetFloat("_LeftHight"), 0.3f) << "written at once";

    EXPECT_EQ(own->GetMaterial(), material);
    EXPECT_NE(child->GetMaterial(), material) << "children only with includeChildren";
    dot->SetIncludeChildren(true);
    dot->SetTexColor({0.5f, 0.5f, 0.5f, 1});
    // The list of graphics is brought up to date by the frame, so the children's materials are
    // checked only after a step.
    h.Step();
    EXPECT_EQ(own->GetMaterial(), material);
    EXPECT_EQ(child->GetMaterial(), material);
    EXPECT_EQ(art->GetMaterial(), material);
    EXPECT_NE(other->GetMaterial(), material) << "not a listed type";
    EXPECT_EQ(material->GetColor("_Color"), engine::Color(0.5f, 0.5f, 0.5f, 1));
    dot->SetIncludeChildren(false);
    h.Step();
    // A graphic that falls out of the list goes back to the default material and does not keep the
    // shared one.
    EXPECT_EQ(child->GetMaterial(), engine::Graphic::DefaultUIMaterial());
    EXPECT_EQ(own->GetMaterial(), material) << "the object's own graphic keeps it";
}

TEST_F(Halftone, TheDotRectFollowsTheRectsCornersEachFrame) {
    auto* dot = widget->AddComponent<CRangeDot>();
    auto* rect = dynamic_cast<engine::RectTransform*>(widget->GetTransform());
    rect->SetSizeDelta({40, 20});
    rect->SetLocalPosition({100, 50, 0});
    h.Step();
    // The lower left corner followed by the upper right. The centre (100, 50) less and plus half
    // of 40 x 20 gives (80, 40) and (120, 60).
    const engine::Vector4 expected(80, 40, 120, 60);
    EXPECT_EQ(dot->randotMat->GetVector("_DotRect"), expected);
    EXPECT_EQ(dot->dotRect, expected);
}

TEST_F(Halftone, WithoutTheShaderItStaysInertWithAWarning) {
    // Takes away the loader that the fixture installed, so the component finds no shader when it
    // is added.
    VeskUIAgent::SetLoadShaderFun(nullptr);
    auto* dot = widget->AddComponent<CRangeDot>();
    EXPECT_FALSE(dot->isInit);
    EXPECT_FALSE(dot->randotMat);
    EXPECT_TRUE(Logged(engine::LogType::Warning, "Widget: CRangeDot finds no shader UI/RangeDot"));
    // The setters must work without a material: they keep the value and write nothing to a shader.
    dot->SetDensity(0.5f);
    dot->SetIncludeChildren(true);
    h.Step();
    EXPECT_EQ(dot->Density(), 0.5f) << "stored";
    EXPECT_EQ(own->GetMaterial(), engine::Graphic::DefaultUIMaterial());
}

// ---- Model previews

constexpr const char* kHeroBundle = "ui/models/templates/hero.ab";

class ModelPreviews : public uitest::UiLoaderWorld {
protected:
    void SetUp() override {
        UiLoaderWorld::SetUp();
        for (const char* name : {"Hero", "Slime"}) {
            const Json tree = {{"name", name}, {"components", Json::array({{{"type", "engine.Animator"}}})}};
            std::string bundle = std::string("ui/models/templates/") + (name[0] == 'H' ? "hero" : "slime") + ".ab";
            Write(engine::testing::BundleFixture(bundle).AddTemplate(name, tree));
        }
        // This bundle loads but holds only a text, which gives the test for a wrong resource
        // something that is no model.
        Write(engine::testing::BundleFixture("ui/models/templates/notes.ab").AddText("notes", "no model"));
    }
    CModelUI* Preview(const std::string& name) {
        return uitest::Child(rootRect->GetGameObject(), name)->AddComponent<CModelUI>();
    }
    static std::vector<engine::GameObject*> Models() {
        std::vector<engine::GameObject*> models;
        for (engine::Transform* t : CModelUI::UIModelContainer()->GetTransform()->Children()) {
            // The shared camera is a child of the same container, so it is left out of the list of
            // models.
            if (t->GetGameObject()->Name() != CModelUI::CAMERA_NAME) models.push_back(t->GetGameObject());
        }
        return models;
    }
};

TEST_F(ModelPreviews, TwoPreviewsParkTheirModels50ApartAndShareOneCamera) {
    CModelUI* a = Preview("A");
    CModelUI* b = Preview("B");
    engine::GameObject* first = engine::GameObject::Create("First");
    engine::GameObject* second = engine::GameObject::Create("Second");
    a->SetTemplate(first);
    b->SetTemplate(second);
    // Only a is configured. The defaults that b keeps are the ones its camera position is checked
    // against further down.
    a->Distance = 3;
    a->Offset = {1, 2};
    a->Angle = {0, 30, 0};
    h.Step();
    h.Step();
    EXPECT_EQ(b->Count(), a->Count() + 1);
    const Vector3 pa = first->GetTransform()->Position(), pb = second->GetTransform()->Position();
    // Each preview's number sets its place: number times 50 along x, and 10000 away in z.
    // Neighbouring models thus stay out of each other's picture.
    EXPECT_EQ(pa, Vector3(a->Count() * 50.0f, 0, 10000));
    EXPECT_EQ(pb - pa, Vector3(50, 0, 0));
    EXPECT_NEAR(first->GetTransform()->EulerAngles().y, 30, 1e-3);

    engine::Camera* camera = CModelUI::RenderCamera();
    EXPECT_EQ(camera->GetGameObject()->Name(), "UIModelRenderCamera");
    EXPECT_EQ(camera->GetTransform()->Parent(), CModelUI::UIModelContainer()->GetTransform());
    EXPECT_FALSE(camera->Enabled());
    EXPECT_NEAR(camera->GetTransform()->Forward().z, -1, 1e-6) << "looking down -Z";
    // The camera is disabled and so renders only when a preview asks it to: two previews over two
    // frames make 4.
    EXPECT_EQ(camera->RenderCount(), 4) << "each preview renders once a frame";
    EXPECT_TRUE(CModelUI::UIModelContainer()->KeepAcrossScenes());
    EXPECT_EQ(engine::GameObject::Find("UIModelContainer/UIModelRenderCamera"), camera->GetGameObject());

    // The last render was b's: its camera sits off b's parked model.
    EXPECT_EQ(camera->TargetTexture(), b->RenderTexture());
    EXPECT_EQ(b->RenderTexture()->Width(), 256);
    EXPECT_EQ(b->RenderTexture()->Depth(), 0);
    EXPECT_EQ(b->RenderTexture()->ReadWrite(), engine::RenderTextureReadWrite::sRGB);
    // With no offset set, the camera stands 5 in front of the model on +Z and looks back at it
    // along -Z.
    EXPECT_EQ(camera->GetTransform()->Position(), pb + Vector3(0, 0, 5));
    EXPECT_EQ(b->MainTexture(), b->RenderTexture());

    a->RotateSpeed = 2;
    engine::PointerEventData drag;
    drag.delta = {5, 0};
    a->OnDrag(drag);
    // The drag of 5 times the speed of 2 is taken from the angle: 30 - 10 = 20.
    EXPECT_EQ(a->Angle.y, 20);
    a->SetTemplate(nullptr);
    EXPECT_TRUE(Logged(engine::LogType::Warning, "A: CModelUI.Template: the model must not be null"));
    EXPECT_EQ(a->Template(), first);

    // Another size drops the texture; the next use makes one of that size.
    engine::Ref<engine::RenderTexture> old(b->RenderTexture());
    b->SetRenderTextureSize({128, 64.7f});
    EXPECT_FALSE(old) << "destroyed";
    // MainTexture creates nothing and falls back to white. RenderTexture makes the new one, with
    // 64.7 cut down to 64.
    EXPECT_EQ(b->MainTexture(), engine::Graphic::WhiteTexture());
    EXPECT_EQ(b->RenderTexture()->Width(), 128);
    EXPECT_EQ(b->RenderTexture()->Height(), 64);
    // Sizes are forced into a usable range: not-a-number becomes 0 and anything too large becomes
    // 16384.
    b->SetRenderTextureSize({NAN, 1e30f});
    EXPECT_EQ(b->RenderTextureSize(), Vector2(0, 16384));
}

TEST_F(ModelPreviews, APathLoadsTheModelUnderTheContainerAndGivesTheHandleBack) {
    CModelUI* preview = Preview("Preview");
    preview->SetPath("UI/Models/Templates/Hero");
    RunUntilIdle();
    h.Step();
    engine::GameObject* model = preview->Template();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetTransform()->Parent(), CModelUI::UIModelContainer()->GetTransform());
    // The model is an instance of its own, so the bundle's handle is given back as soon as the
    // copy has been made.
    EXPECT_EQ(Pooled(kHeroBundle)->RefCount(), 0) << "released at once";
    const auto& calls = model->GetComponent<engine::Animator>()->Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().name, "idle");

    // Disabling clears the model; enabling loads it again.
    preview->SetEnabled(false);
    h.Step();
    EXPECT_FALSE(preview->Template());
    preview->SetEnabled(true);
    RunUntilIdle();
    EXPECT_TRUE(preview->Template());
    // One load for the path and one for enabling again: the model is not kept while the preview is
    // disabled.
    EXPECT_EQ(templateLoads.size(), 2u);
}

TEST_F(ModelPreviews, AResultForAnOldPathIsDropped) {
    CModelUI* preview = Preview("Preview");
    preview->SetPath("UI/Models/Templates/Hero");
    // Set before any load has finished, so the first result arrives when its path is no longer the
    // current one.
    preview->SetPath("UI/Models/Templates/Slime");
    RunUntilIdle();
    h.Step();
    ASSERT_TRUE(preview->Template());
    // A search that must match at position 0, so the name has to start with "Slime" and may have
    // something after it.
    EXPECT_EQ(preview->Template()->Name().rfind("Slime", 0), 0u);
    EXPECT_EQ(Models().size(), 1u) << "the old path's result took no instance";

    preview->SetPath("UI/Models/Templates/Notes");
    RunUntilIdle();
    EXPECT_TRUE(Logged(engine::LogType::Error, "错误的预设资源:UI/Models/Templates/Notes"));
    // A failed load leaves no model behind, not even the Slime shown before. Play then has nothing
    // to act on and logs an error.
    EXPECT_FALSE(preview->Template());
    preview->Play("run");
    EXPECT_TRUE(Logged(engine::LogType::Error, "当前预览模型没有 Animator 组件，无法播放动作"));
}

// ---- The test preview

class TestPreview : public uitest::UiWorld {
protected:
    CRenderTexture* Preview() {
        engine::GameObject* go = uitest::Child(rootRect->GetGameObject(), "Preview");
        // Inactive while the component is added, so its start-up runs on SetActive(true) with the
        // object complete.
        go->SetActive(false);
        auto* preview = go->AddComponent<CRenderTexture>();
        go->SetActive(true);
        return preview;
    }
};

TEST_F(TestPreview, WithoutItsTargetItMovesNothingAndWarns) {
    CRenderTexture* preview = Preview();
    EXPECT_TRUE(Logged(engine::LogType::Warning, "Preview: CRenderTexture finds no object Pre_512001"));
    EXPECT_EQ(preview->RenderCameraInUse(), nullptr);
    EXPECT_EQ(preview->GetTexture(), nullptr);
}

TEST_F(TestPreview, TheTargetIsShownThroughAPooledCamera) {
    // Created before the preview, because the preview looks for its target by name when it becomes
    // active.
    engine::GameObject* target = engine::GameObject::Create("Pre_512001");
    CRenderTexture* preview = Preview();
    engine::Camera* camera = preview->RenderCameraInUse();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->GetGameObject()->Name(), "RenderCamera");
    EXPECT_TRUE(camera->orthographic);
    EXPECT_EQ(camera->orthographicSize, 1);
    EXPECT_EQ(camera->nearClipPlane, -10);
    EXPECT_EQ(camera->farClipPlane, 10);
    EXPECT_EQ(camera->depth, 1);
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->backgroundColor, engine::Color::Clear());
    // The preview renders once while it starts up; this test steps no frames.
    EXPECT_EQ(camera->RenderCount(), 1);
    auto* texture = dynamic_cast<engine::RenderTexture*>(preview->GetTexture());
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(texture->Width(), 512);
    EXPECT_EQ(texture->Height(), 256);
    EXPECT_EQ(texture->Depth(), 24);
    EXPECT_EQ(texture->wrapMode, engine::TextureWrapMode::Clamp);
    EXPECT_EQ(preview->GetRectTransform()->GetRect().size(), Vector2(512, 256));
    // The target becomes a child of the camera. It therefore goes inactive with the camera when
    // the preview is disabled.
    EXPECT_EQ(target->GetTransform()->Parent(), camera->GetTransform());
    EXPECT_EQ(target->GetTransform()->LocalPosition(), Vector3(0, -1, 0));

    engine::PointerEventData drag;
    drag.delta = {20, 3};
    preview->OnDrag(drag);
    // A move of 20 along x times -0.5 is -10 degrees, which reads as 350.
    EXPECT_NEAR(target->GetTransform()->LocalEulerAngles().y, 350, 1e-3) << "-0.5 degrees a unit about y";

    const engine::Ref<engine::RenderTexture> shown(texture);
    preview->SetEnabled(false);
    EXPECT_FALSE(shown) << "destroyed";
    EXPECT_FALSE(camera->GetGameObject()->ActiveSelf());
    ASSERT_EQ(CRenderTexture::cameraPool.size(), 1u);
    // The old target went inactive with the camera; a new one is found.
    engine::GameObject::Create("Pre_512001");
    preview->SetEnabled(true);
    EXPECT_EQ(preview->RenderCameraInUse(), camera) << "the pooled camera, taken out of the pool";
    EXPECT_TRUE(CRenderTexture::cameraPool.empty());
    EXPECT_TRUE(camera->GetGameObject()->ActiveSelf());
    // Disabling puts the camera back into the static pool. The pool is then emptied, so that no
    // later test is handed a camera from this world.
    preview->SetEnabled(false);
    CRenderTexture::cameraPool.clear();
}

}  // namespace
