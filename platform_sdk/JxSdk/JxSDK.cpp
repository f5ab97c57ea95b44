/*
 * Connects the game to one platform adapter and brings the adapter's results back through one
 * callback. Outgoing calls go through Sdk(), which has the adapter made on first use; results come
 * in through the static Platform* methods, which update the shared state and then call Deliver.
 * InitSDK or SetCompletionDelegate must install the callback first, because a result that finds
 * none is dropped. Init success is also remembered in hasInit, so it can be delivered again to
 * late listeners. Currency data is the exception: it is stored for GetValueFromCurrency and not
 * delivered.
 */
#include "platform_sdk/JxSdk/JxSDK.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Console.h"
#include "foundation/Comlib/Exceptions.h"
#include "platform_sdk/JxSdk/Adapter/JxAndroidAdapter.h"
#include "platform_sdk/JxSdk/Adapter/JxEngineAdapter.h"
#include "platform_sdk/JxSdk/JxSdkExceptions.h"

namespace Jx::SDK::Interface {

using engine::Console;
using Status = JxSDKCompletionStatus;
using Login = PlatformSDKLoginStatus;

// Set by a successful init result; a later failure does not clear it.
bool JxSDK::hasInit = false;
// Holds 0 while no payment is running; Pay sets it and PlatformPayCompletion clears it.
int64_t JxSDK::currentOrderId = 0;
std::shared_ptr<JxSDK> JxSDK::_instance;
std::optional<LoginResult> JxSDK::_loginResult;
// Empty until the first table arrives, which differs from an empty table: without a table every
// key reads as "", while an empty table makes every key throw.
std::optional<nlohmann::ordered_json> JxSDK::currencyDic;
JxToolHandle JxSDK::handle;
// These pointers hold the facade's own result methods; Instance hands them to the adapter base
// when it makes the adapter.
JxSDKAdapterBase::PlatformSDKCompletion JxSDK::InitCompletionFunc = &JxSDK::PlatformInitCompletion;
JxSDKAdapterBase::PlatformSDKCompletion JxSDK::PayCompletionFunc = &JxSDK::PlatformPayCompletion;
JxSDKAdapterBase::PlatformSDKCompletion JxSDK::ShareCompletionFunc = &JxSDK::PlatformShareCompletion;
JxSDKAdapterBase::PlatformSDKLoginCompletion JxSDK::LoginCompletionFunc = &JxSDK::PlatformLoginCompletion;
JxSDKAdapterBase::PlatformSDKCurrencyCallback JxSDK::CurrencyCallbackFunc = &JxSDK::PlatfromCurrencyCallback;
// Kept apart from _instance, so replacing the facade object leaves the adapter and its state in
// place.
std::unique_ptr<JxSDKAdapterBase> JxSDK::sdk;
JxSDKActivityCompletion JxSDK::sdkCompletionDelegate;
JXSDKADCompletion JxSDK::sdkAdCompletionDelegate;

namespace {

// As the platform parses a long: optional blanks around an optional sign and decimal digits.
int64_t ParseOrderId(const std::string& text) {
    // Works on a view, so trimming copies nothing and the original text stays whole for the error
    // message. " +42 " is cut to "+42", then to "42", and gives 42.
    std::string_view s(text);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // from_chars accepts a leading minus but not a plus, so the plus has to go first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end check refuses trailing characters: "12a" parses as 12 but stops before the 'a'. A
    // value outside 64 bits, such as 9223372036854775808, sets ec and raises the same exception.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        throw Qy::FormatException("Input string was not in a correct format: cpOrderid \"" + text + "\"");
    }
    return value;
}

}  // namespace

