#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "publisher_sdk/TQSDKPC_Core/IPCNet.h"

// The default transport: each call is a new TQPCNet running on the host object. A call the host
// cannot run (it is being destroyed) is logged and answered with -1 at once, so it never hangs.
class TQSampleNet : public IPCNet {
public:
    void Get(const std::string& url, std::shared_ptr<TQSDK::TQParam> param, TQPCNetBack back,
             TQPCNetDelays retryDelayMs) override;
    void Post(const std::string& url, std::shared_ptr<TQSDK::TQParam> param, TQPCNetBack back,
              TQPCNetDelays retryDelayMs) override;

private:
    static void Start(int32_t type, const std::string& url, std::shared_ptr<TQSDK::TQParam> param, TQPCNetBack back,
                      TQPCNetDelays retryDelayMs);
};
