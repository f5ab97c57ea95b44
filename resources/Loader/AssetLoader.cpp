#include "resources/Loader/AssetLoader.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <span>
#include <system_error>

#include "boot/Util/SystemConfig.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/web/WebRequest.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/Loader/AssetLoaderUtil.h"
#include "resources/Loader/MassLoader.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/Vo/AssetVo.h"

namespace Qy::Loader {

namespace fs = std::filesystem;
using Assets::Plugins::Scripts::Comlib::GLog;
using Plugins::Scripts::Util::RoutineUtil;

AssetLoader::SceneHandle AssetLoader::_sceneHandle;

namespace {

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The engine's scene-loaded listener for the loader's handler; one per engine, made on first use.
struct SceneLoadedListener {
    explicit SceneLoadedListener(engine::Engine&) {}
    bool added = false;
};

}  // namespace

void AssetLoader::LoadAsset(const std::string& url, CallBack callBack, LoadType loadType, int32_t priority) {
    if (url.empty() || url == "0") return;
    std::shared_ptr<LoaderVo> vo = LoaderVo::NewVo(url, std::move(callBack), nullptr);
    if (!vo) return;
    vo->loadType = loadType;
    vo->priority = priority;
    MassLoader::AddToLoadDepends(vo, loadType, priority);
}

void AssetLoader::LoadAssetList(const std::vector<std::string>& abNames, LoadType loadType,
                                std::function<void()> loadAllComplete,
                                std::function<void(int32_t, int32_t)> loadProgress, int32_t priority,
                                std::function<void(const std::string&)> loadError) {
    if (abNames.empty()) {
        if (loadAllComplete) loadAllComplete();
        return;
    }
    struct Progress {
        int32_t done = 0;
        int32_t total = 0;
        std::function<void()> complete;
        std::function<void(int32_t, int32_t)> progress;
        std::function<void(const std::string&)> error;
        void Step() {
            ++done;
            if (progress) progress(done, total);
            if (done == total && complete) complete();
        }
    };
    auto state = std::make_shared<Progress>();
    state->total = static_cast<int32_t>(abNames.size());
    state->complete = std::move(loadAllComplete);
    state->progress = std::move(loadProgress);
    state->error = std::move(loadError);
    for (const std::string& name : abNames) {
        // The scheduler serves each request once, by one of the two callbacks.
        std::shared_ptr<LoaderVo> vo = LoaderVo::NewVo(
            name, [state](const std::shared_ptr<AssetVo>&) { state->Step(); },
            [state](const std::string& abName) {
                // A bundle that does not open is done too, with nothing in it: the list must still complete.
                GLog::Error("asset list: " + abName + " did not load, counted as done");
                if (state->error) state->error(abName);
                state->Step();
            });
        if (!vo) {
            // Logged by NewVo; counted as done so that the list still completes.
            state->Step();
            continue;
        }
        MassLoader::AddToLoadDepends(vo, loadType, priority);
    }
}

void AssetLoader::LoadAssetListLua(const std::vector<std::string>& table, LoadType loadType,
                                   std::function<void()> loadAllComplete,
                                   std::function<void(int32_t, int32_t)> loadProgress, int32_t priority) {
    LoadAssetList(table, loadType, std::move(loadAllComplete), std::move(loadProgress), priority);
}

void AssetLoader::LoadMap(const std::string& name, CallBack callBack, int32_t priority) {
    LoadAsset(name, std::move(callBack), LoadType::DEFAULT, priority);
}

void AssetLoader::LoadShader(const std::string& name, CallBack callBack, int32_t priority) {
    LoadAsset(name, std::move(callBack), LoadType::KEEP, priority);
}

void AssetLoader::LoadUITemplate(const std::string& name, CallBack callBack, int32_t priority) {
    LoadAsset(name, std::move(callBack), LoadType::DEFAULT, priority);
}

void AssetLoader::LoadUIPrefab(const std::string& path, CallBack callBack, int32_t priority) {
    LoadUITemplate(path, std::move(callBack), priority);
}

void AssetLoader::LoadSkeleton(const std::string& name, CallBack callBack, int32_t priority) {
    LoadAsset(name, std::move(callBack), LoadType::DEFAULT, priority);
}

void AssetLoader::LoadUITexture(const std::string& name, CallBack callBack, int32_t priority) {
    LoadAsset(AssetLoaderUtil::GetUITextureAbName(name), std::move(callBack), LoadType::DEFAULT, priority);
}

void AssetLoader::LoadEffect(const std::string& name, CallBack callBack, int32_t priority) {
    if (name.empty() || name == "0") return;
    LoadAsset(AssetLoaderUtil::GetAbNameEffect(name), std::move(callBack), LoadType::DEFAULT, priority);
}

void AssetLoader::LoadUnit(const std::string& name, CallBack callBack, int32_t priority) {
    LoadAsset(AssetLoaderUtil::GetAbNameActor(name), std::move(callBack), LoadType::DEFAULT, priority);
}

void AssetLoader::LoadAudio(const std::string& name, CallBack callBack, int32_t priority) {
    LoadAsset(AssetLoaderUtil::GetAbNameAudio(name), std::move(callBack), LoadType::DEFAULT, priority);
}

std::shared_ptr<ItemVo> AssetLoader::MakeItemVo(const std::shared_ptr<AssetVo>& vo) {
    auto item = std::make_shared<ItemVo>();
    item->getObject = [vo]() -> engine::Object* {
        const std::shared_ptr<engine::Asset> main = vo->GetMainObject();
        // A template's main object is its game object, as the toolkit reads components off it before copying.
        if (const auto* prefab = dynamic_cast<const engine::GameObjectTemplate*>(main.get()))
            return prefab->Prototype();
        return main.get();
    };
    item->getInstance = [vo] { return vo->GetInstance(); };
    item->resName = vo->url;
    item->onRelease = [vo] { vo->Release(); };
    return item;
}

void AssetLoader::VeskUILoaderTemplate(const std::string& resName, ItemCallBack callBack) {
    LoadUITemplate(
        resName,
        [callBack = std::move(callBack)](const std::shared_ptr<AssetVo>& vo) {
            if (callBack) callBack(MakeItemVo(vo));
        },
        Priority::UI);
}

void AssetLoader::VeskUILoaderUITexture(const std::string& resName, ItemCallBack callBack) {
    LoadUITexture(
        resName,
        [callBack = std::move(callBack)](const std::shared_ptr<AssetVo>& vo) {
            if (callBack) callBack(MakeItemVo(vo));
        },
        Priority::UI);
}

std::string AssetLoader::GetUITexturePath(const std::string& url, const std::string& resName) {
    try {
        std::string path = url;
        std::replace(path.begin(), path.end(), '.', '/');
        for (const char c : path) {
            if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '<' || c == '>' || c == '|') {
                throw ArgumentException("Illegal characters in path.", "path");
            }
        }
        const std::string png = path + ".png";
        const std::string jpg = path + ".jpg";
        if (FileExists(png)) return png;
        if (FileExists(jpg)) return jpg;
        const fs::path asPath(path);
        const std::string dir = (fs::path(SystemConfig::ExtTexResPath) / asPath.parent_path()).string();
        const std::string file = asPath.filename().string();
        std::string localised;
        const size_t dot = resName.find('.');
        if (dot != std::string::npos) {
            const std::string first = resName.substr(0, dot);
            localised = first == "Entry" || first == "entry" ? dir + "/Icon_Jianti/" + file
                                                             : dir + "/" + first + "_Jianti/" + file;
        } else {
            localised = dir + "/Texture_Jianti/" + file;
        }
        return FileExists(localised + ".png") ? localised + ".png" : localised + ".jpg";
    } catch (const std::exception&) {
        GLog::Error(url + "资源路径非法：", true);
        throw;
    }
}

