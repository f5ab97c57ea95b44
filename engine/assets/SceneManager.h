#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

enum class LoadSceneMode : int32_t { Single = 0, Additive = 1 };

// A loaded scene: the bundle's scene name and a handle unique to this load.
struct Scene {
    std::string name;
    std::string bundle;
    int32_t handle = 0;

    bool IsValid() const { return handle != 0; }
    friend bool operator==(const Scene&, const Scene&) = default;
};

// Loads the scenes of loaded bundles into the engine's scene (state per engine).
class SceneManager {
public:
    using SceneLoaded = std::function<void(const Scene& scene, LoadSceneMode mode)>;

    // `name` is a scene of a loaded bundle, ignoring case ("Main", or "scenes/main.ab#Main" to pick
    // the bundle). Single first clears the scene (objects kept across scenes stay), then unloads the
    // assets left unused; Additive adds the scene's objects to what is there. The objects are built
    // at once and every scene-loaded listener hears of it. An invalid Scene, with a console error,
    // when no loaded bundle has the scene.
    static Scene LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // The same in a later frame's pump phase: the next one, or the first one after
    // allowSceneActivation turns true (progress waits at 0.9 until then). Null, with a console
    // error, when no loaded bundle has the scene now.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);

    // Listeners run in the order added; one that throws is reported and the others still hear.
    static int32_t AddSceneLoadedListener(SceneLoaded listener);
    static void RemoveSceneLoadedListener(int32_t id);

    // The scene loaded last in Single mode, else the first one loaded; invalid before any.
    static Scene GetActiveScene();
    // In load order; a Single load leaves only itself.
    static std::vector<Scene> GetLoadedScenes();
};

}  // namespace engine
