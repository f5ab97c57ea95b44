#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "resources/Loader/Base/Items/ILoader.h"

namespace Qy::Loader {

// Opens bundle files, from the pack-out folder when the file is there, else from the package.
class LoaderAb : public ILoader {
public:
    // Asynchronous, on the routine host: a new handle bound to the bundle is pooled and passed to callBack. A handle
    // pooled under the name meanwhile stays and is the one passed (bound to the bundle when it holds none).
    void Load(const std::shared_ptr<LoaderVo>& loaderVo, Complete callBack, Error loadError) override;

    static std::string GetResUrl(const std::string& name);
    // ".ab" appended unless the name has that extension.
    static std::string GetRealAbName(const std::string& name);

private:
    static engine::Routine LoadRoutine(std::shared_ptr<LoaderVo> loaderVo, Complete callBack, Error loadError);
};

}  // namespace Qy::Loader
