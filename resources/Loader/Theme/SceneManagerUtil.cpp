#include "resources/Loader/Theme/SceneManagerUtil.h"

#include "engine/assets/SceneManager.h"
#include "foundation/Comlib/GLog.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;

void SceneManagerUtil::LoadSceneAsync(const std::string& sceneName, int32_t mode) {
    if (mode != static_cast<int32_t>(engine::LoadSceneMode::Single) &&
        mode != static_cast<int32_t>(engine::LoadSceneMode::Additive)) {
        GLog::Error("LoadSceneAsync " + sceneName + ": no load mode " + std::to_string(mode));
        return;
    }
    // The engine reports a scene it cannot find on its console.
    engine::SceneManager::LoadSceneAsync(sceneName, static_cast<engine::LoadSceneMode>(mode));
}

}  // namespace Qy
