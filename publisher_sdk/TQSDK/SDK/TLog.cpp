/*
 * Sends log events and the debug switch through the facade's three-argument invoke, which makes
 * sure the answer receiver exists before the call goes out.
 */
#include "publisher_sdk/TQSDK/SDK/TLog.h"

#include <memory>
#include <utility>

#include "publisher_sdk/TQSDK/TQSDK.h"

namespace TQSDK {

// Sends the value as an empty text, not as null.
void TLog::SendLog(int32_t code) { SendLog(code, "", nullptr); }

void TLog::SendLog(int32_t code, const std::optional<std::string>& value, TQBack back) {
    auto param = std::make_shared<TQParam>();
    param->put("code", std::to_string(code));
    param->put("value", value);
    ::TQSDK::TQSDK::invoke("tlog", std::move(param),
                           [back = std::move(back)](int32_t answerCode, const std::optional<std::string>& msg,
                                                    const std::optional<std::string>& dataStr) {
                               // A wrapper is passed even when back is null, so the test has to
                               // happen here, when the answer arrives.
                               if (back) back(answerCode, msg, dataStr);
                           });
}

void TLog::SetDebug(bool isDebug) {
    // Built once on the first call, then copied into each invoke.
    static const TQBack ignoreAnswer = [](int32_t, const std::optional<std::string>&,
                                          const std::optional<std::string>&) {};
    auto param = std::make_shared<TQParam>();
    param->put("debug", isDebug ? "True" : "False");
    ::TQSDK::TQSDK::invoke("tlogSetDebug", std::move(param), ignoreAnswer);
}

}  // namespace TQSDK
