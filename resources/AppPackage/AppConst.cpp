/*
 * Reads the router's reply into the shared RouterInfo record and decides which update archives are
 * newer than what is installed. ExplainRouterInfo fills a local record through the small member
 * readers, hands the archive array to ExplainUpdateList, and moves the result into the shared
 * instance only after every read has succeeded. Optional members fall back to defaults or empty
 * strings, while required numbers and unreadable archive data raise FormatException. The installed
 * version comes from SystemConfig, so that has to be set up before a reply is read.
 */
#include "resources/AppPackage/AppConst.h"

#include <fmt/format.h>

#include <limits>
#include <utility>

#include "boot/Util/SystemConfig.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/JsonUtil.h"
#include "foundation/Util/LogRedact.h"

namespace Assets::Plugins::Scripts::AppMgr {

using Comlib::GLog;
using Qy::JsonUtil;
using Qy::LogRedact;

const std::string AppConst::agentConfigStr = R"({"ret": 200, "code": 302,
 "UpdateList": [{"version": "3", "url": "https://cdn.example.com/patch/patch1_1_3.zip",
                 "url2": "https://cdn2.example.com/patch/patch1_1_3.zip", "size": "10240",
                 "sign": "0123456789abcdef0123456789abcdef", "isReviewer": "0"}],
 "srcIp": "127.0.0.1", "agentId": 1, "agentName": "debug", "pfId": 1, "pfName": "debug", "upf": 1,
 "incheck": 0, "enterType": 0, "whiteType": 0, "downloadRemoteRes": 0,
 "resStatic": "https://cdn.example.com/res/", "resStatic2": "https://cdn2.example.com/res/"})";

namespace {

using Json = AppConst::Json;

// Returns a pointer into json, valid only while json lives and is not changed. Null means that
// json is no object or lacks the key; a member holding a JSON null still gives a pointer.
const Json* Member(const Json& json, const char* key) {
    if (!json.is_object()) return nullptr;
    const auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
}

// A member of another type reads as an empty string, so callers cannot tell a wrong type from an
// absent key.
std::string StringOf(const Json& json, const char* key) {
    const Json* member = Member(json, key);
    return member && member->is_string() ? member->get<std::string>() : std::string();
}

// Integer members only; anything else, or a value outside 32 bits, keeps the default.
int32_t IntegerOf(const Json& json, const char* key, int32_t def) {
    const Json* member = Member(json, key);
    if (!member || !member->is_number_integer()) return def;
    // Unsigned values are compared as unsigned, because one above the signed 64-bit maximum would
    // turn negative if read as int64_t and could slip past the range test. For example, 3000000000
    // is above 2147483647 and gives the default.
    if (member->is_number_unsigned()) {
        const auto value = member->get<uint64_t>();
        return value <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? static_cast<int32_t>(value) : def;
    }
    const auto value = member->get<int64_t>();
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()
               ? static_cast<int32_t>(value)
               : def;
}

// A decimal integer with an optional sign, as the platform's integer parse reads it.
int64_t ParseDecimal(std::string_view text, int64_t min, int64_t max) {
    size_t i = 0;
    bool negative = false;
    // The sign is stepped over here, so a lone "-" leaves no digits and is refused below just like
    // an empty text.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size())
        throw Qy::FormatException("Input string was not in a correct format: \"" + std::string(text) + "\"");
    // Accumulated negatively, so the lowest value reads too.
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            throw Qy::FormatException("Input string was not in a correct format: \"" + std::string(text) + "\"");
        }
        // Tests before multiplying, so the accumulation cannot overflow. With value at
        // -922337203685477580, the digit 8 still fits and gives the lowest int64_t, while the
        // digit 9 moves the limit to -922337203685477579 and throws.
        if (value < (std::numeric_limits<int64_t>::min() + (c - '0')) / 10) {
            throw Qy::FormatException("Value was either too large or too small: \"" + std::string(text) + "\"");
        }
        value = value * 10 - (c - '0');
    }
    if (!negative) {
        // The lowest value has no positive counterpart, so 9223372036854775808 without a minus
        // sign must be refused before the negation.
        if (value == std::numeric_limits<int64_t>::min()) {
            throw Qy::FormatException("Value was either too large or too small: \"" + std::string(text) + "\"");
        }
        value = -value;
    }
    if (value < min || value > max) {
        throw Qy::FormatException("Value was either too large or too small: \"" + std::string(text) + "\"");
    }
    return value;
}

