/*
 * Finds a scene in the loaded bundles, builds its objects into the engine's scene and tells the
 * listeners. Both public loads look the scene up at once and end in the same Load; the
 * asynchronous one runs it from a pump step. Load, the listener calls and the getters share one
 * state object, which is fetched from the running engine each time.
 */
#include "engine/assets/SceneManager.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/PumpTask.h"
#include "engine/assets/SceneAsset.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

// Scene state lives with the engine, so a new engine starts with no scenes and no listeners.
struct SceneState {
    explicit SceneState(Engine& e) : engine(e) {}

    struct Listener {
        int32_t id;
        SceneManager::SceneLoaded fn;
    };

    Engine& engine;
    std::vector<Scene> loaded;
    Scene active;
    std::vector<Listener> listeners;
    // Starts at 1, since handle 0 marks an invalid Scene. A Single load does not reset it, so
    // loading a scene again gives a new handle.
    int32_t nextHandle = 1;
    int32_t nextListenerId = 1;
};

SceneState& State() { return Engine::Instance().Service<SceneState>(); }

// The bundle holding the scene, and the scene's name as the bundle writes it.
std::shared_ptr<AssetBundle> FindScene(std::string_view name, std::string& sceneName) {
    // A reference names its bundle, and then no other bundle is searched. `sceneName` is set only
    // on success.
    if (const std::optional<AssetReference> reference = ParseAssetReference(name)) {
        const std::shared_ptr<AssetBundle> bundle = AssetBundle::FindLoaded(reference->bundle);
        if (!bundle) return nullptr;
        for (const std::string& scene : bundle->GetAllScenePaths()) {
            if (EqualsIgnoringCase(scene, reference->asset)) {
                sceneName = scene;
                return bundle;
            }
        }
        return nullptr;
    }
    // For a plain name the first bundle that has it wins.
    for (const std::shared_ptr<AssetBundle>& bundle : AssetBundle::GetAllLoadedAssetBundles()) {
        for (const std::string& scene : bundle->GetAllScenePaths()) {
            if (EqualsIgnoringCase(scene, name)) {
                sceneName = scene;
                return bundle;
            }
        }
    }
    return nullptr;
}

void ReportMissing(std::string_view name) {
    Console::Error("Scene " + std::string(name) + " cannot be loaded: no loaded AssetBundle has a scene of that name");
}

Scene Load(AssetBundle& bundle, const std::string& sceneName, LoadSceneMode mode) {
    // Loaded before anything is cleared, so a failure here leaves the present scene as it was.
    const std::shared_ptr<SceneAsset> asset = bundle.LoadSceneAsset(sceneName);
    if (!asset) return {};  // the bundle has said why
    SceneState& state = State();
    if (mode == LoadSceneMode::Single) {
        state.engine.ClearScene();
        state.loaded.clear();
    }
    asset->Build();
    Scene scene{sceneName, bundle.Name(), state.nextHandle++};
    state.loaded.push_back(scene);
    // After additive loads of A and then B, A is active; a Single load of C then takes over.
    if (mode == LoadSceneMode::Single || !state.active.IsValid()) state.active = scene;
    // Runs after Build, so assets the new objects hold count as used.
    if (mode == LoadSceneMode::Single) state.engine.Service<AssetStore>().UnloadUnused();
    // A copy, so a listener may add or remove listeners while this loop runs. One added now first
    // hears of the next load; one removed now is still called for this one.
    const std::vector<SceneState::Listener> listeners = state.listeners;
    for (const SceneState::Listener& listener : listeners) {
        state.engine.SafeCall(nullptr, "sceneLoaded", [&] { listener.fn(scene, mode); });
    }
    return scene;
}

}  // namespace

Scene SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    std::string sceneName;
    const std::shared_ptr<AssetBundle> bundle = FindScene(name, sceneName);
    if (!bundle) {
        ReportMissing(name);
        return {};
    }
    return Load(*bundle, sceneName, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    std::string sceneName;
    const std::shared_ptr<AssetBundle> bundle = FindScene(name, sceneName);
    if (!bundle) {
        ReportMissing(name);
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    RunEachPump([operation, bundle, sceneName, mode] {
        if (!operation->allowSceneActivation) {
            operation->SetProgress(0.9f);
            return false;
        }
        // Holding `bundle` keeps the object alive but does not stop it being unloaded while the
        // load waits, so this is checked again.
        if (bundle->IsLoaded()) {
            Load(*bundle, sceneName, mode);
        } else {
            Console::Error("Scene " + sceneName + " cannot be loaded: its AssetBundle " + bundle->Name() +
                           " was unloaded");
        }
        // Completed on failure too, so code waiting on the operation goes on.
        operation->Complete();
        return true;
    });
    return operation;
}

int32_t SceneManager::AddSceneLoadedListener(SceneLoaded listener) {
    SceneState& state = State();
    // Ids count up and are not reused, so an old id cannot remove a newer listener.
    const int32_t id = state.nextListenerId++;
    state.listeners.push_back({id, std::move(listener)});
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int32_t id) {
    std::erase_if(State().listeners, [id](const SceneState::Listener& l) { return l.id == id; });
}

Scene SceneManager::GetActiveScene() { return State().active; }

std::vector<Scene> SceneManager::GetLoadedScenes() { return State().loaded; }

}  // namespace engine
