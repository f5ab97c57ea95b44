#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "resources/Loader/Base/Items/ILoader.h"

namespace Qy::Loader {

// The loader of builds that read loose resources instead of bundles: it opens nothing and completes nothing.
class LoaderEditor : public ILoader {
public:
    // Yields once on the routine host; no callback runs.
    void Load(const std::shared_ptr<LoaderVo>& loaderVo, Complete callBack, Error loadError) override;

    static std::string GetEditerResUrl(const std::string& resName);
    // The pack-out folder combined with the name's folder. A name that is no valid path is logged and thrown as a
    // Qy::ArgumentException.
    static std::string GetEditorResDir(const std::string& resName);
    static std::string GetRealAbName(const std::string& name) { return name; }

private:
    static engine::Routine LoadRoutine();
};

}  // namespace Qy::Loader
