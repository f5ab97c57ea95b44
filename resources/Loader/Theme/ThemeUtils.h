#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace Qy {

// The iOS theme file of a package: image-name remapping ("qyImage"), a UI colour ("uiColor", six
// hexadecimal digits), a purchase text ("iap") and extra bundles and models ("extra": {"allab":
// [names], "model": [ids as text]}). Stored scrambled (MixFileCodec). Static; main thread only.
class ThemeUtils {
public:
    using Json = nlohmann::ordered_json;

    ThemeUtils() = delete;

    static std::optional<Json> themeJson;
    static std::optional<Json> qyImageJson;
    static std::unordered_map<std::string, int32_t> allExtraAb;  // bundle name -> 1
    static std::optional<std::vector<int32_t>> allExtraModel;
    static engine::Color uiColor;

    // iOS only: reads <packaged assets>/<setting "scheme.json">, at once from a file or on the
    // host's routine from an address with "://". A file that is missing leaves no theme; one that
    // does not decode is an error line and leaves the defaults.
    static void InitTheme(engine::Component* host);

    // The theme's member (its JSON text is logged), or none without theme or member.
    static std::optional<Json> GetJsonByKey(const std::string& key);
    // The member as text; "" without theme or member.
    static std::string GetCommonByKey(const std::string& key);
    static std::string GetUIColorStr();
    static std::string GetIAP();
    // "" in the theme gives opaque white; a text that is not a colour throws Qy::FormatException.
    static engine::Color GetUIColor();
    // Without an image table the name itself; the table's value; "" when the table lacks it.
    static std::string GetQyImagePath(const std::string& imgName);
    static bool CheckIsExtraAb(const std::string& name);
    static bool CheckIsExtraModel(int32_t id);
    static const std::optional<std::vector<int32_t>>& GetExtraModelList();

    // Back to the state before any theme (tests, a restart).
    static void Reset();

private:
    static engine::Routine LoadRemote(std::string path);
    static void Apply(std::vector<uint8_t> bytes, const std::string& path);
};

}  // namespace Qy
