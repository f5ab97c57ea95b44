#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Assets::Plugins::Scripts {

// The component on the first scene's entry object. It runs the start-up chain once per process, each step
// started from the completion of the one before (configuration, SDK start, purge of old resources, loading
// screen, update check, remote-bundle manifest, dependency manifest, game entry), hosts the routines of the
// configuration load, the HTTP utility, the HTTP bundle loader and RoutineUtil, and ticks the scheduler once
// a frame.
class Main : public engine::Component {
public:
    static engine::Ref<engine::GameObject> uiRoot;
    // Never set; kept for the scripts and scene authors that read it.
    static engine::Ref<engine::GameObject> audioRoot;

    // The game entry's registered type name.
    static constexpr const char* GAME_ENTRY_TYPE = "Assets.Scripts.VeskGame";

    // The canvas match: 1 (height) when width / height is above 1.78, else 0 (width).
    static float CanvasMatchFor(int32_t screenWidth, int32_t screenHeight);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The mini-game branch's hook; nothing calls it.
    void InitWx() {}

private:
    void PlaceUIRoot();
    void OnSysCfgComplete();
    void DelOldRes();
    void OnFisrtResComplete();
    void CheckUpdate();
    void UpdateComplete();
    void InitGlobalRes();
    void InitDependMgr();
    void StartVeskGame();
};

}  // namespace Assets::Plugins::Scripts
