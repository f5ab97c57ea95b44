#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "publisher_sdk/TQSDKPC_Core/TQGlobalData.h"

// Global data's configuration-override lookup: an entry under func + "#" + key either forces its
// value ("[REPLACE]v", the brackets also full-width) or stands in when the caller gives none.
class TQCfgGlobalData : public TQGlobalData {
public:
    using TQGlobalData::GetFromParamOrGlobal;

    static Text GetFromValueOrGlobal(const Text& value, std::string_view key, std::string_view func,
                                     const Text& defaultValue);
    static Text GetFromValueOrCfgGlobal(const Text& value, std::string_view key, std::string_view func,
                                        const Text& defaultValue) {
        return GetFromValueOrGlobal(value, key, func, defaultValue);
    }
    static Text GetFromParamOrGlobal(const TQSDK::TQParam* param, std::string_view key, std::string_view func,
                                     const Text& defaultValue);
    static Text GetFromParamOrCfgGlobal(const TQSDK::TQParam* param, std::string_view key, std::string_view func,
                                        const Text& defaultValue) {
        return GetFromParamOrGlobal(param, key, func, defaultValue);
    }
};
