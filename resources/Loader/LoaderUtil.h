#pragma once

#include <string>

namespace Qy::Loader {

class LoaderUtil {
public:
    // The remote address when isRemoter; else the pack-out folder's file when it exists, else the package's
    // (name lower-cased first when toLower). A package path may be "jar:file://...!/assets/..."; open it through
    // FileUtil::ResolvePackagedPath.
    static std::string GetPriorityPath(const std::string& resName, bool toLower, bool isRemoter);
    // The two places GetPriorityPath chooses between, without looking at the disk: the pack-out folder's file and the
    // package's (name lower-cased first when toLower), for an open that tries the first and falls back to the second.
    static std::string GetPackOutPath(const std::string& resName, bool toLower);
    static std::string GetPackInPath(const std::string& resName, bool toLower);
};

}  // namespace Qy::Loader
