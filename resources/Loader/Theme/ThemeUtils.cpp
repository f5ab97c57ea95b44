/*
 * Loads one theme document on iOS and answers queries about it from static state. InitTheme finds
 * the file and reads it at once or through the LoadRemote coroutine; both ways end in Apply, which
 * decodes and checks the document before it replaces the state. The getters fall back to neutral
 * values when there is no theme. A read or decode that fails goes through Reset, so an earlier
 * theme does not survive it, whereas a file that is not there leaves the state as it was.
 */
#include "resources/Loader/Theme/ThemeUtils.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Application.h"
#include "engine/web/WebRequest.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/FileUtil.h"
#include "resources/Loader/IOSMix/MixFileCodec.h"
#include "resources/Loader/Theme/ColorTranslater.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;
using Assets::Plugins::Scripts::Loader::IOSMix::MixFileCodec;

std::optional<ThemeUtils::Json> ThemeUtils::themeJson;
std::optional<ThemeUtils::Json> ThemeUtils::qyImageJson;
std::unordered_map<std::string, int32_t> ThemeUtils::allExtraAb;
// Unset and empty differ: unset means that no theme with an "extra" member has been applied since
// the last Reset, empty that there was one without models.
std::optional<std::vector<int32_t>> ThemeUtils::allExtraModel;
// Black stands for no override; GetUIColor returns any other value ahead of the theme's own text.
engine::Color ThemeUtils::uiColor = engine::Color::Black();

namespace {

// Takes a JSON integer or decimal text and insists on the whole text and the 32-bit range: 1203
// and "1203" both give 1203, while "12a", "", 1.5 and 3000000000 throw.
int32_t ModelId(const ThemeUtils::Json& item) {
    if (item.is_number_integer()) {
        const int64_t id = item.get<int64_t>();
        if (id >= INT32_MIN && id <= INT32_MAX) return static_cast<int32_t>(id);
    } else if (item.is_string()) {
        const std::string& text = item.get_ref<const std::string&>();
        int32_t id = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return id;
    }
    throw std::invalid_argument("extra.model holds " + item.dump() + ", not a model id");
}

// The "extra" lists, checked whole before any of them replaces the current ones.
void ReadExtra(const ThemeUtils::Json& extra, std::unordered_map<std::string, int32_t>& bundles,
               std::vector<int32_t>& models) {
    if (!extra.is_object()) throw std::invalid_argument("extra is not an object");
    if (const auto it = extra.find("allab"); it != extra.end()) {
        if (!it->is_array()) throw std::invalid_argument("extra.allab is not a list");
        for (const ThemeUtils::Json& name : *it) {
            if (!name.is_string()) throw std::invalid_argument("extra.allab holds " + name.dump());
            // The map serves as a set, so a name listed twice is harmless.
            bundles[name.get<std::string>()] = 1;
        }
    }
    if (const auto it = extra.find("model"); it != extra.end()) {
        if (!it->is_array()) throw std::invalid_argument("extra.model is not a list");
        for (const ThemeUtils::Json& item : *it) models.push_back(ModelId(item));
    }
}

}  // namespace

void ThemeUtils::InitTheme(engine::Component* host) {
    if (engine::Application::Platform() != engine::RuntimePlatform::IPhonePlayer) return;
    const std::string name = SystemConfig::GetSysCfg("scheme.json");
    if (name.empty()) return;  // the package has no theme
    const std::string path = engine::Application::StreamingAssetsPath() + "/" + name;
    const std::string resolved = FileUtil::ResolvePackagedPath(path);
    // Such an address cannot be opened as a file, so it is fetched on a coroutine, and the theme
    // is not necessarily in place when InitTheme returns.
    if (resolved.find("://") != std::string::npos) {
        if (!host) {
            GLog::Error("InitTheme " + path + ": no host to load it on");
            return;
        }
        host->StartCoroutine(LoadRemote(resolved));
        return;
    }
    std::error_code ec;
    // With an error code passed in, a failing check gives false instead of throwing.
    if (!std::filesystem::is_regular_file(resolved, ec)) return;
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = FileUtil::LoadFileToByte(resolved);
    } catch (const std::exception& e) {
        GLog::Error("InitTheme " + path + ": " + e.what());
        Reset();
        return;
    }
    if (bytes) Apply(std::move(*bytes), path);
}