// The facade and the adapter are checked separately: after SetInstance(nullptr) a new facade is
// made but the existing adapter is kept. Both are stored before PreLoad runs, so a call to
// Instance from inside the preload returns at once. If PreLoad throws, the next call returns the
// stored facade and does not preload again.
std::shared_ptr<JxSDK> JxSDK::Instance() {
    if (_instance) return _instance;
    _instance = std::make_shared<JxSDK>();
    if (!sdk) {
        // Read only when an adapter is made, so changing the mode afterwards does not switch
        // adapters.
        const bool device = Qy::SystemConfig::SDKMode;
        if (device) {
            sdk = std::make_unique<JxAndroidAdapter>();
        } else {
            sdk = std::make_unique<JxEngineAdapter>();
        }
        // Installed before the preload: a Java side that is not ready yet must not leave the
        // adapter without its result handlers (InitSDK fetches the object again).
        JxSDKAdapterBase::SetSDKCompletionOnPay(PayCompletionFunc);
        JxSDKAdapterBase::SetSDKCompletionOnLogin(LoginCompletionFunc);
        JxSDKAdapterBase::SetSDKCompletionOnInit(InitCompletionFunc);
        JxSDKAdapterBase::SetSDKCompletionOnShare(ShareCompletionFunc);
        JxSDKAdapterBase::SetSDKCompletionOnCurrencyCallback(CurrencyCallbackFunc);
        if (device) {
            sdk->PreLoad();
            Console::Log("JxSDK init");
        }
    }
    return _instance;
}

// A null pointer makes the next Instance call build a new facade object.
void JxSDK::SetInstance(std::shared_ptr<JxSDK> instance) { _instance = std::move(instance); }

// Makes an empty record on the first read, so callers need no check. A native login success does
// not fill it; whoever handles the login text must store the result. The reference points into
// static storage and must not be used after ResetForTests.
LoginResult& JxSDK::GetLoginResult() {
    if (!_loginResult) _loginResult.emplace();
    return *_loginResult;
}

void JxSDK::SetLoginResult(LoginResult result) { _loginResult = std::move(result); }

JxSDKAdapterBase& JxSDK::Sdk() {
    if (!sdk) Instance();
    return *sdk;
}

// Without a callback the result is lost, apart from init success, which OnLogicReady can repeat.
// The message pointer is not kept after the call.
void JxSDK::Deliver(JxSDKCompletionStatus status, const char* message) {
    // A copy: the callback may install another one while it runs.
    const JxSDKActivityCompletion callback = sdkCompletionDelegate;
    if (callback) callback(status, message);
}

void JxSDK::InitSDK(JxSDKActivityCompletion callback) {
    Console::Log("JxSDK InitSDK ");
    SetCompletionDelegate(std::move(callback));
    // Once initialised, the new callback gets its success before InitSDK returns, and the adapter
    // is not started again.
    if (hasInit) {
        Deliver(Status::JX_SDK_INITSTATUS_INIT_SUCCESS, nullptr);
        return;
    }
    Console::Log("JxSDK InitSDK1 ");
    // The outcome comes back through PlatformInitCompletion. Until a success arrives, each further
    // InitSDK call starts the adapter again, which also allows a retry after a failure.
    Sdk().InitOriginalActionListener();
}

void JxSDK::SetCompletionDelegate(JxSDKActivityCompletion callback) {
    if (callback) sdkCompletionDelegate = std::move(callback);
}

void JxSDK::OnLogicReady() {
    Console::Log("JxSDK OnLogicReady");
    // Before init has succeeded this sends nothing, as PlatformInitCompletion will deliver the
    // success itself. A callback that already received it gets it a second time, so it must
    // tolerate the repeat.
    if (hasInit) Deliver(Status::JX_SDK_INITSTATUS_INIT_SUCCESS, nullptr);
}

void JxSDK::Login() {
    Console::Log("JxSDK Login");
    Sdk().Login();
}

void JxSDK::Logout() {
    Console::Log("JxSDK logout");
    Sdk().Logout();
}

void JxSDK::Pay(int32_t prodoutId, const std::string& sdkOrderId, const std::string& cpOrderid, double prodoutPrice,
                const std::string& prodoutName, const std::string& prodoutExtension, const std::string& sdkParam,
                const std::string& serverId, const std::string& roleId, const std::string& callbackUrl) {
    Console::Log("JxSDK Pay" + sdkOrderId);
    // Parsed before the adapter runs, so a result reported during the adapter's Pay already finds
    // the id. If parsing throws, the previous id stays. A second Pay before the first result
    // overwrites the id.
    currentOrderId = ParseOrderId(cpOrderid);
    // The adapter takes the order ids first and the extension before the name, unlike this
    // method's own parameters.
    Sdk().Pay(sdkOrderId, cpOrderid, prodoutId, prodoutPrice, prodoutExtension, prodoutName, sdkParam, GetCurrency(),
              serverId, roleId, callbackUrl);
}

