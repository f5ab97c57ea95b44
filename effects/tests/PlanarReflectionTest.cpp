/*
 * Checks a water mirror and a shadow projector by stepping real frames and reading back what the
 * engine recorded: camera renders with their matrices and targets, blits, and the number of
 * temporary textures still held. The Mirror tests call Scene first, since the camera and the water
 * do not exist before it. The Projector fixture builds its camera, target and light in its
 * constructor. Both groups also check that textures and global render settings are given back
 * after use.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects/Scene/PlanarReflection.h"
#include "effects/Scene/ShadowProjector.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Camera;
using engine::CameraRenderRecord;
using engine::GameObject;
using engine::Graphics;
using engine::LogType;
using engine::Matrix4x4;
using engine::RenderTexture;
using engine::Vector3;
using Plugins::Scripts::Scene::ShadowProjector;

// MirrorRenders matches records against the current hidden camera, so renders by one that has
// since been replaced are not counted.
struct Mirror : ::testing::Test {
    engine::testing::Harness h;
    Camera* main = nullptr;
    PlanarReflection* water = nullptr;

    // A main camera above and behind water lying at height y.
    void Scene(float y, PlanarResolutions resolution = PlanarResolutions::_128, bool supersampling = false,
               int32_t blur = 0) {
        GameObject* camera = GameObject::Create("Main Camera");
        // The mirror finds the view to reflect by this tag. Retagging the object leaves the mirror
        // idle, as a later test shows.
        camera->SetTag("MainCamera");
        main = camera->AddComponent<Camera>();
        camera->GetTransform()->SetPosition({0, y + 3, -10});
        camera->GetTransform()->SetEulerAngles({20, 10, 0});
        GameObject* plane = GameObject::Create("water");
        plane->GetTransform()->SetPosition({0, y, 0});
        plane->AddComponent<engine::MeshRenderer>();
        // Kept inactive while the mirror is added and configured, so it is first enabled with its
        // resolution, supersampling and blur already set.
        plane->SetActive(false);
        water = plane->AddComponent<PlanarReflection>();
        water->reflectionTexResolution = resolution;
        water->isSupersampling = supersampling;
        water->blurLevel = blur;
        plane->SetActive(true);
    }
    // The renders made by the mirror's hidden camera.
    std::vector<CameraRenderRecord> MirrorRenders() const {
        std::vector<CameraRenderRecord> out;
        for (const CameraRenderRecord& r : Graphics::CameraRenders()) {
            if (r.camera == water->ReflectionCamera()) out.push_back(r);
        }
        return out;
    }
};

// With water at y = 2, a point at y = 5 lies 3 above and lands 3 below, at -1. A point at y = 2
// maps to itself.
TEST_F(Mirror, APointIsMirroredAcrossTheWaterPlane) {
    Scene(2);
    h.Step();
    const Vector3 mirrored = water->reflectionMatrix.MultiplyPoint3x4({1, 5, 3});
    EXPECT_EQ(mirrored, Vector3(1, -1, 3));
    EXPECT_EQ(water->reflectionMatrix.MultiplyPoint3x4({4, 2, -7}), Vector3(4, 2, -7)) << "the plane stays put";

    const std::vector<CameraRenderRecord> renders = MirrorRenders();
    ASSERT_EQ(renders.size(), 1u);
    // The hidden camera sees each point where the main camera would see its mirror image.
    const Vector3 point{2, 4, 5};
    const Vector3 seen = renders[0].worldToCamera.MultiplyPoint3x4(point);
    // (2, 0, 5) is the image of (2, 4, 5) in the plane y = 2.
    const Vector3 expected = main->WorldToCameraMatrix().MultiplyPoint3x4({2, 0, 5});
    EXPECT_EQ(seen, expected);
    // A reflection reverses the winding of triangles, so front and back faces must be swapped for
    // this render and swapped back afterwards.
    EXPECT_TRUE(renders[0].invertCulling);
    EXPECT_FALSE(engine::GL::InvertCulling()) << "culling is put back";
    // The hidden camera's transform stays at the main camera's position. The mirroring lives in
    // its view matrix, not in its transform.
    EXPECT_EQ(water->ReflectionCamera()->GetTransform()->Position(), main->GetTransform()->Position());

    // The oblique near plane clips at the water: a point on it lands on clip depth -1.
    const engine::Vector4 clip =
        renders[0].projection * engine::Vector4(renders[0].worldToCamera.MultiplyPoint3x4({0, 2, 20}), 1);
    // Clip depth is z divided by w, and -1 is the near plane.
    EXPECT_NEAR(clip.z / clip.w, -1, 1e-3);

    // The texture reaches the water through the renderer's property block, not through its
    // material.
    engine::MaterialPropertyBlock block;
    water->GetGameObject()->GetComponent<engine::Renderer>()->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture("_ReflectionTex"), water->ReflectionTexture());
    EXPECT_EQ(block.GetFloat("_RefAlpha"), 0.5f);
}

// At 256 the scene is drawn into a 512 by 512 target with a depth buffer, then blitted down into
// the 256 texture, which needs no depth since it only receives the copy.
TEST_F(Mirror, SupersamplingRendersAtTwiceTheSizeIntoADepthlessTexture) {
    Scene(0, PlanarResolutions::_256, true);
    h.Step();
    const std::vector<CameraRenderRecord> renders = MirrorRenders();
    ASSERT_EQ(renders.size(), 1u);
    ASSERT_TRUE(renders[0].target);
    EXPECT_EQ(renders[0].target->Width(), 512);
    EXPECT_EQ(renders[0].target->Height(), 512);
    EXPECT_EQ(renders[0].target->Depth(), 16);
    RenderTexture* texture = water->ReflectionTexture();
    EXPECT_EQ(texture->Width(), 256);
    EXPECT_EQ(texture->Depth(), 0);
    ASSERT_FALSE(Graphics::Blits().empty());
    EXPECT_EQ(Graphics::Blits().back().destination, texture);
    // The double-size target is a temporary and must be released within the frame, or one more
    // would be held after each render.
    EXPECT_EQ(RenderTexture::TemporaryHeldCount(), 0);
}

// Each level halves the size once, then the chain climbs back to full size. Level 2 from 128 goes
// 64, 32, 64, 128. Level 9 reaches 1 after seven halvings and stops there, giving 14 blits instead
// of 18.
TEST_F(Mirror, BlurHalvesThroughTemporariesAndStopsAtOneTexel) {
    struct Case {
        int32_t level;
        std::vector<int32_t> sizes;  // destinations of the blits, in order
    };
    const Case cases[] = {
        {2, {64, 32, 64, 128}},
        {9, {64, 32, 16, 8, 4, 2, 1, 2, 4, 8, 16, 32, 64, 128}},
    };
    for (const Case& c : cases) {
        // Records pile up from frame to frame, so each case has to start from an empty list.
        Graphics::ClearRecords();
        Scene(0, PlanarResolutions::_128, false, c.level);
        h.Step();
        std::vector<int32_t> sizes;
        for (const engine::BlitRecord& b : Graphics::Blits()) sizes.push_back(b.destination->Width());
        EXPECT_EQ(sizes, c.sizes) << c.level;
        EXPECT_EQ(RenderTexture::TemporaryHeldCount(), 0) << c.level;
        EXPECT_EQ(h.Console().Count(LogType::Error), 0u) << c.level;
        // Without this the next case would find two main cameras and two mirrors, and the old
        // mirror's blits would mix with the new ones.
        engine::Object::DestroyImmediate(main->GetGameObject());
        engine::Object::DestroyImmediate(water->GetGameObject());
    }
}

// Two cameras view the water, so the mirror renders twice in one frame, both times from the main
// camera's view, whichever camera is drawing.
TEST_F(Mirror, EachCameraThatSeesTheWaterGetsAReflectionFromTheMainView) {
    Scene(1);
    GameObject* other = GameObject::Create("minimap");
    other->AddComponent<Camera>();
    other->GetTransform()->SetPosition({30, 50, 0});
    h.Step();
    const std::vector<CameraRenderRecord> renders = MirrorRenders();
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_EQ(renders[0].worldToCamera, renders[1].worldToCamera);
    // Read from right to left: a world point is mirrored first and then taken into the main
    // camera's space.
    EXPECT_EQ(renders[0].worldToCamera, main->WorldToCameraMatrix() * water->reflectionMatrix);
    for (const CameraRenderRecord& r : renders) EXPECT_EQ(r.nesting, 2) << "made inside the viewing camera's render";
}

// The pixel light count is a global setting. The mirror drops it to 0 around its own render and
// must restore 4, or every later render would lose its lights.
TEST_F(Mirror, OnlyTheReflectionRenderGoesWithoutPerPixelLights) {
    engine::QualitySettings::SetPixelLightCount(4);
    Scene(0);
    h.Step();
    const std::vector<CameraRenderRecord> renders = MirrorRenders();
    ASSERT_EQ(renders.size(), 1u);
    EXPECT_EQ(renders[0].pixelLightCount, 0);
    EXPECT_EQ(engine::QualitySettings::PixelLightCount(), 4);
    for (const CameraRenderRecord& r : Graphics::CameraRenders()) {
        if (r.camera == main) {
            EXPECT_EQ(r.pixelLightCount, 4);
        }
    }
    EXPECT_FALSE(PlanarReflection::isRendering);
}

TEST_F(Mirror, DisablingTearsDownAndEnablingBuildsAgain) {
    Scene(0);
    h.Step();
    // These handles turn false once their object is destroyed, which is how the teardown below is
    // observed.
    const engine::Ref<Camera> first = water->ReflectionCamera();
    const engine::Ref<RenderTexture> texture = water->ReflectionTexture();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetGameObject()->Name(), std::to_string(water->GetInstanceID()));
    EXPECT_FALSE(first->Enabled()) << "the hidden camera is rendered by hand only";
    water->SetEnabled(false);
    EXPECT_FALSE(first);
    EXPECT_FALSE(texture);
    water->SetEnabled(true);
    h.Step();
    ASSERT_TRUE(water->ReflectionCamera());
    // The render made before disabling belonged to the destroyed camera, so only the new camera's
    // single render matches.
    EXPECT_EQ(MirrorRenders().size(), 1u);

    water->isPaused = true;
    // Compared as a count, because a new frame does not clear the earlier records.
    const size_t before = MirrorRenders().size();
    h.Step();
    EXPECT_EQ(MirrorRenders().size(), before) << "a paused mirror renders nothing";
}

TEST_F(Mirror, WithoutAMainCameraTheMirrorIsIdle) {
    Scene(0);
    main->GetGameObject()->SetTag("Untagged");
    GameObject::Create("viewer")->AddComponent<Camera>();
    // Switched off and on after the tag is gone, so the mirror has to set itself up with no main
    // camera to find. The untagged viewer still renders the scene meanwhile.
    water->SetEnabled(false);
    water->SetEnabled(true);
    h.Step(1.0f / 60, 3);
    EXPECT_EQ(water->ReflectionCamera(), nullptr);
    EXPECT_EQ(h.Console().Count(LogType::Error), 0u);
    EXPECT_EQ(h.Console().Count(LogType::Warning), 0u);
}

// The harness is declared first because the initializers of target and sun already create objects
// in its engine, and it is destroyed after the other members.
struct Projector : ::testing::Test {
    engine::testing::Harness h;
    GameObject* target = GameObject::Create("hero");
    GameObject* sun = GameObject::Create("sun");
    Camera* camera = nullptr;
    ShadowProjector* projector = nullptr;

    Projector() {
        GameObject* go = GameObject::Create("shadow camera");
        camera = go->AddComponent<Camera>();
        camera->orthographic = true;
        // Only layer 8 is visible to this camera.
        camera->cullingMask = 1 << 8;
        projector = go->AddComponent<ShadowProjector>();
        target->GetTransform()->SetPosition({5, 0, 5});
        sun->GetTransform()->SetEulerAngles({90, 0, 0});  // straight down
        projector->SetupParam(target->GetTransform(), sun->GetTransform());
    }
    int32_t RendersOfCamera() const {
        int32_t n = 0;
        for (const CameraRenderRecord& r : Graphics::CameraRenders()) n += r.camera == camera;
        return n;
    }
};

// A size of 4 with a factor of 0.5 gives dis = 2. From a target at (5, 0, 5) under a light
// pointing straight down, the camera ends up 6 above and 2 to the side.
TEST_F(Projector, FollowsTheTargetAlongTheLightAndLooksAtIt) {
    projector->UpdateTargetSize(4, 0.5f);
    EXPECT_EQ(camera->orthographicSize, 4);
    EXPECT_EQ(projector->dis, 2);
    h.Step();
    const Vector3 position = camera->GetTransform()->Position();
    // The target's own x and z are taken off, leaving the sideways shift. Only its length is
    // checked, not its direction.
    const Vector3 flat = Vector3(position.x - 5, 0, position.z - 5);
    EXPECT_NEAR(position.y, 6, 1e-4) << "six units back along the light";
    EXPECT_NEAR(flat.Magnitude(), 2, 1e-4) << "shifted dis along the flattened forward";
    const Vector3 look = camera->GetTransform()->Forward();
    // The view stays parallel to the light despite the shift. Turned toward the target from 2
    // aside and 6 up, y would be about -0.949.
    EXPECT_NEAR(look.y, -1, 1e-4);
}

TEST_F(Projector, RendersIntoOneHeldSingleChannelTextureAndPublishesItsViewProjection) {
    // Set before the first frame, in which the texture is created. The following frame keeps that
    // same texture.
    projector->rtSize = 256;
    h.Step();
    RenderTexture* texture = projector->RenderTarget();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 256);
    EXPECT_EQ(texture->Format(), engine::RenderTextureFormat::R8);
    EXPECT_EQ(texture->Depth(), 0);
    EXPECT_FALSE(texture->UseMipMap());
    EXPECT_EQ(RendersOfCamera(), 2) << "its own render, then one into the texture, which does not recurse";
    EXPECT_EQ(engine::Shader::GetGlobalTexture("_Project_RT"), texture);
    EXPECT_EQ(engine::Shader::GetGlobalMatrix("_Project_VP"),
              camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
    // A second frame must reuse the held temporary, so the count stays at 1 rather than growing by
    // one per frame.
    h.Step();
    EXPECT_EQ(projector->RenderTarget(), texture);
    EXPECT_EQ(RenderTexture::TemporaryHeldCount(), 1);

    projector->SetEnabled(false);
    EXPECT_EQ(RenderTexture::TemporaryHeldCount(), 0);
    EXPECT_EQ(camera->TargetTexture(), nullptr);
    EXPECT_EQ(projector->RenderTarget(), nullptr);
    projector->SetEnabled(true);
    h.Step();
    EXPECT_TRUE(projector->RenderTarget()) << "a fresh temporary after re-enabling";
    EXPECT_EQ(RenderTexture::TemporaryHeldCount(), 1);
    // Destroying the enabled component must release the texture just as disabling does. The
    // fixture's pointer is not used after this.
    engine::Object::DestroyImmediate(projector);
    EXPECT_EQ(RenderTexture::TemporaryHeldCount(), 0);
    EXPECT_EQ(h.Console().Count(LogType::Error), 0u);
}

}  // namespace
