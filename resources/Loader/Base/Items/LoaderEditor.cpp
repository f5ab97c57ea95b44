/*
 * Answers a load request with a routine that waits one frame and ends, and separately maps a
 * resource name to its folder under the pack-out folder.
 */
#include "resources/Loader/Base/Items/LoaderEditor.h"

#include <exception>
#include <filesystem>
#include <string_view>

#include "boot/Util/SystemConfig.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/RoutineUtil.h"

namespace Qy::Loader {

using Assets::Plugins::Scripts::Comlib::GLog;
using Plugins::Scripts::Util::RoutineUtil;

namespace {

// The characters the runtime's path functions refuse: quotes, angle brackets, the bar and control characters.
bool IsValidPath(std::string_view path) {
    for (const char c : path) {
        // Plain char may be signed: without the cast, UTF-8 bytes above 0x7F would compare below
        // 0x20 and be refused.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '"' || c == '<' || c == '>' || c == '|') return false;
    }
    return true;
}

}  // namespace

void LoaderEditor::Load(const std::shared_ptr<LoaderVo>& loaderVo, Complete callBack, Error loadError) {
    (void)loaderVo;
    (void)callBack;
    (void)loadError;
    RoutineUtil::DoRoutine(LoadRoutine());
}

engine::Routine LoaderEditor::LoadRoutine() { co_await engine::NextFrame{}; }

std::string LoaderEditor::GetEditerResUrl(const std::string& resName) {
    (void)resName;
    return {};
}

std::string LoaderEditor::GetEditorResDir(const std::string& resName) {
    try {
        // Thrown inside the try so that it is logged and rethrown, type kept, just as a filesystem
        // exception is.
        if (!IsValidPath(resName)) throw ArgumentException("Illegal characters in path.", "path");
        // "UI/Login/a.ab" gives "UI/Login" under the pack-out folder; a bare "a.ab" has no parent
        // and gives the pack-out folder itself.
        const std::string dir = std::filesystem::path(resName).parent_path().string();
        return dir.empty() ? SystemConfig::ResPathPackOut
                           : (std::filesystem::path(SystemConfig::ResPathPackOut) / dir).string();
    } catch (const std::exception&) {
        GLog::Error(resName + "资源路径非法：", true);
        throw;
    }
}

}  // namespace Qy::Loader
