#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

// A text or binary resource packaged with the application.
class TextAsset {
public:
    TextAsset(std::string name, std::vector<uint8_t> bytes) : _name(std::move(name)), _bytes(std::move(bytes)) {}
    const std::string& Name() const { return _name; }
    const std::vector<uint8_t>& Bytes() const { return _bytes; }
    std::string Text() const { return std::string(_bytes.begin(), _bytes.end()); }

private:
    std::string _name;
    std::vector<uint8_t> _bytes;
};

// An asynchronous load of a packaged resource; Asset() is null when there is none of that name.
class ResourceRequest : public AsyncOperation {
public:
    const std::shared_ptr<TextAsset>& Asset() const { return _asset; }

private:
    friend class Resources;
    std::shared_ptr<TextAsset> _asset;
};

// The packaged resources: files under the game folder's "Resources" folder, found by their path
// without extension ("syscfg" finds Resources/syscfg.txt or Resources/syscfg.json).
class Resources {
public:
    static std::shared_ptr<TextAsset> Load(std::string_view name);
    // Completes in the next frame's pump phase.
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view name);
    // The folder the names are looked up in.
    static std::string Folder();
};

}  // namespace engine
