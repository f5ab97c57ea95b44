#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/Debugger/RenderOverlays.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/imgui/GUIRecorder.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureStreaming.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::GizmoCall;
using engine::GizmoKind;
using engine::GizmoRecorder;
using engine::GUICall;
using engine::GUICallKind;
using engine::GUIRecorder;
using engine::Vector3;
using engine::Vector4;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint64_t kMB = 1048576;

engine::testing::HarnessOptions Options(bool isEditor) {
    engine::testing::HarnessOptions options;
    options.facts.isEditor = isEditor;
    return options;
}

// The labels of the latest GUI pass.
std::vector<std::string> Labels() {
    std::vector<std::string> texts;
    for (const GUICall& call : GUIRecorder::Current().LastPass()) {
        if (call.kind == GUICallKind::Label) texts.push_back(call.text);
    }
    return texts;
}

void ExpectNear(const Vector4& actual, const Vector4& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-4f) << what;
}

// A main camera at the origin looking down +z (90 degrees, square, depth 1 to 101), and a unit
// box renderer to put under overlays.
struct OverlayWorld : testing::Test {
    explicit OverlayWorld(bool isEditor = false) : h(Options(isEditor)) {
        GameObject* eye = GameObject::Create("Eye");
        eye->SetTag("MainCamera");
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->fieldOfView = 90;
        camera->SetAspect(1);
        camera->nearClipPlane = 1;
        camera->farClipPlane = 101;
        box->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 1.5f, 0.5f}});
    }

    // A child with a renderer of the box, scaled.
    engine::MeshRenderer* AddBox(GameObject* parent, const Vector3& scale) {
        GameObject* child = GameObject::Create("Box");
        child->GetTransform()->SetParent(parent->GetTransform(), false);
        child->GetTransform()->SetLocalScale(scale);
        child->AddComponent<engine::MeshFilter>()->SetSharedMesh(box.get());
        return child->AddComponent<engine::MeshRenderer>();
    }

    engine::testing::Harness h;
    std::shared_ptr<engine::Mesh> box = engine::Mesh::Create();
};

struct EditorOverlayWorld : OverlayWorld {
    EditorOverlayWorld() : OverlayWorld(true) {}
};

TEST_F(OverlayWorld, ShowBoundPlacesTheObjectInClipAndDeviceSpace) {
    GameObject* go = GameObject::Create("Target");
    go->GetTransform()->SetPosition({5, 0, 10});
    AddBox(go, {2, 3, 1});
    auto* bound = go->AddComponent<ShowBound>();
    h.Step();

    ExpectNear(bound->clipPos, {5, 0, 8.18f, 10}, "clip");
    ExpectNear(bound->ndcPos, {0.5f, 0, 0.818f, 1}, "ndc");
    ExpectNear(bound->clipPos2, bound->clipPos, "clip of the local origin");
    ExpectNear(bound->ndcPos2, bound->ndcPos, "ndc of the local origin");
    EXPECT_EQ(bound->bounds.center, (Vector3{5, 1.5f, 10}));
    EXPECT_EQ(bound->size, 6);
    EXPECT_THAT(Labels(), ElementsAre("<size=30>clipPos: " + engine::ToString(bound->clipPos) + "</size>",
                                      "<size=30>ndcPos: " + engine::ToString(bound->ndcPos) + "</size>"));
    EXPECT_EQ(GizmoRecorder::Current().PassCount(), 0) << "no gizmos outside the editor";

    // Each frame reads again: the object moved behind the camera. Its own w divides the first
    // point; the second keeps its side, divided by |w|.
    go->GetTransform()->SetPosition({5, 0, -10});
    h.Step();
    ExpectNear(bound->clipPos, {5, 0, -12.22f, -10}, "clip behind");
    ExpectNear(bound->ndcPos, {-0.5f, 0, 1.222f, 1}, "ndc behind");
    ExpectNear(bound->ndcPos2, {0.5f, 0, -1.222f, -1}, "ndc2 behind");
    EXPECT_EQ(bound->bounds.center, (Vector3{5, 1.5f, -10}));
}