void JxSDK::Submit(int32_t eventType, const char* eventName) {
    Console::Log("JxSDK Submit");
    // Passes eventName on unchanged, including null, together with no role and an empty detail
    // text.
    Sdk().Submit(eventType, eventName, nullptr, "");
}

void JxSDK::Submit(const RoleInfo* role, int32_t eventType, const std::string& eventName, const std::string& cpDetail) {
    Sdk().Submit(eventType, eventName.c_str(), role, cpDetail);
}

void JxSDK::HandleException(const std::string& exp) {
    Console::Log("handle exception");
    Sdk().UploadException(exp);
}

void JxSDK::ShowAccountCenter() {
    Console::Log("JxSDK ShowAccountCenter");
    Sdk().ShowAccountCenter();
}

void JxSDK::Share(const std::string& title, const std::vector<uint8_t>& imageData, const std::string& content,
                  const std::string& shareUrl) {
    Console::Log("JxSDK Share");
    Sdk().Share(title, imageData, content, shareUrl);
}

// The plain queries forward without a console line.
std::string JxSDK::GetPurchaseParams() { return Sdk().GetPurchaseParams(); }
bool JxSDK::IsSupportShowAccountCenter() { return Sdk().IsSupportShowAccountCenter(); }
bool JxSDK::IsCpDebug() { return Sdk().IsCpDebug(); }

void JxSDK::ShowAgreement(const std::string& key) {
    Console::Log("JxSDK ShowAgreement");
    Sdk().ShowAgreement(key);
}

void JxSDK::ShowWebActivities(const std::string& activityId, const std::string& roleId, const std::string& serverId,
                              const std::string& fromArea, bool isActivity) {
    Console::Log("JxSDK ShowWebActivities");
    Sdk().ShowWebActivities(activityId, roleId, serverId, fromArea, isActivity);
}

void JxSDK::LoadRewardVideo(const std::string& adId) {
    Console::Log("JxSDK LoadRewardVideo");
    Sdk().LoadRewardVideo(adId);
}

void JxSDK::ShowRewardVideo(const std::string& adId) {
    Console::Log("JxSDK ShowRewardVideo");
    Sdk().ShowRewardVideo(adId);
}

bool JxSDK::IsSupportAd() { return Sdk().IsSupportAd(); }
bool JxSDK::IsRewardVideoReady() { return Sdk().IsRewardVideoReady(); }

// Only the adapter is told; the adapter object, hasInit and the callback all stay as they are.
void JxSDK::Release() {
    Console::Log("JxSDK Release");
    Sdk().Release();
}

std::string JxSDK::GetValueFromCurrency(const std::string& key) const {
    if (!currencyDic) return "";
    const auto it = currencyDic->find(key);
    if (it == currencyDic->end())
        throw KeyNotFoundException("The given key '" + key + "' was not present in the currency table.");
    // Must come before the text check, which would otherwise throw for a JSON null.
    if (it->is_null()) return "";
    if (!it->is_string()) throw InvalidCastException("the currency value of '" + key + "' is not text");
    return it->get<std::string>();
}

void JxSDK::PlatformInitCompletion(bool success) {
    if (success) {
        Console::Log("原生 SDK初始化成功");
        // Set before the delivery, so a callback that calls InitSDK again gets the success at once
        // and does not restart the adapter.
        hasInit = true;
        Deliver(Status::JX_SDK_INITSTATUS_INIT_SUCCESS, nullptr);
    } else {
        Console::Log("原生 SDK初始化失败");
        Deliver(Status::JX_SDK_INITSTATUS_INIT_FAIL, nullptr);
    }
}

