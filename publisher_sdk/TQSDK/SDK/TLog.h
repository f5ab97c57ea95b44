#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "publisher_sdk/TQSDK_Core/TQBack.h"

namespace TQSDK {

// The native SDK's event log ("tlog"). Every send waits for an answer, so each one holds a callback
// entry until the native side answers it.
class TLog {
public:
    static void SendLog(int32_t code);
    // `back` (may be null) gets the answer.
    static void SendLog(int32_t code, const std::optional<std::string>& value, TQBack back);
    // "tlogSetDebug" {"debug": "True" or "False"}; the answer is not used.
    static void SetDebug(bool isDebug);
};

}  // namespace TQSDK