TEST_F(OverlayWorld, ShowBoundOfAParentedObjectUsesItsWorldPlace) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({0, 0, 10});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    GameObject* go = GameObject::Create("Target");
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    go->GetTransform()->SetLocalPosition({2.5f, 0, 0});  // world (5, 0, 10)
    auto* bound = go->AddComponent<ShowBound>();
    h.Step();
    ExpectNear(bound->clipPos, {5, 0, 8.18f, 10}, "clip");
    ExpectNear(bound->clipPos2, {5, 0, 8.18f, 10}, "clip of the local origin");
    ExpectNear(bound->ndcPos2, {0.5f, 0, 0.818f, 1}, "ndc of the local origin");
    EXPECT_EQ(bound->size, 0) << "no renderer: no box";
}

TEST_F(EditorOverlayWorld, TheEditorsGizmoPassDrawsTheBoxAndTheNumberedIcon) {
    GameObject* go = GameObject::Create("Target");
    go->GetTransform()->SetPosition({5, 0, 10});
    AddBox(go, {2, 3, 1});
    go->AddComponent<ShowBound>();
    GameObject* marked = GameObject::Create("Marked");
    marked->GetTransform()->SetPosition({1, 2, 3});
    marked->AddComponent<ShowGizmosNum>();
    h.Step();

    const std::vector<GizmoCall>& calls = GizmoRecorder::Current().LastPass();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, GizmoKind::WireCube);
    EXPECT_EQ(calls[0].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(calls[0].center, (Vector3{5, 1.5f, 10}));
    EXPECT_EQ(calls[0].size, (Vector3{2, 6, 1}));
    EXPECT_EQ(calls[1].kind, GizmoKind::Icon);
    EXPECT_EQ(calls[1].icon, "3.png");
    EXPECT_EQ(calls[1].center, (Vector3{1, 2, 3}));
}

TEST_F(OverlayWorld, ShowMipmapShowsTheFourLevelsOfAFoundTextureOnly) {
    std::shared_ptr<engine::Material> material = engine::Material::Create("Standard");
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::Create(8, 8);
    texture->desiredMipmapLevel = 2;
    texture->calculatedMipmapLevel = 3;
    texture->loadedMipmapLevel = 1;
    texture->loadingMipmapLevel = 4;
    material->SetMainTexture(texture);
    GameObject* with = GameObject::Create("With");
    AddBox(with, {1, 1, 1})->SetSharedMaterial(material.get());
    with->AddComponent<ShowMipmap>();
    GameObject* without = GameObject::Create("Without");
    std::shared_ptr<engine::Material> plain = engine::Material::Create("Standard");
    AddBox(without, {1, 1, 1})->SetSharedMaterial(plain.get());
    without->AddComponent<ShowMipmap>();
    GameObject::Create("Bare")->AddComponent<ShowMipmap>();
    h.Step();
    EXPECT_THAT(Labels(),
                ElementsAre("<size=30>desiredMipmapLevel: 2</size>", "<size=30>calculatedMipmapLevel: 3</size>",
                            "<size=30>loadedMipmapLevel: 1</size>", "<size=30>loadingMipmapLevel: 4</size>"));
}

struct StreamingSummary : testing::Test {
    StreamingSummary() {
        summary = GameObject::Create("Summary")->AddComponent<ShowTextureStreamingSummary>();
        streaming.active = true;
        streaming.memoryBudgetMB = 512;
        streaming.totalTextureMemory = 1024 * kMB;
        streaming.desiredTextureMemory = 256 * kMB;
        streaming.nonStreamingTextureMemory = 768 * kMB;
        streaming.discardUnusedMips = true;
    }
    // The pass's lines with their tops.
    std::vector<std::pair<float, std::string>> Pass() {
        h.Step();
        std::vector<std::pair<float, std::string>> lines;
        for (const GUICall& call : GUIRecorder::Current().LastPass()) {
            EXPECT_EQ(call.style.fontSize, 26);
            lines.emplace_back(call.rect.y, call.text);
        }
        return lines;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (auto& [y, text] : Pass()) texts.push_back(std::move(text));
        return texts;
    }

    engine::testing::Harness h;
    engine::TextureStreaming& streaming = engine::TextureStreaming::Current();
    ShowTextureStreamingSummary* summary = nullptr;
};

