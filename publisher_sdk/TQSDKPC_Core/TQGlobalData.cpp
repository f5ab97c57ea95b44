#include "publisher_sdk/TQSDKPC_Core/TQGlobalData.h"

#include <algorithm>
#include <utility>

#include "publisher_sdk/TQSDKPC_Core/TQPCUtil.h"

namespace {

bool Empty(const std::optional<std::string>& text) { return !text || text->empty(); }

// The pieces between separators, empty ones dropped.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t at = std::min(text.find(separator, start), text.size());
        if (at > start) pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    return pieces;
}

}  // namespace

TQGlobalData& TQGlobalData::_instance() {
    static TQGlobalData instance;
    return instance;
}

TQSDK::TQParam& TQGlobalData::GetRawData() { return _instance()._globalInfo; }

void TQGlobalData::Put(std::string_view key, Text value) {
    if (key.empty()) return;
    GetRawData().put(key, std::move(value));
}

void TQGlobalData::PutIfNotEmpty(std::string_view key, Text value) {
    if (!Empty(value)) Put(key, std::move(value));
}

void TQGlobalData::PutFromParamIfNotEmpty(const TQSDK::TQParam* param, std::string_view key, Text defaultValue) {
    PutFromParamIfNotEmpty2(param, key, key, std::move(defaultValue));
}

void TQGlobalData::PutFromParamIfNotEmpty2(const TQSDK::TQParam* param, std::string_view globalKey,
                                           std::string_view paramKey, Text defaultValue) {
    if (!param || globalKey.empty() || paramKey.empty()) return;
    Text value = param->get(paramKey);
    if (!Empty(value)) {
        Put(globalKey, std::move(value));
    } else if (defaultValue) {
        Put(globalKey, std::move(defaultValue));
    }
}

void TQGlobalData::FillFromGlobal(TQSDK::TQParam* param, std::string_view paramKey, std::string_view globalKey) {
    if (!param || paramKey.empty()) return;
    param->put(paramKey, Get(globalKey));
}

TQGlobalData::Text TQGlobalData::Get(std::string_view key) {
    if (key.empty()) return std::nullopt;
    const std::string* value = GetRawData().getDictionary().Find(key);
    return value ? Text(*value) : std::nullopt;
}

bool TQGlobalData::Get(std::string_view key, bool defaultValue) {
    const Text value = Get(key);
    if (Empty(value)) return defaultValue;
    return TQSDK::TQParam::parseValue<bool>(value, defaultValue);
}

int32_t TQGlobalData::Get(std::string_view key, int32_t defaultValue) {
    const Text value = Get(key);
    if (Empty(value)) return defaultValue;
    return TQSDK::TQParam::parseValue<int32_t>(value, defaultValue);
}

TQGlobalData::Text TQGlobalData::Get(std::string_view key, const Text& defaultValue) {
    if (key.empty()) return std::nullopt;
    Text value = Get(key);
    if (value) return value;
    return defaultValue ? defaultValue : Text("");
}

void TQGlobalData::PutObj(std::string_view key, engine::reflect::Value value) {
    if (key.empty()) return;
    GetRawData().getDictionaryObj().Set(key, std::move(value));
}

engine::reflect::Value TQGlobalData::GetObj(std::string_view key) {
    if (key.empty()) return {};
    const engine::reflect::Value* value = GetRawData().getDictionaryObj().Find(key);
    return value ? *value : engine::reflect::Value();
}

std::shared_ptr<TQSDK::TQParam> TQGlobalData::GetAll() {
    return std::make_shared<TQSDK::TQParam>(GetRawData().toJson());
}

TQGlobalData::Text TQGlobalData::GetFromParamOrGlobal(const TQSDK::TQParam* param, std::string_view key) {
    if (key.empty()) return std::nullopt;
    if (param) {
        Text value = param->get(key);
        if (!Empty(value)) return value;
    }
    return Get(key);
}

std::string TQGlobalData::GetFromParamOrGlobalGuess(const TQSDK::TQParam* param, const std::vector<std::string>& keys) {
    std::string value = TQPCUtil::GetParamGuessKV(param, keys);
    if (!value.empty()) return value;
    for (const std::string& key : keys) {
        Text global = Get(key);
        if (!Empty(global)) return std::move(*global);
    }
    return "";
}

void TQGlobalData::PutToGlobalFromParamForSelectIfNotEmpty(std::string_view key, Text value) {
    if (key.empty() || Empty(value) || key.find("@@") == std::string_view::npos) return;
    const std::vector<std::string_view> parts = Split(key, "@@");
    if (parts.size() < 2) return;
    const std::string_view target = TQPCUtil::Trim(parts[0]);
    const std::vector<std::string_view> condition = Split(TQPCUtil::Trim(parts[1]), "=");
    if (condition.size() < 2) return;
    const Text held = Get(TQPCUtil::Trim(condition[0]));
    if (!Empty(held) && *held == TQPCUtil::Trim(condition[1])) PutIfNotEmpty(target, std::move(value));
}

void TQGlobalData::CheckAndPutToGlobalFromParamForSelectIfNotEmpty(const TQSDK::TQParam* param) {
    if (!param) return;
    // A copy: a select-put may write into global data while this walks a caller's param that is it.
    const TQSDK::TQKeyMap<std::string> entries = param->getDictionary();
    for (const auto& [key, value] : entries) PutToGlobalFromParamForSelectIfNotEmpty(key, value);
}

void TQGlobalData::ResetForTests() { GetRawData() = TQSDK::TQParam(); }
