#pragma once

#include <cstdint>
#include <string>

#include "resources/Loader/Vo/ResType.h"

namespace Qy::Loader {

// Resource paths of each kind, before the loader lower-cases them and appends ".ab".
class AssetLoaderUtil {
public:
    // "UI/" + the part before the first '.' + "/Templates/" + the next part; a name without '.' throws
    // Qy::IndexOutOfRangeException.
    static std::string GetAbNameUI(const std::string& resName);
    static std::string GetConfigName(const std::string& configName, int32_t index);
    // "UI/Textures/" + name, or for a dotted name "UI/Textures/Icon/" + name with every '.' made a '/'. The UI
    // toolkit computes the same names and matches them through ItemVo::EqualUrl: keep the two identical.
    static std::string GetUITextureAbName(const std::string& resName);
    static std::string GetAbNameMapQym(int32_t mapID);
    static std::string GetAbNameMapPlane(const std::string& name);
    static std::string GetAbNameEffect(const std::string& resName);
    static std::string GetAbNameActor(const std::string& resName);
    static std::string GetAbNameAudio(const std::string& resName);
    static ResType GetResTypeByAbName(const std::string& abName);
};

}  // namespace Qy::Loader
