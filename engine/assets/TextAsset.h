#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// A text or binary resource: a packaged file or a bundle's text asset, kept as its bytes.
class TextAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Text;

    TextAsset(std::string name, std::vector<uint8_t> bytes);

    AssetKind Kind() const override { return kKind; }
    const std::vector<uint8_t>& Bytes() const { return _bytes; }
    std::string Text() const { return std::string(_bytes.begin(), _bytes.end()); }

protected:
    void ReleaseData() override;

private:
    std::vector<uint8_t> _bytes;
};

}  // namespace engine
