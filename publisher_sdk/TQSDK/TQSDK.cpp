/*
 * Forwards calls to the base's invoker and routes native answers back: the engine message reaches
 * OnCallbackTQ, which passes the text to onCallbackDefault.
 */
#include "publisher_sdk/TQSDK/TQSDK.h"

#include <utility>

namespace TQSDK {

bool TQSDK::hasInit = false;
engine::Ref<TQSDK::TQCallbackHolder> TQSDK::TQCallbackHolder::Instance;

std::optional<std::string> TQSDK::invoke(std::optional<std::string_view> apiName, std::shared_ptr<TQParam> param,
                                         TQBack callback) {
    // Android answers reach the receiver object, which must exist before the first answer.
    if (!hasInit) {
        // The client type must already be in the global registry, because Init needs its name for
        // the object.
        TQCallbackHolder::Init<TQSDKClient>();
        hasInit = true;
    }
    return TQSDKApi<TQSDKClient>::invoke(apiName, std::move(param), std::move(callback));
}

void TQSDK::TQCallbackHolder::OnCallbackTQ(const std::string& str) { TQSDKApi<TQSDKClient>::onCallbackDefault(str); }

void TQSDK::ResetForTests() {
    TQSDKApi<TQSDKClient>::ResetForTests();
    // With Instance still set, Init would return early and the new client would get no answer
    // target.
    TQCallbackHolder::Instance = nullptr;
    hasInit = false;
}

}  // namespace TQSDK
