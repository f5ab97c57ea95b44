#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/AsyncOperation.h"

namespace engine {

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
    // A template from "<name>.prefab.json", the file form bundles use; a texture from "<name>.png",
    // ".jpg" or ".jpeg". Null when there is none; a file that does not read as one is reported on
    // the console and gives null too.
    static std::shared_ptr<GameObjectTemplate> LoadTemplate(std::string_view name);
    static std::shared_ptr<Texture2D> LoadTexture(std::string_view name);
    // Completes in the next frame's pump phase.
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view name);
    // The folder the names are looked up in.
    static std::string Folder();

    // In the next frame's pump phase: runs the collect hooks, then destroys every asset nothing
    // holds any more (see AssetStore.h).
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    // Called each time unused assets are unloaded, before they are looked for; removed by id.
    static int32_t AddCollectHook(std::function<void()> hook);
    static void RemoveCollectHook(int32_t id);
};

}  // namespace engine