TEST_F(StreamingSummary, TheLinesOfABudgetWithRoomToSpare) {
    using Line = std::pair<float, std::string>;
    EXPECT_THAT(Pass(),
                ElementsAre(Line{20, "Memory budget utilisation 50.0% of 512.0M texture budget"},
                            Line{50,
                                 "Memory saving at least 768.0M with streaming enabled ( at 25.0% of original "
                                 "1024.0M) - ignoring caching"},
                            Line{110, "Reduce the Memory Budget closer to 256.0M"},
                            Line{140,
                                 "Mark more textures streaming to improve savings (25.0% texture memory marked as "
                                 "streaming)"}));
    const GUICall& first = GUIRecorder::Current().LastPass().front();
    EXPECT_EQ(first.rect.x, 10);

    // Without the discard of unused mips, the advice comes last; the lines start at (X, Y).
    streaming.discardUnusedMips = false;
    summary->X = 100;
    summary->Y = 0;
    const auto lines = Pass();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].first, 0);
    EXPECT_EQ(GUIRecorder::Current().LastPass().front().rect.x, 100);
    EXPECT_THAT(lines.back().second, testing::HasSubstr("discard of unused streaming mips"));
    EXPECT_EQ(lines.back().first, 180) << "after two long lines";
}

TEST_F(StreamingSummary, UnsupportedGoesOnTheStopsStop) {
    h.GetEngine().GetFacts().supportsMipStreaming = false;
    EXPECT_EQ(Texts().front(), "Texture streaming unsupported");
    EXPECT_EQ(Texts().size(), 5u) << "the other lines follow";
    struct Case {
        const char* name;
        void (*set)(engine::TextureStreaming&);
        const char* line;
    };
    const Case cases[] = {
        {"disabled", [](engine::TextureStreaming& s) { s.active = false; }, "Texture streaming disabled"},
        {"no budget", [](engine::TextureStreaming& s) { s.memoryBudgetMB = 0; }, "No texture streaming budget"},
        {"no memory", [](engine::TextureStreaming& s) { s.totalTextureMemory = 0; }, "No texture memory needed"},
    };
    for (const Case& c : cases) {
        engine::TextureStreaming saved = streaming;
        c.set(streaming);
        EXPECT_THAT(Texts(), ElementsAre("Texture streaming unsupported", c.line)) << c.name;
        streaming = saved;
    }
}

TEST_F(StreamingSummary, TheHighestDesiredMemoryIsKeptAcrossPasses) {
    streaming.desiredTextureMemory = 600 * kMB;
    EXPECT_THAT(Texts(), ElementsAre("Memory budget utilisation 117.2% of 512.0M texture budget",
                                     "Memory exceeds budget by 88.0M", "Raise Memory Budget above 600.0M",
                                     testing::StartsWith("Mark more textures streaming")));
    EXPECT_EQ(summary->HighestDesiredTextureMemory, 600 * kMB);
    streaming.desiredTextureMemory = 100 * kMB;
    EXPECT_THAT(Texts(), ElementsAre("Memory budget utilisation 19.5% of 512.0M texture budget",
                                     "Memory exceeds budget by 88.0M", "Reduce the Memory Budget closer to 100.0M",
                                     testing::StartsWith("Mark more textures streaming")));
    // Above the thresholds neither advice is given.
    summary->HighestDesiredTextureMemory = 0;
    streaming.desiredTextureMemory = 480 * kMB;
    streaming.nonStreamingTextureMemory = 0;
    EXPECT_THAT(Texts(), ElementsAre("Memory budget utilisation 93.8% of 512.0M texture budget",
                                     testing::StartsWith("Memory saving at least 544.0M")));
}

TEST(HumanReadableSize, MebibytesWithOneDecimalHalvesAwayFromZero) {
    const std::pair<double, const char*> cases[] = {
        {1.25 * kMB, "1.3M"}, {0, "0.0M"}, {1.24 * kMB, "1.2M"}, {3.0 * kMB, "3.0M"}, {-88.5 * kMB, "-88.5M"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(ShowTextureStreamingSummary::HumanReadableSize(bytes), text);
}

}  // namespace
