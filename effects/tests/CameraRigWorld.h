#pragma once
// What the camera rig tests share: a UI root of a chosen size, a rig with a child camera, and the
// game folder's layers.

#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "ui/Base/UIRoot.h"

namespace camtest {

// The UI root as the game entry makes it, at the given size.
inline void MakeUiRoot(float width, float height) {
    engine::GameObject* go = engine::GameObject::Create("UIRoot");
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({width, height});
    go->AddComponent<UIRoot>();
}

// A rig object with an orthographic camera as its child; the rig's component is added by the test.
inline engine::GameObject* MakeRig(const std::string& name = "rig", bool orthographic = true) {
    engine::GameObject* rig = engine::GameObject::Create(name);
    engine::GameObject* cam = engine::GameObject::Create("camera");
    cam->GetTransform()->SetParent(rig->GetTransform(), false);
    cam->AddComponent<engine::Camera>()->orthographic = orthographic;
    return rig;
}

inline engine::Camera* CameraOf(engine::GameObject* rig) { return rig->GetComponentInChildren<engine::Camera>(); }

// The demo's game layers, written where the engine reads them.
inline void WriteGameLayers(const engine::testing::Harness& h) {
    std::ofstream(h.GameFolder() + "/layers.json")
        << R"({"8": "Floor", "9": "Role", "10": "Monster", "11": "UnitNoShadow"})";
}

}  // namespace camtest
