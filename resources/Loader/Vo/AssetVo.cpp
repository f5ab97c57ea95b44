/*
 * Implements the handle of one asset bundle: it counts references, finds and instantiates assets,
 * and tells when an idle handle is due for release. AddCount and SubCount change the handle's own
 * count and walk its dependencies through ResPool, so what a bundle needs is counted along with
 * it. Changes that can move the due time are followed by Requeue, which tells the table to
 * reschedule the handle. Loaded assets are indexed by lower-case name, and asynchronous instance
 * requests wait in a queue that is served one at a time.
 */
#include "resources/Loader/Vo/AssetVo.h"

#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <string_view>
#include <utility>

#include "boot/Util/SystemConfig.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/Loader/DependMgr.h"
#include "resources/Loader/ResPool.h"

namespace Qy::Loader {

using Assets::Plugins::Scripts::Comlib::GLog;
using Plugins::Scripts::Util::RoutineUtil;

namespace {

// Tested in this order; the first prefix that matches wins.
constexpr std::array<std::pair<std::string_view, ResType>, 10> kPrefixes{{
    {"ui", ResType::UI},
    {"units", ResType::UNIT},
    {"effect", ResType::EFFECT},
    {"maps", ResType::MAP},
    {"luascript", ResType::LUASCRIPT},
    {"audio", ResType::AUDIO},
    {"json", ResType::JSON},
    {"font", ResType::FONT},
    {"shaders", ResType::SHADER},
    {"other", ResType::OTHER},
}};

// Expects lower-case text and compares bare prefixes, without asking for a slash: "uicommon/x" is
// UI, "units/hero" is UNIT and "uniform" is UNKNOWN.
ResType KindOfName(std::string_view lower) {
    for (const auto& [prefix, type] : kPrefixes) {
        if (lower.starts_with(prefix)) return type;
    }
    return ResType::UNKNOWN;
}

// Clears a flag when the routine that set it ends, also when its host dies under it.
class FlagGuard {
public:
    // The flag must already be set by the caller; the guard only clears it, and the flag has to
    // outlive the guard.
    explicit FlagGuard(bool& flag) : _flag(&flag) {}
    ~FlagGuard() {
        if (_flag) *_flag = false;
    }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;
    // For a routine that clears the flag itself: afterwards the destructor leaves it alone, even
    // if it has been set again.
    void Dismiss() { _flag = nullptr; }

private:
    bool* _flag;
};

}  // namespace

AssetVo::AssetVo(std::string url) : url(std::move(url)) {
    // The member is read through this->url because the parameter of the same name has been moved
    // from.
    const std::string lower = engine::ToLowerAscii(this->url);
    _resType = KindOfName(lower);
    isLua = lower.starts_with("luascript");
}

float AssetVo::Now() { return engine::Time::RealtimeSinceStartup(); }

void AssetVo::Requeue() {
    if (_table) _table->Reschedule(*this);
}

void AssetVo::SetLoadType(::Qy::Loader::LoadType type) {
    _loadType = type;
    Requeue();
}

void AssetVo::SetResType(ResType type) {
    _resType = type;
    Requeue();
}

void AssetVo::SetReleaseTimeAt(float time) {
    _releaseTime = time;
    Requeue();
}

void AssetVo::BindAssetBundle(std::shared_ptr<engine::AssetBundle> bundle) {
    _bundle = std::move(bundle);
    // Lets LoadAssetRoutine add its results to the index again after an earlier Unload.
    unloaded = 0;
    SetReleaseTime();
}

// Places the start of the idle period ten seconds ahead, on top of GetOutTime. An unused handle
// bound at 100 gets 110, and with an out time of 30 it is due at 140. A handle in use is left
// alone.
void AssetVo::SetReleaseTime() {
    if (_refCount <= 0) SetReleaseTimeAt(Now() + 10);
}

void AssetVo::AddCount() {
    // Zero means that no idle period is running: IsTimeOutRelease needs a value above zero, and
    // SubCount stamps a new time only when it finds zero.
    _releaseTime = 0;
    ++_refCount;
    Requeue();
    // Each dependency walks its own full list again: a bundle reached along several chains counts once per chain,
    // and SubCount walks the same way, so the two stay balanced.
    for (const std::string& name : DependMgr::GetAllDependencies(url)) {
        if (const std::shared_ptr<AssetVo> dependency = ResPool::GetAsset(name)) dependency->AddCount();
    }
}

// Does not test its own count; Release and Destroy check that it is above zero before they call.
void AssetVo::SubCount() {
    --_refCount;
    for (const std::string& name : DependMgr::GetAllDependencies(url)) {
        const std::shared_ptr<AssetVo> dependency = ResPool::GetAsset(name);
        // A dependency may have joined the pool after AddCount walked the list, or been zeroed by
        // CleanRef; the test keeps its count from going negative.
        if (dependency && dependency->_refCount > 0) dependency->SubCount();
    }
    if (_refCount <= 0) {
        // A time that is already set stands. A count that drops from 1 to 0 at 50 is stamped 50,
        // so with an out time of 30 the handle is due at 80.
        if (_releaseTime == 0) _releaseTime = Now();
        Requeue();
        // What was instantiated lives on without the file; the handle itself stays until swept.
        if (_resType != ResType::LUASCRIPT && isGetIns) Unload(false);
    }
}

void AssetVo::Release() {
    if (_refCount > 0) SubCount();
}

// Zeroes the counts of this handle and, recursively, of its pooled dependencies, whoever else
// holds them. The bundle stays loaded, and each handle starts a new idle period ten seconds ahead.
void AssetVo::CleanRef() {
    if (url.empty()) return;
    for (const std::string& name : DependMgr::GetAllDependencies(url)) {
        if (const std::shared_ptr<AssetVo> dependency = ResPool::GetAsset(name)) dependency->CleanRef();
    }
    _refCount = 0;
    SetReleaseTimeAt(Now() + 10);
}

// Loaded on first use and then kept, also after Unload. A failed load stores nothing, so the next
// call tries again.
std::shared_ptr<engine::Asset> AssetVo::MainAsset() {
    if (!_mainAsset && _bundle) _mainAsset = LoadAsset(MainAssetName());
    return _mainAsset;
}

// The file name without directory and last extension, worked out once: "ui/main.view.ab" gives
// "main.view".
std::string AssetVo::MainAssetName() {
    if (url.empty()) return {};
    if (_mainAssetName.empty()) {
        const size_t slash = url.find_last_of('/');
        std::string file = slash == std::string::npos ? url : url.substr(slash + 1);
        const size_t dot = file.find_last_of('.');
        _mainAssetName = dot == std::string::npos ? file : file.substr(0, dot);
    }
    return _mainAssetName;
}

void AssetVo::SetObjs(const std::vector<std::shared_ptr<engine::Asset>>& objs) {
    _objMaps = std::make_unique<std::unordered_map<std::string, std::shared_ptr<engine::Asset>>>();
    for (const std::shared_ptr<engine::Asset>& asset : objs) {
        if (asset) (*_objMaps)[engine::ToLowerAscii(asset->Name())] = asset;
    }
}

std::shared_ptr<engine::Asset> AssetVo::FindIndexed(std::string_view name) const {
    if (!_objMaps) return nullptr;
    const auto it = _objMaps->find(engine::ToLowerAscii(name));
    return it == _objMaps->end() ? nullptr : it->second;
}

// On a name clash the first entry stays unless the newcomer is a template. A texture and a prefab
// both named "Hero" thus leave the prefab under "hero" in either order, whereas SetObjs keeps
// whichever comes last.
void AssetVo::AddToMap(const std::shared_ptr<engine::Asset>& asset) {
    if (!asset) return;
    if (!_objMaps) _objMaps = std::make_unique<std::unordered_map<std::string, std::shared_ptr<engine::Asset>>>();
    auto [it, added] = _objMaps->try_emplace(engine::ToLowerAscii(asset->Name()), asset);
    if (!added && asset->Kind() == engine::AssetKind::Template) it->second = asset;
}

engine::GameObject* AssetVo::GetInstance() {
    const auto prefab = std::dynamic_pointer_cast<engine::GameObjectTemplate>(MainAsset());
    if (!prefab) return nullptr;
    engine::GameObject* instance = prefab->Instantiate();
    if (!instance) return nullptr;
    // Lets SubCount unload the bundle as soon as the count is down to zero. GetInstanceParent
    // leaves this flag as it is.
    isGetIns = true;
    // Counted only once the instance exists, so a failed attempt takes no reference.
    AddCount();
    return instance;
}

engine::GameObject* AssetVo::GetInstanceParent(engine::Transform* parent, bool worldSpace) {
    const auto prefab = std::dynamic_pointer_cast<engine::GameObjectTemplate>(MainAsset());
    if (!prefab) return nullptr;
    engine::GameObject* instance = prefab->Instantiate(worldSpace ? nullptr : parent);
    if (!instance) return nullptr;
    if (worldSpace && parent) instance->GetTransform()->SetParent(parent, true);
    AddCount();
    return instance;
}

// Without a bundle the callback receives null during this call; otherwise the request joins the
// queue, and requests are started in order of arrival.
void AssetVo::GetInstanceAsync(InstanceCallback callBack) {
    if (!_bundle) {
        GLog::Error("Failed to load AssetBundle!", true);
        if (callBack) callBack(nullptr);
        return;
    }
    if (!_insQueue) _insQueue = std::make_unique<std::deque<InstanceCallback>>();
    _insQueue->push_back(std::move(callBack));
    ServeInstanceQueue();
}

// Called for a new request and again when a routine finishes. The flag admits one routine at a
// time, so a request that arrives meanwhile stays queued.
void AssetVo::ServeInstanceQueue() {
    if (isGettingInsAsyn || !_insQueue || _insQueue->empty()) return;
    isGettingInsAsyn = true;
    InstanceCallback callBack = std::move(_insQueue->front());
    _insQueue->pop_front();
    // The routine holds a shared pointer to the handle, which keeps it alive even if the pool lets
    // go of it. The handle must therefore be owned by a shared_ptr.
    RoutineUtil::DoRoutine(InstantiateRoutine(shared_from_this(), std::move(callBack)));
}

engine::Routine AssetVo::InstantiateRoutine(std::shared_ptr<AssetVo> self, InstanceCallback callBack) {
    FlagGuard busy(self->isGettingInsAsyn);
    std::shared_ptr<engine::GameObjectTemplate> prefab;
    try {
        if (self->_bundle) {
            auto request = self->_bundle->LoadAssetAsync(self->MainAssetName(), engine::AssetKind::Template);
            co_await request;
            if (request->IsDone()) prefab = std::dynamic_pointer_cast<engine::GameObjectTemplate>(request->Asset());
        }
        if (!prefab) GLog::Info("InstantiateAsyc fail11");
    } catch (const std::exception& e) {
        GLog::Error(std::string("InstantiateAsyc fail：") + e.what());
        prefab = nullptr;
    }
    if (prefab) {
        // The captured copies keep the handle and the template alive until the call runs.
        LoopManager::RunOnMainThread([self, callBack, prefab] {
            self->AddCount();
            engine::GameObject* instance = prefab->Instantiate();
            if (callBack) callBack(instance);
        });
    } else {
        // Without a template from the asynchronous load, GetInstance tries the synchronous way; it
        // takes the reference itself and gives null if that fails too.
        LoopManager::RunOnMainThread([self, callBack] {
            engine::GameObject* instance = self->GetInstance();
            if (callBack) callBack(instance);
        });
    }
    // The flag stays set across this wait, which holds back the next queued request.
    co_await engine::EndOfFrame{};
    // The guard is disarmed first because ServeInstanceQueue may set the flag again for the next
    // request, and the end of this routine would then clear it under that one.
    busy.Dismiss();
    self->isGettingInsAsyn = false;
    self->ServeInstanceQueue();
}

// The reference is taken before the load and stays taken when the result is null, so each call
// needs its own Release.
std::shared_ptr<engine::Asset> AssetVo::GetMainObject() {
    AddCount();
    return MainAsset();
}

// The callback may run during this call, when the asset is cached or indexed or there is no
// bundle, or later from the routine; callers must cope with both.
void AssetVo::GetMainObjectAsync(AssetCallback callBack) {
    AddCount();
    if (_mainAsset) {
        if (callBack) callBack(_mainAsset);
        return;
    }
    LoadAssetAsync(MainAssetName(), std::move(callBack));
}

std::shared_ptr<engine::Asset> AssetVo::GetAsset(std::string_view name) {
    if (!SystemConfig::IsResFromAB) return GetObject<engine::Asset>(name);
    if (!_indexBuilt && _bundle) {
        // One pass over the bundle serves all later lookups until Destroy clears the flag, even if
        // it found no assets. SetObjs replaces whatever AddToMap had gathered before.
        _indexBuilt = true;
        SetObjs(_bundle->LoadAllAssets());
    }
    return FindIndexed(name);
}

std::shared_ptr<engine::Shader> AssetVo::GetShader(std::string_view name) {
    if (!SystemConfig::IsResFromAB) return GetObject<engine::Shader>(name);
    return std::dynamic_pointer_cast<engine::Shader>(GetAsset(name));
}

std::shared_ptr<engine::Asset> AssetVo::LoadAsset(std::string_view name) {
    if (auto indexed = FindIndexed(name)) return indexed;
    if (_bundle && _bundle->Contains(name)) return _bundle->LoadAsset(name);
    return nullptr;
}

void AssetVo::LoadAssetAsync(std::string_view name, AssetCallback callBack) {
    if (auto indexed = FindIndexed(name)) {
        if (callBack) callBack(indexed);
        return;
    }
    if (!_bundle) {
        if (callBack) callBack(nullptr);
        return;
    }
    // The name is copied into a string because the view may not outlive this call, while the
    // routine can.
    RoutineUtil::DoRoutine(LoadAssetRoutine(shared_from_this(), std::string(name), std::move(callBack)));
}

engine::Routine AssetVo::LoadAssetRoutine(std::shared_ptr<AssetVo> self, std::string name, AssetCallback callBack) {
    try {
        auto request = self->_bundle->LoadAssetAsync(name);
        co_await request;
        std::shared_ptr<engine::Asset> asset = request->Asset();
        // If Unload ran during the wait, the callback still gets the asset but the index does not
        // keep it.
        if (self->unloaded == 0 && asset) self->AddToMap(asset);
        if (callBack) callBack(asset);
    } catch (const std::exception& e) {
        GLog::Error("Error assetName:" + name + e.what(), true);
    }
}

// A release time in the future gives a negative difference and so does not count as expired. With
// release time 110 and out time 30, 139 is too early and 140 passes.
bool AssetVo::IsTimeOutRelease(float nowTime) const {
    return _loadType != ::Qy::Loader::LoadType::KEEP && _refCount <= 0 && _releaseTime > 0 &&
           nowTime - _releaseTime >= static_cast<float>(GetOutTime());
}

// Finds the first float moment at which IsTimeOutRelease turns true, or infinity when it cannot do
// so in the present state.
float AssetVo::DueTime() const {
    constexpr float kNever = std::numeric_limits<float>::infinity();
    if (_loadType == ::Qy::Loader::LoadType::KEEP || _refCount > 0 || !(_releaseTime > 0) ||
        !std::isfinite(_releaseTime)) {
        return kNever;
    }
    // The test subtracts in float, and a rounded difference grows with `now`, so the due moments form one range
    // from a first float on. releaseTime + out lies within a step or two of that first float; walk to it exactly.
    float at = _releaseTime + static_cast<float>(GetOutTime());
    // If the sum already passes, step down while the float below passes too; otherwise step up to
    // the first that does. For 110 and 30 the sum 140 passes and the float below it fails, so 140
    // is the answer.
    if (IsTimeOutRelease(at)) {
        for (float earlier; (earlier = std::nextafter(at, -kNever)), IsTimeOutRelease(earlier);) at = earlier;
    } else {
        while (at < kNever && !IsTimeOutRelease(at)) at = std::nextafter(at, kNever);
    }
    return at;
}

// The cached main asset and the index are kept, so assets loaded earlier can still be found by
// name. Without a bundle this only resets the flags.
void AssetVo::Unload(bool isForce) {
    isGetIns = false;
    if (_bundle) {
        _bundle->Unload(isForce);
        _bundle = nullptr;
    }
    unloaded = 1;
}

void AssetVo::Destroy() {
    // Gives back one reference at most. SubCount may already have unloaded the bundle, which the
    // Unload below tolerates.
    if (_refCount > 0) SubCount();
    Unload(false);
    _bundle = nullptr;
    _mainAsset = nullptr;
    _objMaps.reset();
    _indexBuilt = false;
}

}  // namespace Qy::Loader
