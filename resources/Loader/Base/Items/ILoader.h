#pragma once

#include <functional>
#include <memory>

namespace Qy::Loader {

class AssetVo;
class LoaderVo;

// Opens one requested bundle: callBack with its pooled handle, or loadError with the request.
class ILoader {
public:
    using Complete = std::function<void(const std::shared_ptr<AssetVo>&)>;
    using Error = std::function<void(const std::shared_ptr<LoaderVo>&)>;

    virtual ~ILoader() = default;
    virtual void Load(const std::shared_ptr<LoaderVo>& loaderVo, Complete callBack, Error loadError) = 0;
};

}  // namespace Qy::Loader
