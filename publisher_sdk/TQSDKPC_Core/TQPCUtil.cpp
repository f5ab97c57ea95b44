#include "publisher_sdk/TQSDKPC_Core/TQPCUtil.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/HostPrograms.h"
#include "engine/web/WebRequest.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDK_Core/TQCode.h"
#include "publisher_sdk/TQSDK_Core/TQKeyMap.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"
#include "publisher_sdk/TQSDK_Core/TQUrlImpl.h"

namespace {

using Json = nlohmann::ordered_json;

void AppendPadded(std::string& out, int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

std::optional<std::string> ValueOf(const TQSDK::TQParam* param, std::string_view key) {
    return param ? param->get(key) : std::nullopt;
}

}  // namespace

std::string_view TQPCUtil::Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

std::string TQPCUtil::ToHex(std::span<const uint8_t> bytes) {
    const bool upper = TQPCStored::Get(TQPCText::Md5Format) == "X2";
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

std::string TQPCUtil::MD5(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr) != 1) return "";
    return ToHex(std::span<const uint8_t>(digest, size));
}

int64_t TQPCUtil::GetSeconds() { return engine::NowUnixMs() / 1000; }
int64_t TQPCUtil::GetMilliseconds() { return engine::NowUnixMs(); }
int64_t TQPCUtil::GetMilliseconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

std::string TQPCUtil::GetConsumeTimeStr(int64_t startMs) {
    const int64_t spent = GetMilliseconds() - startMs;
    if (spent < 1000) return std::to_string(spent) + TQPCStored::Get(TQPCText::UnitMs);
    std::string out = std::to_string(spent / 1000) + ".";
    AppendPadded(out, spent % 1000 / 10, 2);
    return out + TQPCStored::Get(TQPCText::UnitS);
}

std::string TQPCUtil::GetDateTimeNowStr(std::string_view format) { return FormatDateTime(engine::LocalNow(), format); }

std::string TQPCUtil::FormatDateTime(const engine::LocalDateTime& now, std::string_view format) {
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == format[i]) ++run;
        const char c = format[i];
        if (c == 'y' && run == 4) {
            AppendPadded(out, now.year, 4);
        } else if (c == 'M' && run == 2) {
            AppendPadded(out, now.month, 2);
        } else if (c == 'd' && run == 2) {
            AppendPadded(out, now.day, 2);
        } else if (c == 'H' && run == 2) {
            AppendPadded(out, now.hour, 2);
        } else if (c == 'm' && run == 2) {
            AppendPadded(out, now.minute, 2);
        } else if (c == 's' && run == 2) {
            AppendPadded(out, now.second, 2);
        } else if (c == 'f' && run == 3) {
            AppendPadded(out, now.millisecond, 3);
        } else {
            out.append(format.substr(i, run));
        }
        i += run;
    }
    return out;
}

std::string TQPCUtil::GetLangCode() {
    std::string code = engine::SystemInfo::SystemLanguage();
    return code.empty() ? TQPCStored::Get(TQPCText::LangFallback) : code;
}

engine::RandomGenerator& TQPCUtil::_random() {
    static engine::RandomGenerator generator(static_cast<int32_t>(engine::NowUnixMs()));
    return generator;
}

std::string TQPCUtil::RandomChars(int32_t len, bool hasNum) {
    const std::string pool = hasNum ? TQPCStored::Get(TQPCText::Digits) + std::string(_letters) : std::string(_letters);
    std::string out;
    if (len <= 0) return out;
    out.reserve(static_cast<size_t>(len));
    for (int32_t i = 0; i < len; ++i) out += pool[_random().Next(static_cast<int32_t>(pool.size()))];
    return out;
}

std::string TQPCUtil::UrlEncode(std::optional<std::string_view> text) {
    return IsEmpty(text) ? std::string() : engine::WebRequest::EscapeURL(*text);
}

std::string TQPCUtil::UrlDecode(std::optional<std::string_view> text, std::string_view /*encoding*/) {
    return IsEmpty(text) ? std::string() : engine::WebRequest::UnEscapeURL(*text);
}

void TQPCUtil::AppendQueryPair(std::string& out, std::string_view key, std::string_view value) {
    TQSDK::TQUrlImpl::AppendQueryPair(out, key, value);
}

std::string TQPCUtil::ToUrlQuery(const TQSDK::TQParam* param) {
    std::string out;
    if (!param) return out;
    for (const auto& [key, value] : param->getDictionary()) {
        if (!key.empty()) AppendQueryPair(out, key, value);
    }
    for (const auto& [key, value] : param->getDictionaryObj()) {
        const std::optional<std::string> text = TQSDK::TQEntity::TextOf(value);
        if (!key.empty() && text) AppendQueryPair(out, key, *text);
    }
    return out;
}

