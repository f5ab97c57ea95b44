#pragma once

#include <cstdint>
#include <string>

namespace Qy {

// Scene loading for the scripts.
class SceneManagerUtil {
public:
    SceneManagerUtil() = delete;

    // Starts the engine's asynchronous load of a scene of a loaded bundle: mode 0 replaces the
    // current scene, 1 adds to it. Any other mode, or a scene no loaded bundle has, is an error line.
    static void LoadSceneAsync(const std::string& sceneName, int32_t mode);
};

}  // namespace Qy