void AssetLoader::LoadUITexturePcDebug(const std::string& resName, ItemCallBack callBack) {
    const std::string url =
        (fs::path(SystemConfig::ExtTexResPath) / AssetLoaderUtil::GetUITextureAbName(resName)).string();
    RoutineUtil::DoRoutine(LoadTextureRoutine(GetUITexturePath(url, resName), std::move(callBack)));
}

engine::Routine AssetLoader::LoadTextureRoutine(std::string path, ItemCallBack callBack) {
    auto request = engine::WebRequest::Get("file://" + path);
    request->AllowFileUrls();
    request->Send();
    co_await request;
    std::string error = request->Error();
    std::shared_ptr<engine::Texture2D> texture;
    if (request->Result() == engine::WebResult::Success) {
        texture = engine::Texture2D::Decode(fs::path(path).stem().string(), request->Data(), error);
    }
    if (!texture) {
        GLog::Error("Texture 加载失败：" + path + "\n" + error, true);
        co_return;
    }
    auto item = std::make_shared<ItemVo>();
    item->getObject = [texture]() -> engine::Object* { return texture.get(); };
    item->resName = path;
    item->onRelease = [] {};
    if (callBack) callBack(item);
}

void AssetLoader::LoadHeadImage(const std::string& url,
                                std::function<void(const std::string&, std::shared_ptr<engine::Texture2D>)> callBack) {
    RoutineUtil::DoRoutine(LoadHeadImageRoutine(url, std::move(callBack)));
}

engine::Routine AssetLoader::LoadHeadImageRoutine(
    std::string url, std::function<void(const std::string&, std::shared_ptr<engine::Texture2D>)> callBack) {
    auto request = engine::WebRequest::Get(url);
    request->Send();
    co_await request;
    std::string error = request->Error();
    std::shared_ptr<engine::Texture2D> texture;
    if (request->Result() == engine::WebResult::Success) {
        texture = engine::Texture2D::Decode(url, request->Data(), error);
    }
    if (!texture) {
        engine::Console::Log("图片url加载失败：" + url + "/ERROR/" + error);
        co_return;
    }
    if (callBack) callBack(url, texture);
}

std::shared_ptr<engine::Shader> AssetLoader::VeskUILoadShader(const std::string& shaderName) {
    if (std::shared_ptr<engine::Shader> live = engine::Shader::Find(shaderName)) return live;
    if (const std::shared_ptr<AssetVo> vo = ResPool::GetAsset("shaders/shader.ab")) return vo->GetShader(shaderName);
    GLog::Warning("注意：没有预加载shader.ab", true);
    return nullptr;
}

void AssetLoader::EnsureSceneListener() {
    SceneLoadedListener& listener = engine::Engine::Instance().Service<SceneLoadedListener>();
    if (listener.added) return;
    listener.added = true;
    engine::SceneManager::AddSceneLoadedListener([](const engine::Scene& scene, engine::LoadSceneMode) {
        engine::Console::Log("OnSceneLoaded: " + scene.name);
        if (_sceneHandle) _sceneHandle(scene);
    });
}

void AssetLoader::LoadScene(const std::string& abName, std::function<void(engine::Object*)> callBack) {
    EnsureSceneListener();
    // Set before loading: the engine's scene load completes within the call.
    _sceneHandle = [callBack = std::move(callBack)](const engine::Scene&) {
        if (callBack) callBack(nullptr);
    };
    engine::SceneManager::LoadScene(abName, engine::LoadSceneMode::Additive);
}

void AssetLoader::SetSceneHandle(SceneHandle callback) {
    EnsureSceneListener();
    _sceneHandle = std::move(callback);
}

}  // namespace Qy::Loader
