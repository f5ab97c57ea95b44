/*
 * Moves a resource's bytes into the asset and frees that memory, capacity included, on release.
 */
#include "engine/assets/TextAsset.h"

#include <utility>

namespace engine {

TextAsset::TextAsset(std::string name, std::vector<uint8_t> bytes) : _bytes(std::move(bytes)) {
    SetName(std::move(name));
}

void TextAsset::ReleaseData() { std::vector<uint8_t>().swap(_bytes); }

}  // namespace engine