// The path is taken by value because the coroutine can outlive InitTheme, whose local string a
// reference would leave dangling after the first suspension.
engine::Routine ThemeUtils::LoadRemote(std::string path) {
    auto request = engine::WebRequest::Get(path);
    request->AllowFileUrls();
    request->Send();
    co_await request;
    if (request->Result() != engine::WebResult::Success) {
        GLog::Error("InitTheme " + path + ": " + request->Error());
        Reset();
        co_return;
    }
    Apply(request->Data(), path);
}

// The lists are gathered in locals, and bytes that do not decode or a malformed "extra" both end
// in one error line and Reset. A document with a good "uiColor" but one bad model id is therefore
// dropped whole.
void ThemeUtils::Apply(std::vector<uint8_t> bytes, const std::string& path) {
    std::string error;
    std::optional<Json> doc = MixFileCodec::DecodeObject(std::move(bytes), error);
    std::unordered_map<std::string, int32_t> bundles;
    std::vector<int32_t> models;
    bool hasExtra = false;
    if (doc) {
        try {
            if (const auto it = doc->find("extra"); it != doc->end()) {
                hasExtra = true;
                ReadExtra(*it, bundles, models);
            }
        } catch (const std::exception& e) {
            error = e.what();
            // Emptying the document sends a bad "extra" down the same failure path as undecodable
            // bytes.
            doc.reset();
        }
    }
    if (!doc) {
        GLog::Error("InitTheme " + path + ": the theme does not decode (" + error + ")");
        Reset();
        return;
    }
    // This must come before the next line, since GetJsonByKey reads from themeJson.
    themeJson = std::move(doc);
    qyImageJson = GetJsonByKey("qyImage");
    if (qyImageJson && qyImageJson->is_null()) qyImageJson.reset();
    // A theme without "extra" leaves the lists of an earlier one in force; an empty "extra" object
    // replaces them with empty lists.
    if (hasExtra) {
        allExtraAb = std::move(bundles);
        allExtraModel = std::move(models);
    }
}

std::optional<ThemeUtils::Json> ThemeUtils::GetJsonByKey(const std::string& key) {
    if (!themeJson || !themeJson->is_object()) return std::nullopt;
    const auto it = themeJson->find(key);
    if (it == themeJson->end()) return std::nullopt;
    GLog::Info(it->dump());
    return *it;
}

// A null member reads as "", a string comes without its quotes and anything else as JSON text, so
// the number 5 gives "5".
std::string ThemeUtils::GetCommonByKey(const std::string& key) {
    const std::optional<Json> member = GetJsonByKey(key);
    if (!member || member->is_null()) return {};
    return member->is_string() ? member->get<std::string>() : member->dump();
}

std::string ThemeUtils::GetUIColorStr() { return GetCommonByKey("uiColor"); }

std::string ThemeUtils::GetIAP() { return GetCommonByKey("iap"); }

// The override wins, then the theme's text, then white. The text is parsed on each call and not
// stored in uiColor: "FF8000" gives red 1, green 128/255 and blue 0.
engine::Color ThemeUtils::GetUIColor() {
    if (uiColor != engine::Color::Black()) return uiColor;
    const std::string text = GetUIColorStr();
    if (text.empty()) return engine::Color::White();
    return ColorTranslater::StringToColor(text);
}

std::string ThemeUtils::GetQyImagePath(const std::string& imgName) {
    if (!qyImageJson) return imgName;
    if (!qyImageJson->is_object()) return imgName;
    const auto it = qyImageJson->find(imgName);
    // The empty path is what tells GetQyImageTexture to give up before it reads any bytes.
    if (it == qyImageJson->end()) return {};
    return it->is_string() ? it->get<std::string>() : imgName;
}

bool ThemeUtils::CheckIsExtraAb(const std::string& name) { return allExtraAb.contains(name); }

bool ThemeUtils::CheckIsExtraModel(int32_t id) {
    if (!allExtraModel) return false;
    for (const int32_t model : *allExtraModel) {
        if (model == id) return true;
    }
    return false;
}

const std::optional<std::vector<int32_t>>& ThemeUtils::GetExtraModelList() { return allExtraModel; }

// Clears all five statics, including the extra lists that Apply may carry over from theme to
// theme.
void ThemeUtils::Reset() {
    themeJson.reset();
    qyImageJson.reset();
    allExtraAb.clear();
    allExtraModel.reset();
    uiColor = engine::Color::Black();
}

}  // namespace Qy
