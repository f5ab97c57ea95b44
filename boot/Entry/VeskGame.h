#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "platform_sdk/JxSdk/JxSDK.h"
#include "platform_sdk/JxSdk/JxSDKCompletionStatus.h"

namespace Assets::Scripts {

// The game entry, added by the entry object as the last start-up step: debug tools, the UI toolkit's
// loaders, the preload, the SDK's results as script events, then the Lua host over two frames. Its
// destruction and the application's quit tear the runtime down. Main thread only.
class VeskGame : public engine::Component {
public:
    using Status = Jx::SDK::Interface::JxSDKCompletionStatus;

    // The platform SDK facade, taken when the class is first used.
    static std::shared_ptr<Jx::SDK::Interface::JxSDK> platformSDK;

    // The bar's rate for a preload report: 0.3 + 0.5 x (current / total, rounded to two decimals).
    static float PreloadBarRate(int32_t current, int32_t total);

    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // The SDK's completion handler (public so the scripts' and tests' SDK results reach it the same way).
    void OnSdkCompletion(Status status, const char* message);

private:
    void InitDebug();
    void InitUIAgent();
    void StartPreload();
    void InitSdk();
    void OnPreloadComplete();
    static engine::Routine InitLua(engine::Ref<VeskGame> self);
    static engine::Routine CallLuaMainNextFrame(engine::Ref<VeskGame> self);
    void DispatchKeptInitResults();

    // Init results that came before the Lua client existed, dispatched once it does.
    std::vector<Status> _keptInitResults;
    bool _quitting = false;
};

}  // namespace Assets::Scripts
