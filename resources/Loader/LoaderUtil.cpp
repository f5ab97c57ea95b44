#include "resources/Loader/LoaderUtil.h"

#include <filesystem>
#include <system_error>

#include "boot/Util/SystemConfig.h"
#include "engine/assets/BundleFormat.h"
#include "resources/Loader/RemoteResHook.h"

namespace Qy::Loader {

std::string LoaderUtil::GetPriorityPath(const std::string& resName, bool toLower, bool isRemoter) {
    if (isRemoter) return RemoteResHook::GetRemoteUrl(resName);
    const std::string name = toLower ? engine::ToLowerAscii(resName) : resName;
    const std::string packOut = SystemConfig::ResPathPackOut + "/" + name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(packOut, ec)) return packOut;
    return SystemConfig::ResPathPackIn + "/" + name;
}

}  // namespace Qy::Loader
