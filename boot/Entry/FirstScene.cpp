/*
 * Builds the start scene in code, with UIRoot and its scaler created before the entry object
 * because Main looks them up by name in Start and throws if either is missing.
 */
#include "boot/Entry/FirstScene.h"

#include "boot/Entry/Main.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace Qy {

engine::GameObject* FirstScene::Load() {
    engine::GameObject* uiRoot = engine::GameObject::Create("UIRoot");
    uiRoot->AddComponent<engine::RectTransform>();
    uiRoot->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    auto* scaler = uiRoot->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({720, 1440});
    // The match value itself is left to Main::PlaceUIRoot, which knows the screen size.
    scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);

    engine::GameObject* entry = engine::GameObject::Create("Main");
    entry->AddComponent<Assets::Plugins::Scripts::Main>();
    return entry;
}

}  // namespace Qy
