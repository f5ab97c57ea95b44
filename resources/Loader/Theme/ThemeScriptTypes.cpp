/*
 * Publishes three static utility classes to the script registry under names that start with "Qy.".
 * Functions whose results the registry is given as they are get bound directly. Lambdas stand in
 * where C++ returns an optional or a shared pointer, and turn it into JSON with null for a missing
 * value, or into a plain texture pointer.
 */
#include "resources/Loader/Theme/ThemeScriptTypes.h"

#include <cstdint>
#include <string>

#include "engine/assets/AssetTypes.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptJson.h"
#include "resources/Loader/Theme/QyImageUtil.h"
#include "resources/Loader/Theme/SceneManagerUtil.h"
#include "resources/Loader/Theme/ThemeUtils.h"

namespace Qy {

namespace {

using Json = nlohmann::ordered_json;

// Missing values reach the scripts as nil.
Json OrNull(const std::optional<Json>& value) { return value ? *value : Json(); }

}  // namespace

void RegisterThemeScriptTypes(engine::reflect::Registry& registry) {
    // The signatures bound below use engine types such as Color, Component and Texture2D, so those
    // are registered ahead of them.
    engine::reflect::RegisterEngineCoreTypes(registry);
    engine::RegisterAssetTypes(registry);

    // Until InitTheme has brought in a theme, GetUIColor gives white, GetQyImagePath returns its
    // argument and both CheckIsExtra functions are false.
    registry.Class<ThemeUtils>("Qy.ThemeUtils")
        .StaticMethod("InitTheme", &ThemeUtils::InitTheme)
        .StaticMethod("GetUIColorStr", &ThemeUtils::GetUIColorStr)
        .StaticMethod("GetUIColor", &ThemeUtils::GetUIColor)
        .StaticMethod("GetIAP", &ThemeUtils::GetIAP)
        .StaticMethod("GetCommonByKey", &ThemeUtils::GetCommonByKey)
        .StaticMethod("GetJsonByKey", [](const std::string& key) { return OrNull(ThemeUtils::GetJsonByKey(key)); })
        .StaticMethod("GetQyImagePath", &ThemeUtils::GetQyImagePath)
        .StaticMethod("CheckIsExtraAb", &ThemeUtils::CheckIsExtraAb)
        .StaticMethod("CheckIsExtraModel", &ThemeUtils::CheckIsExtraModel)
        .StaticMethod("GetExtraModelList", [] {
            // No list gives null, while a list that is present but empty gives an empty array, so
            // a script can tell the two apart.
            const std::optional<std::vector<int32_t>>& models = ThemeUtils::GetExtraModelList();
            return models ? Json(*models) : Json();
        });

    // The engine's asset store holds the texture; the script gets its handle.
    registry.Class<QyImageUtil>("Qy.QyImageUtil")
        .StaticMethod("GetQyImageTexture",
                      [](const std::string& picName, int32_t width, int32_t height) -> engine::Texture2D* {
                          // The temporary shared pointer ends with this statement, so the plain
                          // pointer relies on the store's own reference. Without a texture it is
                          // null.
                          return QyImageUtil::GetQyImageTexture(picName, width, height).get();
                      })
        .StaticMethod("GetQyImageTextureByFullPath",
                      [](const std::string& path, int32_t width, int32_t height) -> engine::Texture2D* {
                          return QyImageUtil::GetQyImageTextureByFullPath(path, width, height).get();
                      });

    registry.Class<SceneManagerUtil>("Qy.SceneManagerUtil")
        .StaticMethod("LoadSceneAsync", &SceneManagerUtil::LoadSceneAsync);
}

}  // namespace Qy
