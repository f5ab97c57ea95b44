#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Value.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

// The desktop client's one process-wide key/value store: a single TQParam whose string map holds
// text values and whose object map holds objects. Main thread only. "Empty" is none or "".
class TQGlobalData {
public:
    using Text = std::optional<std::string>;

    // An empty key does nothing; none removes the key.
    static void Put(std::string_view key, Text value);
    static void PutIfNotEmpty(std::string_view key, Text value);
    // The param's value under key when not empty, else the default when it is not none (an empty
    // default is stored); nothing for a null param or an empty key.
    static void PutFromParamIfNotEmpty(const TQSDK::TQParam* param, std::string_view key, Text defaultValue);
    static void PutFromParamIfNotEmpty2(const TQSDK::TQParam* param, std::string_view globalKey,
                                        std::string_view paramKey, Text defaultValue);
    // Sets the param's paramKey to the global value of globalKey, removing it when there is none.
    static void FillFromGlobal(TQSDK::TQParam* param, std::string_view paramKey, std::string_view globalKey);

    static Text Get(std::string_view key);
    // Missing or "" gives the default; "true" in any case or "1" is true; anything else false.
    static bool Get(std::string_view key, bool defaultValue);
    // Missing, "" or not a 32-bit decimal gives the default.
    static int32_t Get(std::string_view key, int32_t defaultValue);
    // None for an empty key; missing gives the default, "" for none.
    static Text Get(std::string_view key, const Text& defaultValue);
    static Text Get(std::string_view key, const char* defaultValue) {
        return Get(key, defaultValue ? Text(defaultValue) : Text());
    }

    // A none object is kept as a none entry.
    static void PutObj(std::string_view key, engine::reflect::Value value);
    static engine::reflect::Value GetObj(std::string_view key);

    // The live store.
    static TQSDK::TQParam& GetRawData();
    // A detached copy made from the store's JSON text.
    static std::shared_ptr<TQSDK::TQParam> GetAll();

    // None for an empty key; the param's value when not empty, else the global one.
    static Text GetFromParamOrGlobal(const TQSDK::TQParam* param, std::string_view key);
    // The param's first non-empty value among the keys, else the first non-empty global one, else "".
    static std::string GetFromParamOrGlobalGuess(const TQSDK::TQParam* param, const std::vector<std::string>& keys);

    // A key "target@@condKey=wanted" stores the value under target only while global data holds
    // exactly `wanted` (untrimmed) under condKey; anything else does nothing.
    static void PutToGlobalFromParamForSelectIfNotEmpty(std::string_view key, Text value);
    static void CheckAndPutToGlobalFromParamForSelectIfNotEmpty(const TQSDK::TQParam* param);

    // Empties the store; for tests.
    static void ResetForTests();

protected:
    TQGlobalData() = default;

private:
    static TQGlobalData& _instance();
    TQSDK::TQParam _globalInfo;
};