// Only a login success passes the message on; every other status goes out with null, whatever the
// caller supplied.
void JxSDK::PlatformLoginCompletion(PlatformSDKLoginStatus status, const char* message) {
    switch (status) {
        case Login::PLATFORMSDKLOGINSTATUS_LOGIN_SUCCESS:
            Console::Log("原生 SDK登录成功");
            Deliver(Status::JX_SDK_LOGINSTATUS_LOGIN_SUCCESS, message);
            break;
        case Login::PLATFORMSDKLOGINSTATUS_LOGIN_FAIL:
            Console::Log("原生 SDK登录失败");
            Deliver(Status::JX_SDK_LOGINSTATUS_LOGIN_FAIL, nullptr);
            break;
        case Login::PLATFORMSDKLOGINSTATUS_LOGOUT_SUCCESS:
            Console::Log("原生 SDK退出成功");
            Deliver(Status::JX_SDK_LOGINSTATUS_LOGOUT_SUCCESS, nullptr);
            break;
        case Login::PLATFORMSDKLOGINSTATUS_LOGOUT_FAIL:
            Console::Log("原生 SDK退出失败");
            Deliver(Status::JX_SDK_LOGINSTATUS_LOGOUT_FAIL, nullptr);
            break;
        case Login::PLATFORMSDKLOGINSTATUS_SHOW_EXIT:
            Console::Log("原生 SDK显示退出弹窗回调");
            Deliver(Status::JX_SDK_SHOW_EXIT, nullptr);
            break;
        case Login::PLATFORMSDKLOGINSTATUS_EXIT_FINISH:
            Console::Log("原生 SDK退出弹框完成");
            Deliver(Status::JX_SDK_EXIT_FINISH, nullptr);
            break;
        default:
            // Real-name and bind-phone results have no status of their own.
            break;
    }
}

void JxSDK::PlatformPayCompletion(bool success) {
    Console::Log(success ? "原生 SDK支付成功" : "原生 SDK支付失败");
    // Reset after the delivery, so the callback still reads the order it handles; also when it fails.
    struct ResetOrder {
        // A destructor also runs while an exception from the callback unwinds, so the id is
        // cleared on that path too.
        ~ResetOrder() { currentOrderId = 0; }
    } reset;
    Deliver(success ? Status::JX_SDK_PAYSTATUS_PAY_SUCCESS : Status::JX_SDK_PAYSTATUS_PAY_FAIL, nullptr);
}

void JxSDK::PlatformShareCompletion(bool success) {
    Console::Log(success ? "原生 SDK分享成功" : "原生 SDK分享失败");
    Deliver(success ? Status::JX_SDK_SHARESTATUS_SHARE_SUCCESS : Status::JX_SDK_SHARESTATUS_SHARE_FAIL, nullptr);
}

void JxSDK::PlatfromCurrencyCallback(const std::string& message) {
    // The text is parsed completely before the assignment, so a parse error leaves currencyDic and
    // the console untouched. The new table replaces the old one and is not merged with it.
    currencyDic = handle.DeserializeStringToDictionary(message);
    Console::Log("PlatfromCurrencyCallback " + message);
}

void JxSDK::PlatfromAdShow(const std::string& message) {
    Console::Log("PlatfromAdShow ");
    // The pointer is into message, so the callback must copy the text to keep it.
    Deliver(Status::JX_SDK_AD_SHOW, message.c_str());
}

void JxSDK::PlatfromAdClose(const std::string& message) {
    Console::Log("PlatfromAdClose ");
    Deliver(Status::JX_SDK_AD_CLOSE, message.c_str());
}

void JxSDK::PlatfromAdReward(const std::string& message) {
    Console::Log("PlatfromAdReward  ");
    Deliver(Status::JX_SDK_AD_REWARD, message.c_str());
}

// Dropping the adapter makes the next Instance read SDKMode again and install the handlers anew.
// The handler pointers and the JSON helper are left alone, since Instance reuses them as they are.
void JxSDK::ResetForTests() {
    _instance.reset();
    _loginResult.reset();
    currencyDic.reset();
    sdk.reset();
    sdkCompletionDelegate = nullptr;
    hasInit = false;
    currentOrderId = 0;
    JxSDKAdapterBase::SetSDKCompletionOnPay(nullptr);
    JxSDKAdapterBase::SetSDKCompletionOnLogin(nullptr);
    JxSDKAdapterBase::SetSDKCompletionOnInit(nullptr);
    JxSDKAdapterBase::SetSDKCompletionOnShare(nullptr);
    JxSDKAdapterBase::SetSDKCompletionOnCurrencyCallback(nullptr);
    JxSDKAdapterBase::SetSDKCompletionOnAd(nullptr);
}

}  // namespace Jx::SDK::Interface
