#include "publisher_sdk/TQSDKPC_Core/TQPCNetWrapper.h"

#include <stdexcept>
#include <utility>

#include "publisher_sdk/TQSDKPC_Core/TQPCGlobalBehaviour.h"
#include "publisher_sdk/TQSDKPC_Core/TQSampleNet.h"

std::shared_ptr<IPCNet> TQPCNetWrapper::_netImpl = std::make_shared<TQSampleNet>();

void TQPCNetWrapper::SetNetImpl(std::shared_ptr<IPCNet> impl) { _netImpl = std::move(impl); }

IPCNet& TQPCNetWrapper::NetImpl() {
    if (!_netImpl) throw std::logic_error("no network transport is set");
    return *_netImpl;
}

void TQPCNetWrapper::Get(const std::string& url, std::shared_ptr<TQSDK::TQParam> param, TQPCNetBack back,
                         TQPCNetDelays retryDelayMs) {
    NetImpl().Get(url, std::move(param), std::move(back), std::move(retryDelayMs));
}

void TQPCNetWrapper::Post(const std::string& url, std::shared_ptr<TQSDK::TQParam> param, TQPCNetBack back,
                          TQPCNetDelays retryDelayMs) {
    NetImpl().Post(url, std::move(param), std::move(back), std::move(retryDelayMs));
}

void TQPCNetWrapper::RunDelay(int32_t seconds, std::function<void()> back) {
    TQPCGlobalBehaviour::Instance()->RunDelay(static_cast<float>(seconds), std::move(back));
}
