/*
 * Finds a configuration's bundle on disk, opens it and turns its first text asset into JSON. The
 * templates in the header call LoadJson, build the object from its result and keep it in the
 * shared cache. LoadJson takes its path from GetConfigPath, and a failure in it goes through
 * LogNotFound and ends in an empty optional, on which InitConfig caches nothing.
 */
#include "resources/Loader/ConfigUtil.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/FileUtil.h"

using Assets::Plugins::Scripts::Comlib::GLog;

std::map<std::string, ConfigUtil::Entry> ConfigUtil::_cache;

bool ConfigUtil::IsCached(const std::string& cfgName) { return _cache.contains(cfgName); }

void ConfigUtil::ClearCache() { _cache.clear(); }

std::string ConfigUtil::GetConfigPath(const std::string& cfgName, const std::optional<std::string>& customPath) {
    // A customPath has to bring its own slashes, since none are added: "/config/" and "item" give
    // "/config/item.ab".
    const std::string relative = customPath.value_or("/config/") + cfgName + ".ab";
    const std::string packOut = Qy::SystemConfig::ResPathPackOut + relative;
    // With an error code the disk query does not throw; a query that fails counts as no file, and
    // the package path is returned unchecked.
    std::error_code ec;
    if (std::filesystem::is_regular_file(packOut, ec)) return packOut;
    return Qy::SystemConfig::ResPathPackIn + relative;
}

std::optional<ConfigUtil::Json> ConfigUtil::LoadJson(const std::string& cfgName,
                                                     const std::optional<std::string>& customPath) {
    const std::string path = GetConfigPath(cfgName, customPath);
    // The engine's console says why a file does not open; the line here names the configuration.
    std::shared_ptr<engine::AssetBundle> bundle =
        engine::AssetBundle::LoadFromFile(Qy::FileUtil::ResolvePackagedPath(path));
    if (!bundle) {
        LogNotFound(cfgName, "no bundle at " + path);
        return std::nullopt;
    }
    std::vector<std::shared_ptr<engine::Asset>> texts = bundle->LoadAllAssets(engine::AssetKind::Text);
    // The asset outlives its bundle: unloading keeps what was handed out.
    bundle->Unload(false);
    // The cast gives null for an asset of another type, so that case and an empty list share the
    // branch below.
    std::shared_ptr<engine::TextAsset> text =
        texts.empty() ? nullptr : std::dynamic_pointer_cast<engine::TextAsset>(texts.front());
    if (!text) {
        LogNotFound(cfgName, "no text asset in " + path);
        return std::nullopt;
    }
    if (text->Bytes().empty()) {
        LogNotFound(cfgName, "no bytes in the text of " + path);
        return std::nullopt;
    }
    const std::vector<uint8_t>& bytes = text->Bytes();
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested next.
    Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded()) {
        LogNotFound(cfgName, "the text of " + path + " is not JSON");
        return std::nullopt;
    }
    return json;
}

void ConfigUtil::LogNotFound(const std::string& cfgName, const std::string& reason) {
    GLog::Error("not found config：" + cfgName + " (" + reason + ")", true);
}