std::optional<std::string> TQPCUtil::ToUrlFull(std::optional<std::string_view> url, const TQSDK::TQParam* query) {
    if (!url) return std::nullopt;
    const std::string text = ToUrlQuery(query);
    if (text.empty()) return std::string(*url);
    const std::string& start = TQPCStored::Get(TQPCText::QueryStart);
    const std::string& join = TQPCStored::Get(TQPCText::QueryJoin);
    return std::string(*url) + (url->find(start) == std::string_view::npos ? start : join) + text;
}

bool TQPCUtil::IsBool(std::optional<std::string_view> text) {
    if (IsEmpty(text)) return false;
    return TQSDK::TQKeyMap<int>::EqualsIgnoreCase(*text, TQPCStored::Get(TQPCText::TrueWord)) ||
           *text == TQPCStored::Get(TQPCText::TrueDigit);
}

std::vector<std::string> TQPCUtil::ParseList(std::optional<std::string_view> text) {
    std::vector<std::string> list;
    if (IsEmpty(text)) return list;
    const std::string_view trimmed = Trim(*text);
    if (trimmed.starts_with(TQPCStored::Get(TQPCText::ArrayPrefix))) {
        const Json json = Json::parse(trimmed, nullptr, false);
        if (!json.is_array()) return list;
        for (const Json& item : json) {
            if (item.is_string()) list.push_back(item.get<std::string>());
        }
        return list;
    }
    size_t start = 0;
    while (start <= trimmed.size()) {
        const size_t bar = std::min(trimmed.find('|', start), trimmed.size());
        const std::string_view piece = Trim(trimmed.substr(start, bar - start));
        if (!piece.empty()) list.emplace_back(piece);
        start = bar + 1;
    }
    return list;
}

std::vector<std::string> TQPCUtil::GetListFromParam(const TQSDK::TQParam* param, std::string_view key) {
    return ParseList(ValueOf(param, key));
}

std::map<std::string, std::string> TQPCUtil::ParseDictionary(std::optional<std::string_view> text) {
    std::map<std::string, std::string> map;
    if (IsEmpty(text)) return map;
    const Json json = Json::parse(*text, nullptr, false);
    if (!json.is_object()) return map;
    for (const auto& [key, value] : json.items()) {
        map[key] =
            value.is_string() ? value.get<std::string>() : value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return map;
}

std::map<std::string, std::string> TQPCUtil::GetDictionaryFromParam(const TQSDK::TQParam* param, std::string_view key) {
    return ParseDictionary(ValueOf(param, key));
}

std::string TQPCUtil::DictToJsonStr(const std::map<std::string, std::string>& map) {
    Json json = Json::object();
    for (const auto& [key, value] : map) json[key] = value;
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string TQPCUtil::ListToJsonStr(const std::vector<std::string>& list) {
    Json json = Json::array();
    for (const std::string& item : list) json.push_back(item);
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string TQPCUtil::GetParamGuessKV(const TQSDK::TQParam* param, const std::vector<std::string>& keys) {
    if (!param) return "";
    for (const std::string& key : keys) {
        std::optional<std::string> value = param->get(key);
        if (!IsEmpty(value)) return std::move(*value);
    }
    return "";
}

void TQPCUtil::RemoveTQParamInnerKey(TQSDK::TQParam* param) {
    if (!param) return;
    using TQSDK::TQParam;
    for (const std::string_view key : {TQParam::KEY_ID, TQParam::KEY_API, TQParam::KEY_KEEP, TQParam::KEY_RESULT}) {
        param->getDictionary().Remove(key);
    }
}

std::string TQPCUtil::TQCodeToTag(int32_t code) { return TQSDK::TQCode::getTag(code); }

std::array<uint8_t, 4> TQPCUtil::IntToByte(int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 8),
            static_cast<uint8_t>(u)};
}

int32_t TQPCUtil::ByteToInt(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4) return -1;
    return static_cast<int32_t>((uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
                                bytes[3]);
}

std::string TQPCUtil::RunCmd(std::string_view command) {
    std::string_view line = Trim(command);
    while (!line.empty() && line.back() == '&') line = Trim(line.substr(0, line.size() - 1));
    const std::string input = std::string(line) + TQPCStored::Get(TQPCText::CmdEnding) + "\r\n";
    return engine::HostPrograms::Run(std::string(_cmdPath), input).output;
}
