#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "publisher_sdk/TQSDK_Core/TQParam.h"

// A request's one answer: (1, "", body) on success, (-1, description, "") on failure.
using TQPCNetBack = std::function<void(int32_t code, const std::string& msg, const std::string& text)>;
// A download's progress: percent 0..100, bytes so far, and a total that is always 0.
using TQPCNetProgress = std::function<void(int32_t progress, int64_t curSize, int64_t totalSize)>;
// Before each retry: the attempt that failed (from 1), the attempts in all, its HTTP status (0 without
// an answer) and the transport's error or "".
using TQPCNetRetry = std::function<void(int32_t curRetryTimes, int32_t totalRetryTimes, int64_t errResponseCode,
                                        const std::string& errMsg)>;
// Waits in whole seconds after each failed attempt, one entry an attempt; none: the default table.
using TQPCNetDelays = std::optional<std::vector<int32_t>>;

// The desktop client's transport. The param is the caller's: reserved keys are taken out of it.
class IPCNet {
public:
    virtual ~IPCNet() = default;
    virtual void Get(const std::string& url, std::shared_ptr<TQSDK::TQParam> param, TQPCNetBack back,
                     TQPCNetDelays retryDelayMs) = 0;
    virtual void Post(const std::string& url, std::shared_ptr<TQSDK::TQParam> param, TQPCNetBack back,
                      TQPCNetDelays retryDelayMs) = 0;
};