int32_t ParseInt32(std::string_view text) {
    return static_cast<int32_t>(
        ParseDecimal(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t ParseInt64(std::string_view text) {
    return ParseDecimal(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

// "apkVersion" and "size": a string member holding a number; any other member reads as "0".
int32_t NumberStringOf(const Json& json, const char* key) {
    // The JSON number 5 therefore reads as 0, while the string "5" reads as 5. An empty or
    // non-numeric string throws.
    const Json* member = Member(json, key);
    return ParseInt32(member && member->is_string() ? member->get<std::string>() : std::string("0"));
}

// "agentId", "pfId" and "upf" are required: a number or a numeric string.
int32_t RequiredNumberOf(const Json& json, const char* key) {
    const Json* member = Member(json, key);
    if (!member) {
        GLog::Error(std::string(key) + "==>" + "The given key '" + key + "' was not present in the reply.", true);
        // Parsing an empty text throws, so a missing required key ends the whole reply with a
        // FormatException after it has been logged.
        return ParseInt32("");
    }
    return ParseInt32(JsonUtil::TextOf(*member));
}

// Uses the same weights as GetVersionNum, so the two can be compared, but stays in 64 bits and
// does not wrap for large numbers in a file name.
int64_t VersionKey(const std::array<int32_t, 3>& v) {
    return static_cast<int64_t>(v[0]) * 10000 + static_cast<int64_t>(v[1]) * 1000 + v[2];
}

}  // namespace

// A function-local static is built on first call, so the slot does not depend on the
// initialisation order of other static objects.
std::shared_ptr<AppConst::RouterInfo>& AppConst::RouterInfo::Slot() {
    static std::shared_ptr<RouterInfo> instance;
    return instance;
}

std::shared_ptr<AppConst::RouterInfo> AppConst::RouterInfo::Instance() {
    std::shared_ptr<RouterInfo>& slot = Slot();
    if (!slot) slot = std::make_shared<RouterInfo>();
    return slot;
}

// Passing null empties the slot, and the next Instance call then makes a record with default
// values.
void AppConst::RouterInfo::SetInstance(std::shared_ptr<RouterInfo> instance) { Slot() = std::move(instance); }

// The result is a copy, so changes made to the two lists while a caller walks it do not disturb
// the walk.
std::vector<AppConst::ResZipVO> AppConst::RouterInfo::AllUpdateList() const {
    std::vector<ResZipVO> all = UpdateList;
    all.insert(all.end(), FirstUpdateList.begin(), FirstUpdateList.end());
    return all;
}

int32_t AppConst::GetVersionNum(int32_t appV, int32_t resV, int32_t patchV) {
    // Two's complement wrap instead of overflow for absurd inputs.
    return static_cast<int32_t>(static_cast<int64_t>(appV) * 10000 + static_cast<int64_t>(resV) * 1000 + patchV);
}

std::shared_ptr<AppConst::RouterInfo> AppConst::ExplainRouterInfo(const Json& json) {
    // Read into a fresh record, so that a reply that fails leaves the instance as it was.
    RouterInfo info;
    info.ret = IntegerOf(json, "ret", info.ret);
    info.code = IntegerOf(json, "code", info.code);
    ExplainUpdateList(info.UpdateList, json, "UpdateList");
    info.srcIp = StringOf(json, "srcIp");
    info.appResourceUrl = StringOf(json, "appResourceUrl");
    info.apkVersion = NumberStringOf(json, "apkVersion");
    info.size = NumberStringOf(json, "size");
    info.sign = StringOf(json, "sign");
    info.newPacket = StringOf(json, "newPacket");
    info.newPacket2 = StringOf(json, "newPacket2");
    info.webStatic = StringOf(json, "webStatic");
    info.resStatic = StringOf(json, "resStatic");
    info.resStatic2 = StringOf(json, "resStatic2");
    info.agentId = RequiredNumberOf(json, "agentId");
    info.agentName = StringOf(json, "agentName");
    info.pfId = RequiredNumberOf(json, "pfId");
    info.pfName = StringOf(json, "pfName");
    info.upf = RequiredNumberOf(json, "upf");
    info.inLying = IntegerOf(json, "incheck", 0);
    info.enterType = IntegerOf(json, "enterType", 0);
    info.whiteType = IntegerOf(json, "whiteType", 0);
    info.downloadRemoteRes = IntegerOf(json, "downloadRemoteRes", 0);
    info.imgUploadUrl = StringOf(json, "imgUploadUrl");
    info.imgStaticUrl = StringOf(json, "imgStaticUrl");
    info.loginInfo = StringOf(json, "loginInfo");
    info.gmUrl = StringOf(json, "gmUrl");

    // The values are moved into the existing object, so holders of an earlier Instance pointer see
    // the new reply as well. FirstUpdateList was not read into the fresh record and therefore
    // becomes empty.
    std::shared_ptr<RouterInfo> instance = RouterInfo::Instance();
    *instance = std::move(info);
    return instance;
}

void AppConst::ExplainUpdateList(std::vector<ResZipVO>& list, const Json& json, const std::string& key) {
    const Json* array = Member(json, key.c_str());
    // A reply without the array is valid and simply offers no archives.
    if (!array) return;
    if (!array->is_array()) {
        GLog::Warning("更新列表不是数组，已忽略：" + key);
        return;
    }
    const int64_t installed =
        GetVersionNum(Qy::SystemConfig::AppVersion, Qy::SystemConfig::ResVersion, Qy::SystemConfig::PatchVersion);
    for (const Json& item : *array) {
        if (JsonUtil::GetJsonString(&item, "isReviewer", JsonUtil::jsonOption) == "1") continue;
        ResZipVO vo;
        // The version and the size are parsed before the name is checked, so an unreadable number
        // rejects the whole reply, whereas a refused name only drops its own entry.
        vo.version = ParseInt32(JsonUtil::GetJsonString(&item, "version", JsonUtil::jsonOption));
        vo.url = JsonUtil::GetJsonString(&item, "url", JsonUtil::jsonNotNull);
        vo.url2 = JsonUtil::GetJsonString(&item, "url2", JsonUtil::jsonNotNull);
        const std::string size = JsonUtil::GetJsonString(&item, "size", JsonUtil::jsonNotNull);
        vo.sign = JsonUtil::GetJsonString(&item, "sign", JsonUtil::jsonOption);
        vo.size = ParseInt64(size);

        // The file name becomes a path in the download folder: it must not climb out of it.
        const std::string name = GetUrlFileName(vo.url);
        if (!IsPlainFileName(name)) {
            GLog::Error("更新包地址中的文件名不合法，已拒绝：" + LogRedact::Url(vo.url), true);
            continue;
        }
        const auto version = ParseArchiveVersion(name);
        if (!version) throw Qy::FormatException("更新包名称格式不正确：" + vo.url);
        // Strictly newer only: with 1.1.2 installed (11002), patch1_1_3.zip gives 11003 and is
        // kept, while patch1_1_2.zip gives 11002 and is skipped.
        if (VersionKey(*version) > installed) {
            list.push_back(std::move(vo));
        } else {
            // Otherwise a reply whose archives are all old looks like one that offered nothing.
            GLog::Warning(fmt::format("更新包不比已安装版本新，已跳过：{}（更新包版本 {}.{}.{}，已安装版本 {}.{}.{}）", name,
                                      (*version)[0], (*version)[1], (*version)[2], Qy::SystemConfig::AppVersion,
                                      Qy::SystemConfig::ResVersion, Qy::SystemConfig::PatchVersion));
        }
    }
}

std::string AppConst::GetUrlFileName(std::string_view url) {
    // A url ending in '/' gives an empty name, which IsPlainFileName refuses.
    // "patch/patch1_1_3.zip?t=5" gives "patch1_1_3.zip".
    const size_t slash = url.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    return std::string(name.substr(0, name.find('?')));
}

bool AppConst::IsPlainFileName(std::string_view name) {
    // Two adjacent dots are refused anywhere in the name, so "a..zip" fails too.
    return !name.empty() && name != "." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

std::optional<std::array<int32_t, 3>> AppConst::ParseArchiveVersion(std::string_view fileName) {
    // Trace for "patch1_1_3.zip": the cut leaves "patch1_1_3", removing the prefix "patch" leaves
    // "1_1_3", and the split gives 1, 1 and 3.
    std::string name(fileName.substr(0, fileName.find('.')));
    if (name.size() < 5) return std::nullopt;
    const std::string prefix = name.substr(0, 5);
    for (size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix, at))
        name.erase(at, prefix.size());

    std::array<int32_t, 3> parts{};
    size_t start = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The last part takes everything that is left, so a fourth number is not silently ignored:
        // "1_1_3_4" leaves "3_4", which the digit test refuses.
        const size_t end = i + 1 < parts.size() ? name.find('_', start) : name.size();
        if (end == std::string::npos) return std::nullopt;
        const std::string_view piece = std::string_view(name).substr(start, end - start);
        // Digits only, since ParseInt32 alone would also accept a sign.
        if (piece.empty() || piece.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        try {
            // After the digit test only a number beyond 32 bits can still throw, and such a name
            // is reported as unreadable instead of raising.
            parts[i] = ParseInt32(piece);
        } catch (const Qy::FormatException&) {
            return std::nullopt;
        }
        start = end + 1;
    }
    return parts;
}

}  // namespace Assets::Plugins::Scripts::AppMgr
