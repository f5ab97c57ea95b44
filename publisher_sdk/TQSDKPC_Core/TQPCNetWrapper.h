#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "publisher_sdk/TQSDKPC_Core/IPCNet.h"

// The one front of the desktop client's network traffic, over a replaceable transport (a
// TQSampleNet until replaced). Main thread only.
class TQPCNetWrapper {
public:
    // Callers pass a real transport; a call through none throws std::logic_error.
    static void SetNetImpl(std::shared_ptr<IPCNet> impl);
    static void Get(const std::string& url, std::shared_ptr<TQSDK::TQParam> param, TQPCNetBack back,
                    TQPCNetDelays retryDelayMs = std::nullopt);
    static void Post(const std::string& url, std::shared_ptr<TQSDK::TQParam> param, TQPCNetBack back,
                     TQPCNetDelays retryDelayMs = std::nullopt);
    // Calls back after `seconds` on the scaled game clock (held while the game is paused), on the
    // host object.
    static void RunDelay(int32_t seconds, std::function<void()> back);

private:
    static IPCNet& NetImpl();
    static std::shared_ptr<IPCNet> _netImpl;
};
