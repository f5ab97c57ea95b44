#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AssetBundle.h"

namespace Qy::Loader {

// One download of a remote bundle, as a caller asked for it.
struct DownVo {
    using OnComplete = std::function<void(const std::shared_ptr<DownVo>& task, std::shared_ptr<engine::AssetBundle>)>;
    using OnFail = std::function<void(const std::shared_ptr<DownVo>& task)>;
    // (fraction, bytes received, bytes expected or 0 while unknown)
    using OnProgress = std::function<void(float, int64_t, int64_t)>;

    std::string url;  // the address being tried; the second content address after three failures
    std::string abName;
    std::string downPath;  // where the body lands before it is checked; own to the loader that runs it
    int32_t priority = 0;
    OnComplete onComplete;
    OnFail onFail;
    OnProgress onProgress;
    float timeout = 180;  // seconds of engine time per try
    int32_t tryTime = 3;  // tries left after the first
};

}  // namespace Qy::Loader
