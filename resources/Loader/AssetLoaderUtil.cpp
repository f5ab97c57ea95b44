/*
 * Builds resource paths by string work alone: a fixed folder prefix joined to a name or number,
 * with nothing read from disk and no state kept.
 */
#include "resources/Loader/AssetLoaderUtil.h"

#include <algorithm>

#include "foundation/Comlib/Exceptions.h"

namespace Qy::Loader {

std::string AssetLoaderUtil::GetAbNameUI(const std::string& resName) {
    // "Login.Panel.Title" has its dots at 5 and 11, so the five characters between them give
    // "UI/Login/Templates/Panel" and the third part is dropped. With a single dot the whole rest
    // of the name is taken.
    const size_t dot = resName.find('.');
    if (dot == std::string::npos) throw IndexOutOfRangeException();
    const size_t next = resName.find('.', dot + 1);
    const std::string second = resName.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
    return "UI/" + resName.substr(0, dot) + "/Templates/" + second;
}

std::string AssetLoaderUtil::GetConfigName(const std::string& configName, int32_t index) {
    return "config/" + configName + "/" + std::to_string(index);
}

std::string AssetLoaderUtil::GetUITextureAbName(const std::string& resName) {
    // "item.1001" becomes "UI/Textures/Icon/item/1001", while "bg" has no dot and stays directly
    // under "UI/Textures/".
    if (resName.find('.') == std::string::npos) return "UI/Textures/" + resName;
    std::string path = resName;
    std::replace(path.begin(), path.end(), '.', '/');
    return "UI/Textures/Icon/" + path;
}

std::string AssetLoaderUtil::GetAbNameMapQym(int32_t mapID) { return "Masp/Qym/" + std::to_string(mapID); }

std::string AssetLoaderUtil::GetAbNameMapPlane(const std::string& name) { return "Maps/Template/" + name; }

std::string AssetLoaderUtil::GetAbNameEffect(const std::string& resName) { return "Effects/Templates/" + resName; }

std::string AssetLoaderUtil::GetAbNameActor(const std::string& resName) { return "Units/Templates/" + resName; }

std::string AssetLoaderUtil::GetAbNameAudio(const std::string& resName) { return "audio/" + resName; }

ResType AssetLoaderUtil::GetResTypeByAbName(const std::string& abName) {
    (void)abName;
    return ResType::UI;
}

}  // namespace Qy::Loader
