/*
 * Compares a URL with the item's bundle name, ignoring ASCII case and every ".ab" in the name.
 */
#include "resources/Loader/Vo/ItemVo.h"

#include "engine/assets/BundleFormat.h"

bool ItemVo::EqualUrl(std::string_view url) const {
    std::string name = engine::ToLowerAscii(resName);
    for (size_t at = name.find(".ab"); at != std::string::npos; at = name.find(".ab", at)) name.erase(at, 3);
    return engine::ToLowerAscii(url) == name;
}
