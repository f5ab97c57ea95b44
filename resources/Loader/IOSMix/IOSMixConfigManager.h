#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Assets::Plugins::Scripts::Loader::IOSMix {

// The bundle-name map of mixed packages ("res.json" in the packaged assets: unmixed bundle name ->
// mixed bundle name), scrambled (MixFileCodec) in mixed packages and plain JSON in the others.
// Static; main thread only.
class IOSMixConfigManager {
public:
    IOSMixConfigManager() = delete;

    // None until Init read a non-empty map.
    static std::optional<std::map<std::string, std::string>> resJson;

    // Reads <packaged assets>/<setting "res.json", "res.json" when empty>, at once from a file or
    // on the host's routine from an address with "://", then calls callBack. A file that cannot be
    // read or does not decode is the error line "加载res.json失败" and leaves no map.
    static void Init(engine::Component* host, std::function<void()> callBack);
    // True on iOS, and on Android when the setting "AndroidMix" is "true".
    static bool IsPackageResMixed();
    // The mapped name, else the name itself.
    static std::string GetMixAbName(const std::string& name);

private:
    static engine::Routine LoadRemote(std::string path, std::function<void()> callBack);
    static void Apply(const std::vector<uint8_t>& bytes);
    static void Fail(const std::string& reason);
};

}  // namespace Assets::Plugins::Scripts::Loader::IOSMix
