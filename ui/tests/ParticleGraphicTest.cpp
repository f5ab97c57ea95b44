/*
 * Checks how an effect turns its particle systems into UI graphics and back, how a graphic makes
 * mesh quads from particles, and how sorting, scale and time reach the systems. The Particles
 * fixture builds a canvas, an effect and two systems; ParticleFill also switches to graphics,
 * feeds in particles made by hand and reads the rebuilt mesh. Show(true) adds graphics and changes
 * start values and materials, and Show(false) destroys the graphics again. A graphic pointer taken
 * before such a switch must therefore be fetched anew. The last test runs without the fixtures and
 * scales a lone system.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "ui/Base/UIRoot.h"
#include "ui/Core/CParticleGraphic.h"
#include "ui/tests/UiWorld.h"

namespace {

using engine::MinMaxCurve;
using engine::Particle;
using engine::ParticleSystem;
using engine::ParticleSystemRenderer;
using engine::Vector2;
using engine::Vector3;

// An effect under a canvas: the root "Fx" with a CEffect, two particle systems below it, each with
// an authored material on its renderer.
class Particles : public uitest::UiWorld {
protected:
    // The effect is added before its systems exist, so it cannot have gathered them at that
    // moment; Show has to find them when called.
    Particles() {
        engine::GameObject* canvasGo = uitest::Child(rootRect->GetGameObject(), "Canvas");
        canvas = canvasGo->AddComponent<engine::Canvas>();
        effect = uitest::Child(canvasGo, "Fx")->AddComponent<CEffect>();
        for (const char* name : {"Sparks", "Smoke"}) {
            engine::GameObject* go = engine::GameObject::Create(name);
            go->GetTransform()->SetParent(effect->GetTransform(), false);
            auto* system = go->AddComponent<ParticleSystem>();
            system->main().startSpeed = MinMaxCurve::Constant(3);
            system->main().startSize = MinMaxCurve::Curve(0.7f);
            system->main().startRotation = MinMaxCurve::Constant(0);
            // The renderer is handed a raw pointer, so the shared pointer kept here holds the
            // material alive for the whole test. The index in `materials` matches the one in
            // `systems`.
            materials.push_back(engine::Material::Create("Mobile/Particles/Additive"));
            go->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(materials.back().get());
            systems.push_back(system);
        }
    }
    static CParticleGraphic* GraphicOf(ParticleSystem* system) {
        return system->GetGameObject()->GetComponent<CParticleGraphic>();
    }
    static ParticleSystemRenderer* RendererOf(ParticleSystem* system) {
        return system->GetGameObject()->GetComponent<ParticleSystemRenderer>();
    }
    // Equal, or one unit in the last place apart (dividing by 1/720 and multiplying back in floats).
    static void ExpectRestored(float value, float original) {
        // The distance from the original to the next larger float is the allowed error, about
        // 0.00000024 for 3. The original must be above 0, or nextafter would not step upward.
        EXPECT_LE(std::fabs(value - original), std::nextafter(original, 2 * original) - original) << value;
    }

    engine::Canvas* canvas = nullptr;
    CEffect* effect = nullptr;
    std::vector<ParticleSystem*> systems;
    std::vector<std::shared_ptr<engine::Material>> materials;
};

TEST_F(Particles, ShowingAsGraphicsTwiceAddsOneGraphicPerSystemAndBackRestoresTheSystems) {
    effect->Show(true);
    // The second call must change nothing: no second graphic, and no second division of the start
    // values.
    effect->Show(true);
    for (ParticleSystem* system : systems) {
        SCOPED_TRACE(system->Name());
        EXPECT_EQ(system->GetGameObject()->GetComponents<CParticleGraphic>().size(), 1u);
        CParticleGraphic* graphic = GraphicOf(system);
        EXPECT_FALSE(graphic->RaycastTarget());
        EXPECT_TRUE(graphic->Enabled());
        // Dividing by 1/720 turns 3 into 2160. Done twice it would give 1555200.
        EXPECT_FLOAT_EQ(system->main().startSpeed.constant, 3 / UIRoot::StandardScale());
        EXPECT_FLOAT_EQ(system->main().startSize.curveMultiplier, 0.7f / UIRoot::StandardScale());
        EXPECT_EQ(system->main().startRotation.constant, 0) << "only values above 0";
        engine::Material* hidden = RendererOf(system)->SharedMaterial();
        ASSERT_TRUE(hidden);
        // All systems share this one material while they are shown as graphics; the authored one
        // moves to the graphic.
        EXPECT_EQ(hidden, CParticleGraphic::CommonMaterial());
        EXPECT_EQ(hidden->ShaderName(), "UI/Particles/Hidden");
        EXPECT_EQ(static_cast<int>(hidden->hideFlags), 60);
    }
    EXPECT_EQ(GraphicOf(systems[0])->GetMaterial(), materials[0].get());
    // The authored material itself is given the UI shader, not a copy of it.
    EXPECT_EQ(materials[0]->ShaderName(), "UI/Mobile/Particles/Additive");
    EXPECT_TRUE(effect->asParticleGraphic());

    effect->Show(false);
    for (size_t i = 0; i < systems.size(); ++i) {
        ParticleSystem* system = systems[i];
        EXPECT_EQ(GraphicOf(system), nullptr) << "destroyed at once";
        ExpectRestored(system->main().startSpeed.constant, 3);
        ExpectRestored(system->main().startSize.curveMultiplier, 0.7f);
        // Each renderer gets its own authored material back, not just any of the two.
        EXPECT_EQ(RendererOf(system)->SharedMaterial(), materials[i].get());
    }
}

TEST_F(Particles, TheAuthoredShaderDecidesTheGraphicsMaterial) {
    struct Case {
        const char* shader;
        const char* becomes;  // null: the graphic takes no material
    };
    auto texture = engine::Texture2D::Create(8, 8);
    // A "UI/" shader is kept, and the two particle shaders gain "UI/" in front. The last one is no
    // particle shader: it keeps its name, and the graphic falls back to the default UI material.
    for (const Case& k :
         {Case{"UI/Glow", "UI/Glow"}, Case{"Particles/Alpha Blended", "UI/Particles/Alpha Blended"},
          Case{"Mobile/Particles/Additive", "UI/Mobile/Particles/Additive"}, Case{"Legacy Shaders/Diffuse", nullptr}}) {
        SCOPED_TRACE(k.shader);
        engine::GameObject* go = uitest::Child(effect->GetGameObject(), "System");
        // Inactive until the system, the renderer and the texture are in place, so the graphic
        // finds them all when it wakes.
        go->SetActive(false);
        go->AddComponent<ParticleSystem>();
        auto material = engine::Material::Create(k.shader);
        // Cleared first, so the texture found later can only have come from the graphic's
        // particleTexture.
        material->SetTexture("_MainTex", nullptr);
        go->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(material.get());
        auto* graphic = go->AddComponent<CParticleGraphic>();
        graphic->particleTexture = texture.get();
        go->SetActive(true);
        EXPECT_EQ(material->ShaderName(), k.becomes ? k.becomes : k.shader);
        EXPECT_EQ(graphic->GetMaterial(), k.becomes ? material.get() : engine::Graphic::DefaultUIMaterial());
        if (k.becomes) {
            EXPECT_EQ(material->GetTexture("_MainTex").get(), texture.get());
        }
        EXPECT_EQ(graphic->UV(), engine::Vector4(0, 0, 1, 1));
        // Removed before the next case, and before the local shared pointer to its material ends
        // with this pass of the loop.
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(Particles, WithoutAParticleSystemTheGraphicDisablesItself) {
    auto* graphic = uitest::Child(effect->GetGameObject(), "Empty")->AddComponent<CParticleGraphic>();
    // Already disabled when AddComponent returns; no frame is stepped here.
    EXPECT_FALSE(graphic->Enabled());
}

TEST_F(Particles, RenderersSortJustAboveTheCanvasAndScaleOnlyAtTheFirstSync) {
    canvas->SetSortingOrder(5);
    // The first step brings the canvas order and the scale to the renderers.
    h.Step();
    // Follows the screen's shape: a screen twice as wide as high would give 4.
    const float scale = 2.0f * engine::Screen::Width() / engine::Screen::Height();
    for (size_t i = 0; i < systems.size(); ++i) {
        ParticleSystem* system = systems[i];
        ParticleSystemRenderer* renderer = RendererOf(system);
        // One above the canvas order of 5.
        EXPECT_EQ(renderer->SortingOrder(), 6);
        EXPECT_EQ(renderer->GetMaterial()->RenderQueue(), 3000);
        EXPECT_EQ(materials[i]->RenderQueue(), -1) << "on the renderer's own copy";
        EXPECT_FLOAT_EQ(system->GetTransform()->LocalScale().x, scale);
    }
    EXPECT_EQ(effect->SortingOrder(), 5);
    // One more frame with nothing changed, so that scaling on every frame would show up below as
    // well.
    h.Step();
    canvas->SetSortingOrder(6);
    h.Step();
    for (ParticleSystem* system : systems) {
        EXPECT_EQ(RendererOf(system)->SortingOrder(), 7);
        // The order follows the canvas again, but a repeated scaling would give the square of the
        // factor.
        EXPECT_FLOAT_EQ(system->GetTransform()->LocalScale().x, scale) << "not scaled again";
    }
    // The effect has a mesh of its own, as a graphic does, but puts no vertices in it.
    EXPECT_TRUE(effect->GetMesh().vertices.empty());
}

class ParticleFill : public Particles {
protected:
    // Switches to graphics first, since GraphicOf finds nothing before Show(true).
    ParticleFill() {
        effect->Show(true);
        system = systems[0];
        graphic = GraphicOf(system);
    }
    // Replaces the system's particles and rebuilds at once, without stepping a frame that would
    // simulate them. The reference is to the graphic's one mesh, so the next Fill changes what an
    // earlier result shows.
    const engine::UIMesh& Fill(const std::vector<Particle>& particles) {
        system->SetParticles(particles);
        graphic->SetVerticesDirty();
        graphic->Rebuild();
        return graphic->GetMesh();
    }
    // The size is the full edge of the quad: with 10, the corners lie 5 from the position on each
    // axis.
    static Particle At(Vector3 position, float degrees, float size = 10) {
        Particle p;
        p.position = position;
        p.rotation = degrees;
        p.startSize = size;
        p.startColor = {10, 20, 30, 40};
        return p;
    }
    // The tolerance takes up the rounding of the sine and cosine; z is not compared.
    static void ExpectCorner(const engine::UIVertex& v, Vector2 at) {
        EXPECT_NEAR(v.position.x, at.x, 1e-4);
        EXPECT_NEAR(v.position.y, at.y, 1e-4);
    }

    ParticleSystem* system = nullptr;
    CParticleGraphic* graphic = nullptr;
};

TEST_F(ParticleFill, EachParticleIsAQuadTurnedByItsRotation) {
    // 0.005 rad after conversion (the rotation is negated) is under 0.01: drawn axis-aligned.
    const float small = -0.005f * 180 / engine::Mathf::PI;
    const engine::UIMesh& mesh = Fill({At({1, 2, 0}, small), At({0, 0, 0}, -90)});
    ASSERT_EQ(mesh.vertices.size(), 8u);
    // Centre (1, 2) and half size 5 give -4 to 6 across and -3 to 7 up. The corners run lower
    // left, upper left, upper right, lower right.
    ExpectCorner(mesh.vertices[0], {-4, -3});
    ExpectCorner(mesh.vertices[1], {-4, 7});
    ExpectCorner(mesh.vertices[2], {6, 7});
    ExpectCorner(mesh.vertices[3], {6, -3});
    EXPECT_EQ(mesh.vertices[0].color, (engine::Color32{10, 20, 30, 40}));
    EXPECT_EQ(mesh.vertices[1].uv0, engine::Vector4(0, 0, 0, 0)) << "no texture, no sprite: the default rectangle";
    // -90 degrees is +pi/2: R points up, U left.
    ExpectCorner(mesh.vertices[4], {5, -5});
    // A quarter turn to the left takes (x, y) to (-y, x), so the upper left corner (-5, 5) lands
    // on (-5, -5). The order of the vertices does not change.
    ExpectCorner(mesh.vertices[5], {-5, -5});
    ExpectCorner(mesh.vertices[6], {-5, 5});
    ExpectCorner(mesh.vertices[7], {5, 5});
}

TEST_F(ParticleFill, PositionsComeIntoTheGraphicsSpaceAndShapeScalingDividesByTheCanvasScale) {
    // Moved aside so that world and local positions differ and a missing conversion would show.
    system->GetTransform()->SetLocalPosition({100, 0, 0});
    system->main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
    const Vector3 world = system->GetTransform()->TransformPoint({3, 4, 0});
    // The world point comes back to (3, 4) in the graphic's space; half the size of 2 is taken
    // off, giving (2, 3).
    ExpectCorner(Fill({At(world, 0, 2)}).vertices[0], {2, 3});

    system->main().simulationSpace = engine::ParticleSystemSimulationSpace::Local;
    system->main().scalingMode = engine::ParticleSystemScalingMode::Shape;
    canvas->SetScaleFactor(2);
    // The position is divided by the canvas scale, (8, 6) / 2 = (4, 3), but the size is not: half
    // of 2 is still 1, which gives (3, 2).
    ExpectCorner(Fill({At({8, 6, 0}, 0, 2)}).vertices[0], {3, 2});
}

TEST_F(ParticleFill, SheetFramesFollowEachParticlesAge) {
    ParticleSystem::TextureSheetAnimationModule& sheet = system->textureSheetAnimation();
    sheet.enabled = true;
    sheet.numTilesX = 4;
    sheet.numTilesY = 2;
    // Set up again with the sheet on.
    effect->Show(false);
    effect->Show(true);
    // Show(false) destroyed the graphic that the constructor found, so the old pointer must not be
    // used.
    graphic = GraphicOf(system);
    Particle young = At({0, 0, 0}, 0);
    young.startLifetime = 2;
    young.remainingLifetime = 1.5f;  // a quarter through: frame 2 of 8
    Particle old = young;
    old.remainingLifetime = 0.2f;  // 0.9 through: frame 7
    const engine::UIMesh& whole = Fill({young, old});
    // Frame 2 lies in column 2 of row 0, so its u starts at 2/4. The opposite corner, vertex 2, is
    // one tile further: 1/4 across and 1/2 up.
    EXPECT_EQ(whole.vertices[0].uv0, engine::Vector4(0.5f, 0, 0, 0));
    EXPECT_EQ(whole.vertices[2].uv0, engine::Vector4(0.75f, 0.5f, 0, 0));
    // The old particle's quad starts at vertex 4. 0.9 x 8 = 7.2 is cut to frame 7, which is column
    // 3 of row 1.
    EXPECT_EQ(whole.vertices[4].uv0, engine::Vector4(0.75f, 0.5f, 0, 0));
    sheet.animation = engine::ParticleSystemAnimationType::SingleRow;
    sheet.rowIndex = 1;
    // One row has only four frames, so a quarter through is frame 1, not 2. `whole` shows the new
    // mesh from here on, which is why it was checked first.
    const engine::UIMesh& row = Fill({young});
    EXPECT_EQ(row.vertices[0].uv0, engine::Vector4(0.25f, 0.5f, 0, 0)) << "frame 1 of row 1";
}

TEST_F(ParticleFill, EachFrameStepsTheSystemByUnscaledTime) {
    // At half speed a step of 0.1 is 0.05 of scaled time, so the 0.1 expected below can only be
    // unscaled.
    engine::Time::SetTimeScale(0.5f);
    h.Step(0.1f);
    // The time scale is global, so it is put back before any check.
    engine::Time::SetTimeScale(1);
    EXPECT_GE(system->SimulateCount(), 1);
    EXPECT_FLOAT_EQ(system->LastSimulate().t, 0.1f);
    // Every system with a graphic is stepped by that graphic; including the children would step
    // nested ones twice.
    EXPECT_FALSE(system->LastSimulate().withChildren);
    EXPECT_FALSE(system->LastSimulate().restart);
}

TEST(ParticleScale, ResetMultipliesTheStartValuesShapeAndTrailByTheStandardScale) {
    // With no fixture here, the test makes its own harness, before any object is created.
    engine::testing::Harness h;
    engine::GameObject* go = engine::GameObject::Create("Fx");
    auto* system = go->AddComponent<ParticleSystem>();
    system->main().startSize = MinMaxCurve::TwoConstants(720, 1440);
    // Set after the assignment above, which replaces the whole curve. The single constant is a
    // field apart from the lower and upper ones, so it is checked by itself.
    system->main().startSize.constant = 360;
    system->main().startSpeed = MinMaxCurve::TwoConstants(72, 144);
    system->shape().scale = {720, 0, 7.2f};
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    trail->startWidth = 72;
    trail->endWidth = 36;
    // Called directly, with no frame stepped in between, so the values below come from this one
    // call.
    go->AddComponent<CParticleScale>()->ResetParticleSystem();
    const float s = UIRoot::StandardScale();
    EXPECT_FLOAT_EQ(system->main().startSize.constantMin, 720 * s);
    EXPECT_FLOAT_EQ(system->main().startSize.constantMax, 1440) << "the upper constant of the size stays";
    EXPECT_FLOAT_EQ(system->main().startSize.constant, 360 * s);
    // Unlike the size, the speed has both its constants scaled: 144 / 720 = 0.2 and 72 / 720 =
    // 0.1.
    EXPECT_FLOAT_EQ(system->main().startSpeed.constantMax, 144 * s);
    EXPECT_FLOAT_EQ(system->main().startSpeed.constantMin, 72 * s);
    EXPECT_FLOAT_EQ(system->shape().scale.x, 1);
    // The trail's widths shrink by the same factor, from 72 to 0.1 and from 36 to 0.05.
    EXPECT_FLOAT_EQ(trail->startWidth, 72 * s);
    EXPECT_FLOAT_EQ(trail->endWidth, 36 * s);
}

}  // namespace
