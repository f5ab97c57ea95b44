#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Routine.h"

namespace Qy {

// Opens one bundle file asynchronously on the shared routine host, before the bundle loader runs; the callback gets
// the bundle, or null when the file does not open (the engine's console says why).
class SimpleLoaderAb {
public:
    using CallBack = std::function<void(const std::shared_ptr<engine::AssetBundle>&)>;

    // path may address the package as "jar:file://...!/assets/...".
    void Load(const std::string& path, CallBack callBack);

private:
    static engine::Routine LoadRoutine(std::string path, CallBack callBack);
};

}  // namespace Qy
