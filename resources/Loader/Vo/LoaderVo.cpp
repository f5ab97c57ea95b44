/*
 * Hands out loader request records from a shared pool: NewVo fills a spare one, and Release drops
 * its name, bundle and callbacks before giving it back.
 */
#include "resources/Loader/Vo/LoaderVo.h"

#include "boot/Util/SystemConfig.h"
#include "engine/assets/BundleFormat.h"
#include "foundation/Comlib/GLog.h"

namespace Qy::Loader {

using Assets::Plugins::Scripts::Comlib::GLog;

ObjectPool<std::shared_ptr<LoaderVo>> LoaderVo::pool(LOAD_VO_POOL_SIZE);

std::shared_ptr<LoaderVo> LoaderVo::NewVo(const std::string& abName, OnComplete onComplete, OnError onError) {
    if (abName.empty()) {
        GLog::Error("资源名字为空字符串", true);
        return nullptr;
    }
    // Bundle builds turn "UI/Login" into "ui/login.ab"; elsewhere the case stays and the result is
    // "UI/Login.ab". Lowering comes first, so there a name ending in ".AB" gets no second suffix.
    std::string name = SystemConfig::IsResFromAB ? engine::ToLowerAscii(abName) : abName;
    if (!name.ends_with(".ab")) name += ".ab";
    std::shared_ptr<LoaderVo> vo = pool.Get();
    vo->abName = std::move(name);
    vo->onComplete = std::move(onComplete);
    vo->onError = std::move(onError);
    return vo;
}

void LoaderVo::Clear(const std::shared_ptr<LoaderVo>& vo) {
    if (!vo) return;
    vo->abName.clear();
    vo->onComplete = nullptr;
    vo->progress = nullptr;
}

void LoaderVo::Release() {
    abName.clear();
    // A spare record must not keep a fetched bundle alive.
    ab = nullptr;
    onComplete = nullptr;
    onError = nullptr;
    progress = nullptr;
    pool.Release(shared_from_this());
}

}  // namespace Qy::Loader
