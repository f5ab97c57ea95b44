#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "resources/Loader/Vo/ItemVo.h"
#include "resources/Loader/Vo/LoaderVo.h"
#include "resources/Loader/Vo/ResType.h"

namespace Qy::Loader {

class AssetVo;

// The loader's facade for native callers, the UI toolkit's hooks and the scripts: a resource path becomes a request
// to MassLoader, whose completion hands back the bundle's pooled handle. Main thread only.
class AssetLoader {
public:
    using CallBack = LoaderVo::OnComplete;
    using ItemCallBack = std::function<void(const std::shared_ptr<ItemVo>&)>;
    using SceneHandle = std::function<void(const engine::Scene&)>;

    // Ignores an empty url and "0".
    static void LoadAsset(const std::string& url, CallBack callBack, LoadType loadType = LoadType::DEFAULT,
                          int32_t priority = Priority::DEFAULT);
    // loadProgress(done, total) after each bundle, loadAllComplete once all are done (at once for an empty list).
    // An empty name is logged and counts as done; so does a bundle that does not open, with an error line and
    // loadError(its bundle name) before its step. A name listed twice counts twice.
    static void LoadAssetList(const std::vector<std::string>& abNames, LoadType loadType,
                              std::function<void()> loadAllComplete,
                              std::function<void(int32_t done, int32_t total)> loadProgress,
                              int32_t priority = Priority::DEFAULT,
                              std::function<void(const std::string& abName)> loadError = nullptr);
    // The scripts' form: the table's values arrive as text (numbers included).
    static void LoadAssetListLua(const std::vector<std::string>& table, LoadType loadType,
                                 std::function<void()> loadAllComplete,
                                 std::function<void(int32_t done, int32_t total)> loadProgress,
                                 int32_t priority = Priority::DEFAULT);

    static void LoadMap(const std::string& name, CallBack callBack, int32_t priority = Priority::DEFAULT);
    static void LoadShader(const std::string& name, CallBack callBack, int32_t priority = Priority::DEFAULT);
    static void LoadUITemplate(const std::string& name, CallBack callBack, int32_t priority = Priority::DEFAULT);
    // A UI template by its path ("UI/LoginSystem/Prefabs/DebugConsole": the bundle of that name).
    static void LoadUIPrefab(const std::string& path, CallBack callBack, int32_t priority = Priority::DEFAULT);
    static void LoadSkeleton(const std::string& name, CallBack callBack, int32_t priority = Priority::DEFAULT);
    static void LoadUITexture(const std::string& name, CallBack callBack, int32_t priority = Priority::DEFAULT);
    static void LoadEffect(const std::string& name, CallBack callBack, int32_t priority = Priority::DEFAULT);
    static void LoadUnit(const std::string& name, CallBack callBack, int32_t priority = Priority::DEFAULT);
    static void LoadAudio(const std::string& name, CallBack callBack, int32_t priority = Priority::DEFAULT);

    // The UI toolkit's loaders, at priority UI: the callback gets an ItemVo over the bundle's handle.
    static void VeskUILoaderTemplate(const std::string& resName, ItemCallBack callBack);
    static void VeskUILoaderUITexture(const std::string& resName, ItemCallBack callBack);
    // The developer's loose-image loader: the file under SystemConfig::ExtTexResPath read by a web request.
    static void LoadUITexturePcDebug(const std::string& resName, ItemCallBack callBack);
    // The picture at url as a readable texture; nothing is called back on failure.
    static void LoadHeadImage(const std::string& url,
                              std::function<void(const std::string& url, std::shared_ptr<engine::Texture2D>)> callBack);
    // A live shader of that name, else the one in the pooled "shaders/shader.ab", else null (with a warning).
    static std::shared_ptr<engine::Shader> VeskUILoadShader(const std::string& shaderName);

    // Loads the scene additively; its loading calls callBack(nullptr) through the scene handler.
    static void LoadScene(const std::string& abName, std::function<void(engine::Object*)> callBack);
    // Called, and kept, for every scene that finishes loading.
    static void SetSceneHandle(SceneHandle callback);

    // The loose texture file for a texture path: the ".png" or ".jpg" beside it, else the localised folders'.
    static std::string GetUITexturePath(const std::string& url, const std::string& resName);

    // The ItemVo the toolkit receives for a bundle handle.
    static std::shared_ptr<ItemVo> MakeItemVo(const std::shared_ptr<AssetVo>& vo);

private:
    static void EnsureSceneListener();
    static engine::Routine LoadTextureRoutine(std::string path, ItemCallBack callBack);
    static engine::Routine LoadHeadImageRoutine(
        std::string url, std::function<void(const std::string&, std::shared_ptr<engine::Texture2D>)> callBack);

    static SceneHandle _sceneHandle;
};

}  // namespace Qy::Loader
