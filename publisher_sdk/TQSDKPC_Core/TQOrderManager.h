#pragma once

#include <memory>
#include <string>

#include "publisher_sdk/TQSDKPC_Core/TQAbsSingleton.h"
#include "publisher_sdk/TQSDK_Core/TQBack.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

// Asks the SDK host for an order before a purchase. Main thread only.
class TQOrderManager : public TQAbsSingleton<TQOrderManager> {
public:
    using Param = std::shared_ptr<TQSDK::TQParam>;

    // The server time first (which never fails), then the order.
    void GetOrderId(Param param, TQSDK::TQBack back);
    // Answers 1 with the order id and its wrapped callback info, or -1 with an empty data object.
    void RequestOrder(const Param& param, TQSDK::TQBack back);
    std::shared_ptr<TQSDK::TQParam> BuildBaseOrderParam() const;
    // The server's UTC date and time, a number 1000..9998 from the client's one generator (ids of the
    // same millisecond differ), and the suffix.
    std::string MakeOrderId() const;
    std::string MakeCallbackInfoJson(const std::string& orderId, const std::string& uid, const std::string& serverId,
                                     const std::string& callbackInfo) const;
};
