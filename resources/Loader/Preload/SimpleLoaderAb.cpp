/*
 * Runs each load as its own routine, which resolves the path, waits for the open and passes on the
 * result.
 */
#include "resources/Loader/Preload/SimpleLoaderAb.h"

#include <utility>

#include "foundation/Util/FileUtil.h"
#include "foundation/Util/RoutineUtil.h"

namespace Qy {

void SimpleLoaderAb::Load(const std::string& path, CallBack callBack) {
    Plugins::Scripts::Util::RoutineUtil::DoRoutine(LoadRoutine(path, std::move(callBack)));
}

// Parameters are by value so that they live in the routine's frame across the wait.
engine::Routine SimpleLoaderAb::LoadRoutine(std::string path, CallBack callBack) {
    auto request = engine::AssetBundle::LoadFromFileAsync(FileUtil::ResolvePackagedPath(path));
    co_await request;
    if (callBack) callBack(request->AssetBundle());
}

}  // namespace Qy
