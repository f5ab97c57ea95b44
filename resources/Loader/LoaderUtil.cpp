#include "resources/Loader/LoaderUtil.h"

#include <filesystem>
#include <system_error>

#include "boot/Util/SystemConfig.h"
#include "engine/assets/BundleFormat.h"
#include "resources/Loader/RemoteResHook.h"

namespace Qy::Loader {

std::string LoaderUtil::GetPriorityPath(const std::string& resName, bool toLower, bool isRemoter) {
    if (isRemoter) return RemoteResHook::GetRemoteUrl(resName);
    std::string packOut = GetPackOutPath(resName, toLower);
    std::error_code ec;
    if (std::filesystem::is_regular_file(packOut, ec)) return packOut;
    return GetPackInPath(resName, toLower);
}

std::string LoaderUtil::GetPackOutPath(const std::string& resName, bool toLower) {
    return SystemConfig::ResPathPackOut + "/" + (toLower ? engine::ToLowerAscii(resName) : resName);
}

std::string LoaderUtil::GetPackInPath(const std::string& resName, bool toLower) {
    return SystemConfig::ResPathPackIn + "/" + (toLower ? engine::ToLowerAscii(resName) : resName);
}

}  // namespace Qy::Loader
