/*
 * Loads the table that maps bundle names to the names used in the package, and looks names up in
 * it. Init resolves the path and either reads the file directly or starts LoadRemote on the host.
 * Both ways hand the bytes to Apply, which picks the decoder by IsPackageResMixed and replaces the
 * shared resJson. Failures they detect go to Fail, which leaves no table. GetMixAbName works
 * without a table too and then returns the name it was given.
 */
#include "resources/Loader/IOSMix/IOSMixConfigManager.h"

#include <exception>
#include <utility>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Application.h"
#include "engine/web/WebRequest.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/FileUtil.h"
#include "resources/Loader/IOSMix/MixFileCodec.h"

namespace Assets::Plugins::Scripts::Loader::IOSMix {

using Comlib::GLog;

std::optional<std::map<std::string, std::string>> IOSMixConfigManager::resJson;

void IOSMixConfigManager::Init(engine::Component* host, std::function<void()> callBack) {
    std::string name = Qy::SystemConfig::GetSysCfg("res.json");
    if (name.empty()) name = "res.json";
    const std::string path = engine::Application::StreamingAssetsPath() + "/" + name;
    const std::string resolved = Qy::FileUtil::ResolvePackagedPath(path);
    // An address with "://" cannot be read as a plain file and needs a coroutine, hence a host.
    // The callback moves into that routine, so this method must return without calling it.
    if (resolved.find("://") != std::string::npos && host) {
        host->StartCoroutine(LoadRemote(resolved, std::move(callBack)));
        return;
    }
    if (resolved.find("://") != std::string::npos) {
        Fail("no host to load " + path + " on");
    } else {
        // An exception from the read or from Apply ends as a logged failure, so the callback below
        // still runs.
        try {
            const std::optional<std::vector<uint8_t>> bytes = Qy::FileUtil::LoadFileToByte(resolved);
            if (bytes) {
                Apply(*bytes);
            } else {
                Fail(path + " does not exist");
            }
        } catch (const std::exception& e) {
            Fail(e.what());
        }
    }
    if (callBack) callBack();
}

// Both parameters are taken by value because the routine goes on after Init has returned.
engine::Routine IOSMixConfigManager::LoadRemote(std::string path, std::function<void()> callBack) {
    auto request = engine::WebRequest::Get(path);
    request->AllowFileUrls();
    request->Send();
    co_await request;
    if (request->Result() == engine::WebResult::Success) {
        Apply(request->Data());
    } else {
        Fail(path + ": " + request->Error());
    }
    if (callBack) callBack();
}

void IOSMixConfigManager::Apply(const std::vector<uint8_t>& bytes) {
    std::string error;
    std::optional<nlohmann::ordered_json> doc;
    if (IsPackageResMixed()) {
        GLog::Info("加载resJson 混淆");
        doc = MixFileCodec::DecodeObject(bytes, error);
    } else {
        GLog::Info("加载resJson 未混淆");
        doc = MixFileCodec::ParseObject(bytes, error);
    }
    if (!doc) {
        Fail(error);
        return;
    }
    // Filled on the side and moved into resJson only when complete: one value that is not a string
    // rejects the whole file instead of leaving half a table.
    std::map<std::string, std::string> names;
    for (const auto& [key, value] : doc->items()) {
        if (!value.is_string()) {
            Fail("the bundle " + key + " maps to " + value.dump() + ", not a name");
            return;
        }
        names[key] = value.get<std::string>();
    }
    // An empty object is not an error, but it is stored as no table.
    if (names.empty()) {
        resJson.reset();
    } else {
        resJson = std::move(names);
    }
}

void IOSMixConfigManager::Fail(const std::string& reason) {
    // A table from an earlier Init goes as well, so lookups fall back to the unmapped names.
    resJson.reset();
    GLog::Error("加载res.json失败");
    GLog::Info(reason);
}

bool IOSMixConfigManager::IsPackageResMixed() {
    const engine::RuntimePlatform platform = engine::Application::Platform();
    if (platform == engine::RuntimePlatform::IPhonePlayer) return true;
    return platform == engine::RuntimePlatform::Android && Qy::SystemConfig::GetSysCfg("AndroidMix") == "true";
}

std::string IOSMixConfigManager::GetMixAbName(const std::string& name) {
    if (resJson) {
        if (const auto it = resJson->find(name); it != resJson->end()) return it->second;
    }
    return name;
}

}  // namespace Assets::Plugins::Scripts::Loader::IOSMix
