#include "resources/Loader/Base/Items/LoaderAb.h"

#include <filesystem>

#include "engine/assets/AssetBundle.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/FileUtil.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/Loader/LoaderUtil.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/Vo/AssetVo.h"
#include "resources/Loader/Vo/LoaderVo.h"

namespace Qy::Loader {

using Assets::Plugins::Scripts::Comlib::GLog;
using Plugins::Scripts::Util::RoutineUtil;

void LoaderAb::Load(const std::shared_ptr<LoaderVo>& loaderVo, Complete callBack, Error loadError) {
    RoutineUtil::DoRoutine(LoadRoutine(loaderVo, std::move(callBack), std::move(loadError)));
}

engine::Routine LoaderAb::LoadRoutine(std::shared_ptr<LoaderVo> loaderVo, Complete callBack, Error loadError) {
    const std::string name = loaderVo->abName;
    // The pack-out folder's file when it is there at the open, else the package's (as GetResUrl chooses): left to
    // the open, so that finding the file and opening it walk its path once.
    auto request = engine::AssetBundle::LoadFromFileAsync(
        FileUtil::ResolvePackagedPath(LoaderUtil::GetPackOutPath(name, true)),
        FileUtil::ResolvePackagedPath(LoaderUtil::GetPackInPath(name, true)));
    co_await request;
    if (const std::shared_ptr<engine::AssetBundle>& bundle = request->AssetBundle()) {
        std::shared_ptr<AssetVo> vo = ResPool::GetAsset(name);
        if (!vo) {
            vo = std::make_shared<AssetVo>(name);
            vo->SetLoadType(loaderVo->loadType);
            vo->BindAssetBundle(bundle);
            ResPool::SetAsset(vo);
        } else if (vo->IsNil()) {
            // Pooled while the file opened (a remote bundle's handle, say): the pool's handle is the one callers count
            // on, so it takes the bundle.
            vo->BindAssetBundle(bundle);
        } else if (vo->Bundle() != bundle) {
            bundle->Unload(false);
        }
        if (callBack) callBack(vo);
    } else {
        GLog::Warning("ab加载失败：" + name);
        if (loadError) loadError(loaderVo);
    }
}

std::string LoaderAb::GetResUrl(const std::string& name) { return LoaderUtil::GetPriorityPath(name, true, false); }

std::string LoaderAb::GetRealAbName(const std::string& name) {
    return std::filesystem::path(name).extension() == ".ab" ? name : name + ".ab";
}

}  // namespace Qy::Loader
