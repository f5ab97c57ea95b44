#include "publisher_sdk/TQSDKPC_Core/TQSampleNet.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>
#include <utility>

#include "publisher_sdk/TQSDKPC_Core/TQPCGlobalBehaviour.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCNet.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"

namespace {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

}  // namespace

void TQSampleNet::Get(const std::string& url, std::shared_ptr<TQSDK::TQParam> param, TQPCNetBack back,
                      TQPCNetDelays retryDelayMs) {
    Start(TQPCNet::TYPE_GET, url, std::move(param), std::move(back), std::move(retryDelayMs));
}

void TQSampleNet::Post(const std::string& url, std::shared_ptr<TQSDK::TQParam> param, TQPCNetBack back,
                       TQPCNetDelays retryDelayMs) {
    Start(TQPCNet::TYPE_POST, url, std::move(param), std::move(back), std::move(retryDelayMs));
}

void TQSampleNet::Start(int32_t type, const std::string& url, std::shared_ptr<TQSDK::TQParam> param, TQPCNetBack back,
                        TQPCNetDelays retryDelayMs) {
    auto net = std::make_shared<TQPCNet>();
    if (retryDelayMs) net->retryDelay = std::move(retryDelayMs);
    std::string errorType, message;
    try {
        TQPCGlobalBehaviour& host = *TQPCGlobalBehaviour::Instance();
        const engine::RoutineHandle handle = type == TQPCNet::TYPE_POST ? net->Post(host, url, std::move(param), back)
                                                                        : net->Get(host, url, std::move(param), back);
        if (handle.Started()) return;
        errorType = TQPCStored::Get(TQPCText::NetStartRefusedType);
        message = TQPCStored::Get(TQPCText::NetStartRefused);
    } catch (const std::exception& e) {
        errorType = TypeName(typeid(e));
        message = e.what();
    }
    const std::string text = errorType + ": " + message;
    TQPCLog::LogAlways(TQPCStored::Get(TQPCText::NetStartFailed) + text);
    if (back) back(-1, text, "");
}
