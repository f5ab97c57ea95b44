#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "foundation/Util/ObjectPool.h"
#include "resources/Loader/Vo/ResType.h"

namespace Qy::Loader {

class AssetVo;

// One request to the loader, taken from a pool of spare records and given back once served.
class LoaderVo : public std::enable_shared_from_this<LoaderVo> {
public:
    using OnComplete = std::function<void(const std::shared_ptr<AssetVo>&)>;
    using OnError = std::function<void(const std::string&)>;

    static constexpr int32_t LOAD_VO_POOL_SIZE = 120;
    static ObjectPool<std::shared_ptr<LoaderVo>> pool;

    std::string abName;
    std::shared_ptr<engine::AssetBundle> ab;
    LoadType loadType = LoadType::DEFAULT;
    int32_t priority = Priority::DEFAULT;
    std::function<void(float)> progress;
    OnComplete onComplete;
    OnError onError;

    // A record from the pool for the bundle (lower-cased in bundle builds, ".ab" appended unless present);
    // null, with an error, for an empty name.
    static std::shared_ptr<LoaderVo> NewVo(const std::string& abName, OnComplete onComplete, OnError onError);
    // Clears the name and the callbacks a record holds on to.
    static void Clear(const std::shared_ptr<LoaderVo>& vo);

    // Clears the record and gives it back to the pool.
    void Release();
    void onProgress(float value) const {
        if (progress) progress(value);
    }
};

}  // namespace Qy::Loader
