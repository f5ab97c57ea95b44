/*
 * Builds the path or address a resource is opened from. GetPriorityPath asks RemoteResHook for
 * remote resources and otherwise chooses between the two local paths, which share JoinPath.
 */
#include "resources/Loader/LoaderUtil.h"

#include <filesystem>
#include <system_error>

#include "boot/Util/SystemConfig.h"
#include "engine/assets/BundleFormat.h"
#include "resources/Loader/RemoteResHook.h"

namespace Qy::Loader {

std::string LoaderUtil::GetPriorityPath(const std::string& resName, bool toLower, bool isRemoter) {
    // Neither toLower nor the disk plays a part for a remote resource.
    if (isRemoter) return RemoteResHook::GetRemoteUrl(resName);
    std::string packOut = GetPackOutPath(resName, toLower);
    std::error_code ec;
    // Only the pack-out file is looked for; the package path is returned whether or not it exists.
    if (std::filesystem::is_regular_file(packOut, ec)) return packOut;
    return GetPackInPath(resName, toLower);
}

namespace {

// folder + "/" + name, lower-cased in place: one allocation per path.
std::string JoinPath(const std::string& folder, const std::string& resName, bool toLower) {
    std::string path;
    path.reserve(folder.size() + 1 + resName.size());
    path.append(folder).append(1, '/');
    // Lower-casing starts here, so the folder keeps its case: "/Data/Res" and "UI/Main.ab" give
    // "/Data/Res/ui/main.ab".
    const size_t at = path.size();
    path.append(resName);
    if (toLower) {
        for (auto it = path.begin() + static_cast<std::ptrdiff_t>(at); it != path.end(); ++it) {
            // Only ASCII letters change, so the bytes of multi-byte UTF-8 characters stay intact.
            if (*it >= 'A' && *it <= 'Z') *it = static_cast<char>(*it - 'A' + 'a');
        }
    }
    return path;
}

}  // namespace

std::string LoaderUtil::GetPackOutPath(const std::string& resName, bool toLower) {
    return JoinPath(SystemConfig::ResPathPackOut, resName, toLower);
}

std::string LoaderUtil::GetPackInPath(const std::string& resName, bool toLower) {
    return JoinPath(SystemConfig::ResPathPackIn, resName, toLower);
}

}  // namespace Qy::Loader
