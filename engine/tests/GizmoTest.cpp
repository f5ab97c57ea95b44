/*
 * Checks gizmo drawing and the bounds of renderers. Marker components draw through the static
 * Gizmos calls during a step, and GizmoRecorder keeps the calls of the last pass for the test to
 * inspect. Whether a pass runs at all depends on the isEditor fact, which the Editor helper sets
 * before the harness starts. The bounds test needs no pass and compares boxes worked out from mesh
 * vertices and transforms.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Mesh.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Bounds;
using engine::Color;
using engine::GameObject;
using engine::GizmoCall;
using engine::GizmoKind;
using engine::GizmoRecorder;
using engine::Gizmos;
using engine::Vector3;

// Draws a cube in its own colour and the icon it is told, at its object.
struct Marker : engine::Component, engine::GizmoDrawer {
    Color tint = Color::White();
    std::string icon;
    void OnDrawGizmos() override {
        // The colour is shared drawing state. Red changes it before Plain draws, so this fails if
        // it carries over from one drawer to the next.
        EXPECT_EQ(Gizmos::color(), Color::White()) << "each drawer starts in white";
        Gizmos::SetColor(tint);
        Gizmos::DrawWireCube(GetTransform()->Position(), {1, 2, 3});
        // A marker adds one call to the pass, or two when it has an icon.
        if (!icon.empty()) Gizmos::DrawIcon(GetTransform()->Position(), icon, false);
    }
};

engine::testing::HarnessOptions Editor(bool isEditor) {
    engine::testing::HarnessOptions options;
    options.facts.isEditor = isEditor;
    return options;
}

TEST(Gizmos, TheEditorsPassRecordsEveryActiveDrawerInCreationOrder) {
    engine::testing::Harness h(Editor(true));
    auto* red = GameObject::Create("Red")->AddComponent<Marker>();
    red->tint = Color{1, 0, 0, 1};
    red->icon = "3.png";
    auto* off = GameObject::Create("Off")->AddComponent<Marker>();
    // Off has a disabled component and Hidden an inactive object; either one is enough to keep a
    // drawer out of the pass.
    off->SetEnabled(false);
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    auto* plain = GameObject::Create("Plain")->AddComponent<Marker>();
    plain->GetTransform()->SetPosition({4, 5, 6});
    h.Step();

    const std::vector<GizmoCall>& calls = GizmoRecorder::Current().LastPass();
    // Red gives a cube and an icon, and Plain gives a cube.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, GizmoKind::WireCube);
    EXPECT_EQ(calls[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(calls[0].size, (Vector3{1, 2, 3}));
    EXPECT_EQ(calls[1].kind, GizmoKind::Icon);
    EXPECT_EQ(calls[1].icon, "3.png");
    EXPECT_FALSE(calls[1].allowScaling);
    EXPECT_EQ(calls[2].color, Color::White());
    EXPECT_EQ(calls[2].center, (Vector3{4, 5, 6}));

    // A drawer destroyed goes from the pass.
    GameObject::DestroyImmediate(red->GetGameObject());
    h.Step();
    // Red's two calls are gone, which leaves Plain's cube.
    EXPECT_EQ(GizmoRecorder::Current().LastPass().size(), 1u);
    EXPECT_THROW(Gizmos::DrawWireCube({}, {}), std::logic_error) << "only inside a pass";
}

TEST(Gizmos, OutsideTheEditorNoPassRuns) {
    engine::testing::Harness h(Editor(false));
    GameObject::Create("Marker")->AddComponent<Marker>();
    h.Step(1.0f / 60, 3);
    EXPECT_EQ(GizmoRecorder::Current().PassCount(), 0);
    EXPECT_TRUE(GizmoRecorder::Current().LastPass().empty());
}

TEST(RendererBounds, TheMeshBoxThroughTheObjectOrAPointWithoutOne) {
    engine::testing::Harness h;
    std::shared_ptr<engine::Mesh> mesh = engine::Mesh::Create();
    mesh->SetVertices({{-1, 0, 0}, {1, 2, 0}, {0, 1, 4}});
    // The vertices span (-1, 0, 0) to (1, 2, 4). Bounds takes the centre and the full size, so
    // that is (0, 1, 2) and (2, 2, 4).
    EXPECT_EQ(mesh->GetBounds(), Bounds({0, 1, 2}, {2, 2, 4}));
    EXPECT_EQ(engine::Mesh::Create()->GetBounds(), Bounds());

    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    GameObject* go = GameObject::Create("Box");
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    go->GetTransform()->SetLocalScale({2, 2, 2});
    go->GetTransform()->SetLocalEulerAngles({0, 90, 0});  // local +x turns to world -z
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->GetBounds(), Bounds({10, 0, 0}, {})) << "no mesh: a point at the object";
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh.get());
    const Bounds world = renderer->GetBounds();
    // The mesh centre (0, 1, 2) is doubled to (0, 2, 4), turned to (4, 2, 0) and moved by the
    // parent's 10 along x.
    EXPECT_EQ(world.center, (Vector3{14, 2, 0}));
    // The doubled size is (4, 4, 8). The quarter turn swaps x and z, and the box stays aligned to
    // the world axes.
    EXPECT_EQ(world.size(), (Vector3{8, 4, 4}));
}

}  // namespace
