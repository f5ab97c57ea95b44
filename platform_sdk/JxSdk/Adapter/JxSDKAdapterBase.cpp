/*
 * Keeps the result handlers that all adapters share and guards the one-time initialisation. The
 * owner stores handlers with the SetSDKCompletion... methods and then calls
 * InitOriginalActionListener, which runs the adapter's InitSDK; adapters send results back through
 * the Call... helpers. Handlers belong in place before initialisation, since a result that finds
 * none is dropped.
 */
#include "platform_sdk/JxSdk/Adapter/JxSDKAdapterBase.h"

#include <utility>

#include "engine/core/Console.h"

namespace Jx::SDK::Interface {

// The handlers outlive any single adapter and are not cleared with it, so whatever they capture
// must stay valid until they are replaced.
JxSDKAdapterBase::PlatformSDKCompletion JxSDKAdapterBase::initCompletionHandler;
JxSDKAdapterBase::PlatformSDKCompletion JxSDKAdapterBase::payCompletionHandler;
JxSDKAdapterBase::PlatformSDKCompletion JxSDKAdapterBase::shareCompletionHandler;
JxSDKAdapterBase::PlatformSDKLoginCompletion JxSDKAdapterBase::loginCompletionHandler;
// This handler and adHandler have no Call... helper, so code that calls them must check for an
// empty function itself.
JxSDKAdapterBase::PlatformSDKCurrencyCallback JxSDKAdapterBase::currencyCallbackHandler;
JxSDKAdapterBase::PlatformSDKAd JxSDKAdapterBase::adHandler;

// An adapter that does not override this ignores the payment and reports no result; the empty
// bodies below behave likewise.
void JxSDKAdapterBase::Pay(const std::string&, const std::string&, int32_t, double, const std::string&,
                           const std::string&, const std::string&, const std::string&, const std::string&,
                           const std::string&, const std::string&) {}

void JxSDKAdapterBase::Submit(int32_t, const char*, const RoleInfo*, const std::string&) {}

void JxSDKAdapterBase::UploadException(const std::string&) {}

void JxSDKAdapterBase::Share(const std::string&, const std::vector<uint8_t>&, const std::string&, const std::string&) {}

void JxSDKAdapterBase::ShowAgreement(const std::string&) {}

void JxSDKAdapterBase::ShowWebActivities(const std::string&, const std::string&, const std::string&, const std::string&,
                                         bool) {}

void JxSDKAdapterBase::LoadRewardVideo(const std::string&) {}

void JxSDKAdapterBase::ShowRewardVideo(const std::string&) {}

void JxSDKAdapterBase::InitOriginalActionListener() {
    // hasInit means that initialisation was requested, not that it succeeded: CallInit(false)
    // leaves it set, and a later call returns here.
    if (hasInit) {
        engine::Console::Log("JxSDK hasInited");
        return;
    }
    engine::Console::Log("JxSDK InitSDK2 ");
    // Set before the call: an adapter that answers at once must not be asked a second time. A call
    // that fails asked nothing, so a later InitSDK may ask again.
    hasInit = true;
    // If Android's InitSDK throws NullJavaObjectError, for example, the flag is cleared and the
    // same exception goes on to the caller.
    try {
        InitSDK();
    } catch (...) {
        hasInit = false;
        throw;
    }
    engine::Console::Log("JxSDK InitSDK4 ");
}

// Replaces the earlier handler for all adapters; an empty function turns the reports off.
void JxSDKAdapterBase::SetSDKCompletionOnInit(PlatformSDKCompletion handler) {
    initCompletionHandler = std::move(handler);
}
void JxSDKAdapterBase::SetSDKCompletionOnPay(PlatformSDKCompletion handler) {
    payCompletionHandler = std::move(handler);
}
void JxSDKAdapterBase::SetSDKCompletionOnShare(PlatformSDKCompletion handler) {
    shareCompletionHandler = std::move(handler);
}
void JxSDKAdapterBase::SetSDKCompletionOnLogin(PlatformSDKLoginCompletion handler) {
    loginCompletionHandler = std::move(handler);
}
void JxSDKAdapterBase::SetSDKCompletionOnCurrencyCallback(PlatformSDKCurrencyCallback handler) {
    currencyCallbackHandler = std::move(handler);
}
void JxSDKAdapterBase::SetSDKCompletionOnAd(PlatformSDKAd handler) { adHandler = std::move(handler); }

void JxSDKAdapterBase::CallInit(bool success) {
    // Runs the stored function itself, not a copy, so a handler must not replace its own slot
    // while it is running.
    if (initCompletionHandler) initCompletionHandler(success);
}
void JxSDKAdapterBase::CallPay(bool success) {
    if (payCompletionHandler) payCompletionHandler(success);
}
void JxSDKAdapterBase::CallShare(bool success) {
    if (shareCompletionHandler) shareCompletionHandler(success);
}
void JxSDKAdapterBase::CallLogin(PlatformSDKLoginStatus status, const char* message) {
    // The message is passed on unchanged, and null is normal for results without data, such as a
    // logout.
    if (loginCompletionHandler) loginCompletionHandler(status, message);
}

}  // namespace Jx::SDK::Interface
