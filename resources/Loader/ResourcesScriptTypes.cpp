/*
 * Publishes the loader's C++ types to the script side under fixed names, through the engine's
 * reflection registry. One entry function passes the same registry to a helper per group: enums,
 * the asset handle, the small records, the loader, then the pool and its neighbours. Most of the
 * bindings are thin lambdas that fit script values to C++ signatures. Owning pointers go out as
 * bare or weak ones, and bare assets coming in are matched to their owner in the engine's store.
 * Pool access goes through a stateless view that lower-cases names before it touches the shared
 * table. Nothing is cached here, so script calls act on the live loader and pool.
 */
#include "resources/Loader/ResourcesScriptTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "resources/AppPackage/UpdateScriptTypes.h"
#include "resources/Loader/AssetLoader.h"
#include "resources/Loader/MassLoader.h"
#include "resources/Loader/RemoteResScriptTypes.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/Theme/ThemeScriptTypes.h"
#include "resources/Loader/Vo/AssetVo.h"
#include "resources/Loader/Vo/ItemVo.h"
#include "resources/Loader/Vo/LoaderVo.h"
#include "resources/Loader/Vo/ResType.h"

namespace Qy::Loader {

namespace {

using Handle = std::shared_ptr<AssetVo>;
using CallBack = AssetLoader::CallBack;
using ItemCallBack = AssetLoader::ItemCallBack;
// Scripts hold engine objects as weak handles; these are the callbacks they give for assets.
using AssetCallBack = std::function<void(engine::Asset*)>;
using Progress = std::function<void(int32_t, int32_t)>;

// Scripts hand assets back as bare objects; the engine's store holds the owning reference of every live one.
std::shared_ptr<engine::Asset> SharedAsset(engine::Asset* asset) {
    // Both cases give null before the store is asked for, so a script clearing an asset and a call
    // made with no engine running take the same path.
    if (!asset || !engine::Engine::Current()) return nullptr;
    // A linear search over the store's assets, so the cost of each call grows with the number
    // loaded. Only addresses are compared; the asset passed in is never dereferenced.
    for (std::shared_ptr<engine::Asset>& owned : engine::Engine::Instance().Service<engine::AssetStore>().All()) {
        // The returned copy shares the store's control block. Building a new shared_ptr from the
        // bare pointer instead would start a second count and delete the asset twice.
        if (owned.get() == asset) return owned;
    }
    // An asset the store does not own ends up as null, so setting MainAsset to such an object
    // calls SetMainAsset with null.
    return nullptr;
}

// What scripts hold for ResPool.pool: a view of the one table, no copy.
struct PoolTable {};

// HandleTable compares keys exactly as given and leaves the lower-casing to its callers, so names
// for direct table calls must pass through here: "UI/Main" and "ui/main" both become "ui/main" and
// reach one entry. Without it a mixed-case name would miss its entry or store a second one.
std::string Key(const std::string& name) { return engine::ToLowerAscii(name); }

// Turns a script callback taking a bare pointer into the shared_ptr callback that AssetVo expects.
// The script gets no ownership: the wrapper's reference covers the call itself, and after that the
// asset lives only as long as its other owners keep it.
AssetVo::AssetCallback ToAssetCallback(AssetCallBack callBack) {
    return [callBack = std::move(callBack)](const std::shared_ptr<engine::Asset>& asset) {
        // Calling an empty std::function throws std::bad_function_call, so a load started without
        // a callback has to be let through quietly here.
        if (callBack) callBack(asset.get());
    };
}

// Each script name is tied to its C++ enumerator, not to a number, so reordering an enum needs no
// change here. A new enumerator stays out of the scripts' reach until it gets its own Value entry.
void RegisterEnums(engine::reflect::Registry& registry) {
    registry.Enum<LoadType>("Qy.Loader.LoadType").Value("DEFAULT", LoadType::DEFAULT).Value("KEEP", LoadType::KEEP);
    registry.Enum<ResType>("Qy.Loader.ResType")
        .Value("AUDIO", ResType::AUDIO)
        .Value("CODE", ResType::CODE)
        .Value("JSON", ResType::JSON)
        .Value("EFFECT", ResType::EFFECT)
        .Value("FONT", ResType::FONT)
        .Value("LUASCRIPT", ResType::LUASCRIPT)
        .Value("MAP", ResType::MAP)
        .Value("OTHER", ResType::OTHER)
        .Value("SHADER", ResType::SHADER)
        .Value("UNIT", ResType::UNIT)
        .Value("UI", ResType::UI)
        .Value("UNKNOWN", ResType::UNKNOWN);
    // Priority is a class of static fields, not an enum, so scripts pass its values straight to
    // the loads' int32_t priority argument, where other integers fit as well.
    registry.Class<Priority>("Qy.Loader.Priority")
        .Abstract()
        .StaticField("SILENT", &Priority::SILENT)
        .StaticField("DEFAULT", &Priority::DEFAULT)
        .StaticField("SHADER", &Priority::SHADER)
        .StaticField("AUDIO", &Priority::AUDIO)
        .StaticField("EFFECT", &Priority::EFFECT)
        .StaticField("SKELETON", &Priority::SKELETON)
        .StaticField("UNIT", &Priority::UNIT)
        .StaticField("MAP", &Priority::MAP)
        .StaticField("MYROLE", &Priority::MYROLE)
        .StaticField("UI", &Priority::UI)
        .StaticField("NOW", &Priority::NOW);
}

// Plain data is bound as fields, while state with side effects goes through accessors. releaseTime
// is one of these: a pooled handle must tell its table when its due time moves, and a raw write
// would leave the sweep's queue holding the old time. RefCount, Bundle and MainAssetName have no
// setter, so scripts change the count through methods such as AddCount and SubCount. Objects are
// returned as weak or bare pointers, so holding one in a script does not keep it loaded.
void RegisterAssetVo(engine::reflect::Registry& registry) {
    registry.Class<AssetVo>("Qy.Loader.AssetVo")
        .Constructor<std::string>()
        .Field("url", &AssetVo::url)
        .Property("resType", &AssetVo::GetResType, &AssetVo::SetResType)
        .Property("releaseTime", &AssetVo::ReleaseTime, &AssetVo::SetReleaseTimeAt)
        .Field("instanceFrame", &AssetVo::instanceFrame)
        .Field("isLua", &AssetVo::isLua)
        .Field("isGetIns", &AssetVo::isGetIns)
        .Field("unloaded", &AssetVo::unloaded)
        .Field("isGettingInsAsyn", &AssetVo::isGettingInsAsyn)
        .Property("LoadType", &AssetVo::GetLoadType, &AssetVo::SetLoadType)
        .Property("RefCount", &AssetVo::RefCount)
        .Property("Bundle", [](const AssetVo& vo) { return engine::Ref<engine::AssetBundle>(vo.Bundle().get()); })
        .Property(
            "MainAsset", [](AssetVo& vo) { return engine::Ref<engine::Asset>(vo.MainAsset().get()); },
            [](AssetVo& vo, engine::Ref<engine::Asset> asset) { vo.SetMainAsset(SharedAsset(asset.Get())); })
        .Property("MainAssetName", &AssetVo::MainAssetName)
        // Write-only: reads give an empty list.
        .Property(
            "Objs", [](const AssetVo&) { return std::vector<engine::Ref<engine::Asset>>(); },
            [](AssetVo& vo, const std::vector<engine::Ref<engine::Asset>>& objs) {
                std::vector<std::shared_ptr<engine::Asset>> owned;
                owned.reserve(objs.size());
                // Positions are kept: when the store does not hold the middle one of three assets,
                // the list becomes first, null, third. Each element costs its own search of the
                // store, so a long list is slow to set.
                for (const engine::Ref<engine::Asset>& asset : objs) owned.push_back(SharedAsset(asset.Get()));
                vo.SetObjs(owned);
            })
        .Method("BindAssetBundle",
                [](AssetVo& vo, engine::AssetBundle* bundle) {
                    // Joins the bundle's existing ownership without searching the store, as assets
                    // need. The bundle must already be held by a shared_ptr, otherwise
                    // shared_from_this throws std::bad_weak_ptr. A null bundle is passed on as
                    // null.
                    vo.BindAssetBundle(bundle ? bundle->shared_from_this() : nullptr);
                })
        .Method("SetReleaseTime", &AssetVo::SetReleaseTime)
        .Method("AddCount", &AssetVo::AddCount)
        .Method("SubCount", &AssetVo::SubCount)
        .Method("Release", &AssetVo::Release)
        .Method("SceneAddRef", &AssetVo::SceneAddRef)
        .Method("SceneSubRef", &AssetVo::SceneSubRef)
        .Method("CleanRef", &AssetVo::CleanRef)
        .Method("IsNil", &AssetVo::IsNil)
        .Method("GetInstance", &AssetVo::GetInstance)
        .Method("GetInstanceParent", &AssetVo::GetInstanceParent)
        .Method("GetInstanceAsync",
                [](AssetVo& vo, AssetVo::InstanceCallback callBack) { vo.GetInstanceAsync(std::move(callBack)); })
        .Method("GetMainObject", [](AssetVo& vo) { return vo.GetMainObject().get(); })
        .Method("GetMainObjectAsync",
                [](AssetVo& vo, AssetCallBack callBack) { vo.GetMainObjectAsync(ToAssetCallback(std::move(callBack))); })
        .Method("GetAsset", [](AssetVo& vo, const std::string& name) { return vo.GetAsset(name).get(); })
        .Method("GetShader", [](AssetVo& vo, const std::string& name) { return vo.GetShader(name).get(); })
        .Method("LoadAsset", [](AssetVo& vo, const std::string& name) { return vo.LoadAsset(name).get(); })
        .Method("LoadAssetAsync",
                [](AssetVo& vo, const std::string& name, AssetCallBack callBack) {
                    vo.LoadAssetAsync(name, ToAssetCallback(std::move(callBack)));
                })
        .Method("IsTimeOutRelease", &AssetVo::IsTimeOutRelease)
        .Method("GetOutTime", &AssetVo::GetOutTime)
        .Method("IsCanRefClean", &AssetVo::IsCanRefClean)
        .Method("Unload", &AssetVo::Unload)
        .Method("Destroy", &AssetVo::Destroy);
}

// ItemVo's hooks are callable members that may be unset, so each is wrapped in a method that tests
// it first. An unset getObject or getInstance gives the script null instead of an exception.
void RegisterRecords(engine::reflect::Registry& registry) {
    // The toolkit's handle: its hooks are called as methods (item:getObject()).
    registry.Class<ItemVo>("ItemVo")
        .Field("resName", &ItemVo::resName)
        .Method("getObject", [](ItemVo& item) { return item.getObject ? item.getObject() : nullptr; })
        .Method("getInstance",
                [](ItemVo& item) -> engine::GameObject* { return item.getInstance ? item.getInstance() : nullptr; })
        .Method("onRelease",
                [](ItemVo& item) {
                    // With no hook set, a release does nothing, so scripts can call it on any item
                    // without testing first.
                    if (item.onRelease) item.onRelease();
                })
        .Method("EqualUrl", [](const ItemVo& item, const std::string& url) { return item.EqualUrl(url); });
    // No constructor is registered for this type; NewVo is the factory scripts get, and it takes
    // the completion and error callbacks together with the bundle name.
    registry.Class<LoaderVo>("Qy.Loader.LoaderVo")
        .Field("abName", &LoaderVo::abName)
        .Field("loadType", &LoaderVo::loadType)
        .Field("priority", &LoaderVo::priority)
        .Method("Release", &LoaderVo::Release)
        .Method("onProgress", &LoaderVo::onProgress)
        .StaticMethod("NewVo", [](const std::string& abName, LoaderVo::OnComplete onComplete,
                                  LoaderVo::OnError onError) {
            return LoaderVo::NewVo(abName, std::move(onComplete), std::move(onError));
        });
    // The scene handler's argument.
    if (!registry.Of<engine::Scene>()) {
        // Reached only when the registry does not know Scene yet. If another module registered it
        // earlier, that registration stands with its own fields, and these three are not added to
        // it.
        registry.Class<engine::Scene>("engine.Scene")
            .Field("name", &engine::Scene::name)
            .Field("bundle", &engine::Scene::bundle)
            .Field("handle", &engine::Scene::handle);
    }
}

// A typed load with and without its priority.
template <class Load>
void TypedLoad(engine::reflect::TypeBuilder<AssetLoader>& type, const char* name, Load load) {
    // A function pointer carries no default arguments, so the short form has to name
    // Priority::DEFAULT itself. LoadMap(res, callBack) thus runs load(res, callBack,
    // Priority::DEFAULT). The lambda copies the pointer, so it needs nothing from this function
    // after it returns.
    type.StaticMethod(name, [load](const std::string& res, CallBack callBack) { load(res, std::move(callBack), Priority::DEFAULT); })
        .StaticMethod(name, [load](const std::string& res, CallBack callBack, int32_t priority) {
            // The script's number is handed on unchanged, with no range check at this level.
            load(res, std::move(callBack), priority);
        });
}

// C++ default arguments do not reach scripts, so each accepted argument count is registered as an
// overload of its own. The shorter forms call AssetLoader with fewer arguments and take the
// defaults from its declaration, so changing a default there changes script behaviour too.
void RegisterAssetLoader(engine::reflect::Registry& registry) {
    // Kept as a named variable because TypedLoad takes the builder by reference and adds more
    // methods to this same type further down.
    engine::reflect::TypeBuilder<AssetLoader> type = registry.Class<AssetLoader>("Qy.Loader.AssetLoader");
    type.Abstract()
        .StaticMethod("LoadAsset",
                      [](const std::string& url, CallBack callBack) { AssetLoader::LoadAsset(url, std::move(callBack)); })
        .StaticMethod("LoadAsset",
                      [](const std::string& url, CallBack callBack, LoadType loadType) {
                          AssetLoader::LoadAsset(url, std::move(callBack), loadType);
                      })
        .StaticMethod("LoadAsset",
                      [](const std::string& url, CallBack callBack, LoadType loadType, int32_t priority) {
                          AssetLoader::LoadAsset(url, std::move(callBack), loadType, priority);
                      })
        .StaticMethod("LoadAssetList",
                      [](const std::vector<std::string>& abNames, LoadType loadType, std::function<void()> complete,
                         Progress progress) {
                          AssetLoader::LoadAssetList(abNames, loadType, std::move(complete), std::move(progress));
                      })
        .StaticMethod("LoadAssetList",
                      [](const std::vector<std::string>& abNames, LoadType loadType, std::function<void()> complete,
                         Progress progress, int32_t priority) {
                          // The priority comes last for scripts, after both callbacks, so a caller
                          // that sets it must also fill the progress position.
                          AssetLoader::LoadAssetList(abNames, loadType, std::move(complete), std::move(progress),
                                                     priority);
                      })
        .StaticMethod("LoadAssetListLua",
                      [](const std::vector<std::string>& table, LoadType loadType, std::function<void()> complete,
                         Progress progress) {
                          AssetLoader::LoadAssetListLua(table, loadType, std::move(complete), std::move(progress));
                      })
        .StaticMethod("LoadAssetListLua",
                      [](const std::vector<std::string>& table, LoadType loadType, std::function<void()> complete,
                         Progress progress, int32_t priority) {
                          AssetLoader::LoadAssetListLua(table, loadType, std::move(complete), std::move(progress),
                                                        priority);
                      });
    // These eight loads share one shape: name, callback, priority. Each must stay a single
    // function in AssetLoader, because with a second overload the compiler could no longer deduce
    // the type of the pointer passed here.
    TypedLoad(type, "LoadMap", &AssetLoader::LoadMap);
    TypedLoad(type, "LoadShader", &AssetLoader::LoadShader);
    TypedLoad(type, "LoadUITemplate", &AssetLoader::LoadUITemplate);
    TypedLoad(type, "LoadSkeleton", &AssetLoader::LoadSkeleton);
    TypedLoad(type, "LoadUITexture", &AssetLoader::LoadUITexture);
    TypedLoad(type, "LoadEffect", &AssetLoader::LoadEffect);
    TypedLoad(type, "LoadUnit", &AssetLoader::LoadUnit);
    TypedLoad(type, "LoadAudio", &AssetLoader::LoadAudio);
    // These loads take no priority, and they answer with an ItemCallBack where the typed loads
    // above use CallBack.
    type.StaticMethod("VeskUILoaderTemplate",
                      [](const std::string& resName, ItemCallBack callBack) {
                          AssetLoader::VeskUILoaderTemplate(resName, std::move(callBack));
                      })
        .StaticMethod("VeskUILoaderUITexture",
                      [](const std::string& resName, ItemCallBack callBack) {
                          AssetLoader::VeskUILoaderUITexture(resName, std::move(callBack));
                      })
        .StaticMethod("LoadUITexturePcDebug",
                      [](const std::string& resName, ItemCallBack callBack) {
                          AssetLoader::LoadUITexturePcDebug(resName, std::move(callBack));
                      })
        .StaticMethod("LoadHeadImage",
                      [](const std::string& url, std::function<void(const std::string&, engine::Texture2D*)> callBack) {
                          // AssetLoader delivers the texture as a shared_ptr, and the wrapper
                          // passes on the bare pointer together with the url it was given. Its own
                          // parameter holds a reference until the script callback returns, so the
                          // texture cannot go away during the call.
                          AssetLoader::LoadHeadImage(
                              url, [callBack = std::move(callBack)](const std::string& got,
                                                                    std::shared_ptr<engine::Texture2D> texture) {
                                  // A missing script callback is skipped; the texture reference is
                                  // then dropped when the wrapper ends.
                                  if (callBack) callBack(got, texture.get());
                              });
                      })
        .StaticMethod("VeskUILoadShader",
                      [](const std::string& shaderName) { return AssetLoader::VeskUILoadShader(shaderName).get(); })
        .StaticMethod("LoadScene",
                      [](const std::string& abName, std::function<void(engine::Object*)> callBack) {
                          AssetLoader::LoadScene(abName, std::move(callBack));
                      })
        .StaticMethod("SetSceneHandle",
                      [](AssetLoader::SceneHandle callback) { AssetLoader::SetSceneHandle(std::move(callback)); })
        .StaticMethod("GetUITexturePath", &AssetLoader::GetUITexturePath);
}

// PoolTable has no members, so any two views are interchangeable and a write through one is seen
// through the other. Its methods either go through ResPool or lower-case the name and use
// ResPool::pool directly; the direct ones bypass whatever ResPool does around the table, which
// matters most in Set.
void RegisterManagers(engine::reflect::Registry& registry) {
    registry.Class<PoolTable>("Qy.Loader.ResPoolTable")
        .Property("Count", [](const PoolTable&) { return ResPool::GetAssetVoCount(); })
        .Method("ContainsKey", [](const PoolTable&, const std::string& name) { return ResPool::pool.Contains(Key(name)); })
        .Method("Get", [](const PoolTable&, const std::string& name) { return ResPool::GetAsset(name); })
        // A plain write of the table: replaces what the name held (ResPool.SetAsset keeps the first).
        .Method("Set",
                [](const PoolTable&, const std::string& name, const Handle& vo) {
                    // Writing null leaves the entry that was there, so it is no way to delete;
                    // Remove is. Leaving this early also means a null write does not register the
                    // sweep.
                    if (!vo) return;
                    // The table knows nothing of the scheduler, and this write does not pass
                    // through ResPool::SetAsset. Without this call, a pool filled only by scripts
                    // would have no periodic sweep to release its handles.
                    ResPool::EnsureSweep();
                    // A name already present keeps its place in the walk: with a, b, c stored,
                    // writing b gives a, new b, c. Storing one handle under two names is allowed
                    // but makes sweeps slower, since the table then walks every entry to find the
                    // due ones.
                    ResPool::pool.Set(Key(name), vo);
                })
        // Takes the entry out; the handle itself is left as it is.
        .Method("Remove", [](const PoolTable&, const std::string& name) { return ResPool::pool.Remove(Key(name)); })
        .Method("Keys",
                [](const PoolTable&) {
                    // Built as a separate list, so a script can Set or Remove entries while going
                    // through it without disturbing the iteration.
                    std::vector<std::string> keys;
                    // The handles come in pool order and are dereferenced without a test, so
                    // GetAssetVoList must not return null elements.
                    for (const Handle& vo : ResPool::GetAssetVoList()) keys.push_back(Key(vo->url));
                    return keys;
                })
        .Method("Values", [](const PoolTable&) { return ResPool::GetAssetVoList(); });
    registry.Class<MassLoader>("Qy.Loader.MassLoader")
        .Abstract()
        .StaticMethod("AddToLoadDepends", &MassLoader::AddToLoadDepends)
        .StaticMethod("Dispose", &MassLoader::Dispose)
        .StaticMethod("HasActiveLoads", &MassLoader::HasActiveLoads);
    // Functions taking a string_view are wrapped in lambdas with a std::string parameter, which
    // owns the characters for the length of the call. Loop, Reset, EnsureSweep and the sweep clock
    // are not registered, so scripts can ask for a collection through CheckGC or ForceGC but
    // cannot reset the timer.
    registry.Class<ResPool>("Qy.Loader.ResPool")
        .Abstract()
        // The table itself, reached through a view: entries are read and written in place, by lower-cased name.
        .StaticProperty("pool", [] { return PoolTable{}; })
        .StaticMethod("GetAsset", [](const std::string& url) { return ResPool::GetAsset(url); })
        .StaticMethod("SetAsset", &ResPool::SetAsset)
        .StaticMethod("UnloadAsset", [](const std::string& url) { ResPool::UnloadAsset(url); })
        .StaticMethod("DestroyAsset", [](const std::string& url) { ResPool::DestroyAsset(url); })
        .StaticMethod("ReleaseVo", [](const std::string& url) { ResPool::ReleaseVo(url); })
        .StaticMethod("GetAssetVoCount", &ResPool::GetAssetVoCount)
        .StaticMethod("GetAssetVoList", &ResPool::GetAssetVoList)
        .StaticMethod("GetAllAssetVo", &ResPool::GetAllAssetVo)
        .StaticMethod("CheckGC", &ResPool::CheckGC)
        .StaticMethod("ForceGC", &ResPool::ForceGC)
        .StaticMethod("IsUnloadingAssets", &ResPool::IsUnloadingAssets)
        .StaticMethod("OnAllLoadsComplete", &ResPool::OnAllLoadsComplete)
        .StaticMethod("UnloadAssetByType", &ResPool::UnloadAssetByType)
        .StaticMethod("ClearAssetByReload", &ResPool::ClearAssetByReload)
        .StaticMethod("ClearAllAsset", &ResPool::ClearAllAsset)
        .StaticMethod("ClearAllRef", &ResPool::ClearAllRef);
}

}  // namespace

// Adds everything to the registry it is given and keeps no state of its own. Of the types
// registered by the helpers above, only engine::Scene is first checked for an earlier
// registration, so a module that brings its own Scene binding has to run before this.
void RegisterResourcesScriptTypes(engine::reflect::Registry& registry) {
    RegisterEnums(registry);
    RegisterAssetVo(registry);
    RegisterRecords(registry);
    RegisterAssetLoader(registry);
    RegisterManagers(registry);
    // The last three groups are defined by their own modules and go into the same registry, so one
    // call to this function covers all eight.
    RegisterRemoteResScriptTypes(registry);
    Qy::RegisterThemeScriptTypes(registry);
    Assets::Plugins::Scripts::AppMgr::RegisterUpdateScriptTypes(registry);
}

}  // namespace Qy::Loader
