/*
 * Describes the SDK's types to the engine's reflection registry, so scripts can reach the facade
 * by name and the engine can route native messages to the listener. RegisterJxSdkScriptTypes is
 * the one entry; it runs a helper for each group of types: enums, data records, the facade with
 * its script trap, and the listener. The quoted names are the contract with callers outside C++,
 * so renaming a C++ member must not change its string. Members that are not listed here are not
 * registered by this code.
 */
#include "platform_sdk/JxSdk/JxSdkScriptTypes.h"

#include <memory>

#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptJson.h"
#include "platform_sdk/JxSdk/JxOriginalActionListener.h"
#include "platform_sdk/JxSdk/JxSDK.h"
#include "platform_sdk/JxSdk/JxSDKLuaTrap.h"

namespace Jx::SDK::Interface {

namespace {

using engine::reflect::Overload;
using engine::reflect::Registry;

// The names are written out by hand, so a new enumerator in either enum must be added here as
// well.
void RegisterEnums(Registry& registry) {
    using S = JxSDKCompletionStatus;
    // Scripts compare the status passed to their callback with these names. The list mirrors the
    // whole C++ enum, including JX_SDK_CURRENTCY, which the facade does not deliver. The spelling
    // is part of the script-side name.
    registry.Enum<S>("Jx.SDK.Interface.JxSDKCompletionStatus")
        .Value("JX_SDK_INITSTATUS_INIT_SUCCESS", S::JX_SDK_INITSTATUS_INIT_SUCCESS)
        .Value("JX_SDK_INITSTATUS_INIT_FAIL", S::JX_SDK_INITSTATUS_INIT_FAIL)
        .Value("JX_SDK_LOGINSTATUS_LOGIN_SUCCESS", S::JX_SDK_LOGINSTATUS_LOGIN_SUCCESS)
        .Value("JX_SDK_LOGINSTATUS_LOGIN_FAIL", S::JX_SDK_LOGINSTATUS_LOGIN_FAIL)
        .Value("JX_SDK_LOGINSTATUS_LOGOUT_SUCCESS", S::JX_SDK_LOGINSTATUS_LOGOUT_SUCCESS)
        .Value("JX_SDK_LOGINSTATUS_LOGOUT_FAIL", S::JX_SDK_LOGINSTATUS_LOGOUT_FAIL)
        .Value("JX_SDK_LOGINSTATUS_REALNAMEAUTH_SUCCESS", S::JX_SDK_LOGINSTATUS_REALNAMEAUTH_SUCCESS)
        .Value("JX_SDK_LOGINSTATUS_BINDPHONE_SUCCESS", S::JX_SDK_LOGINSTATUS_BINDPHONE_SUCCESS)
        .Value("JX_SDK_PAYSTATUS_PAY_SUCCESS", S::JX_SDK_PAYSTATUS_PAY_SUCCESS)
        .Value("JX_SDK_PAYSTATUS_PAY_FAIL", S::JX_SDK_PAYSTATUS_PAY_FAIL)
        .Value("JX_SDK_SHARESTATUS_SHARE_SUCCESS", S::JX_SDK_SHARESTATUS_SHARE_SUCCESS)
        .Value("JX_SDK_SHARESTATUS_SHARE_FAIL", S::JX_SDK_SHARESTATUS_SHARE_FAIL)
        .Value("JX_SDK_EXIT_FINISH", S::JX_SDK_EXIT_FINISH)
        .Value("JX_SDK_SHOW_EXIT", S::JX_SDK_SHOW_EXIT)
        .Value("JX_SDK_CURRENTCY", S::JX_SDK_CURRENTCY)
        .Value("JX_SDK_AD_SHOW", S::JX_SDK_AD_SHOW)
        .Value("JX_SDK_AD_CLOSE", S::JX_SDK_AD_CLOSE)
        .Value("JX_SDK_AD_REWARD", S::JX_SDK_AD_REWARD);

    using L = PlatformSDKLoginStatus;
    // Needed by scripts that call the registered PlatformLoginCompletion, whose first argument is
    // this enum. Its real-name and bind-phone values can be passed but lead to no callback.
    registry.Enum<L>("Jx.SDK.Interface.PlatformSDKLoginStatus")
        .Value("PLATFORMSDKLOGINSTATUS_LOGIN_SUCCESS", L::PLATFORMSDKLOGINSTATUS_LOGIN_SUCCESS)
        .Value("PLATFORMSDKLOGINSTATUS_LOGIN_FAIL", L::PLATFORMSDKLOGINSTATUS_LOGIN_FAIL)
        .Value("PLATFORMSDKLOGINSTATUS_LOGOUT_SUCCESS", L::PLATFORMSDKLOGINSTATUS_LOGOUT_SUCCESS)
        .Value("PLATFORMSDKLOGINSTATUS_LOGOUT_FAIL", L::PLATFORMSDKLOGINSTATUS_LOGOUT_FAIL)
        .Value("PLATFORMSDKLOGINSTATUS_REALNAMEAUTH_SUCCESS", L::PLATFORMSDKLOGINSTATUS_REALNAMEAUTH_SUCCESS)
        .Value("PLATFORMSDKLOGINSTATUS_BINDPHONE_SUCCESS", L::PLATFORMSDKLOGINSTATUS_BINDPHONE_SUCCESS)
        .Value("PLATFORMSDKLOGINSTATUS_SHOW_EXIT", L::PLATFORMSDKLOGINSTATUS_SHOW_EXIT)
        .Value("PLATFORMSDKLOGINSTATUS_EXIT_FINISH", L::PLATFORMSDKLOGINSTATUS_EXIT_FINISH);
}

// Both records get a parameterless constructor, so a script can make an empty one and fill its
// fields by name.
void RegisterRecords(Registry& registry) {
    // This is the role type that the longer Submit overload takes by pointer. A field added to
    // RoleInfo reaches scripts by name only after it is listed here.
    registry.Class<RoleInfo>("Jx.SDK.Interface.RoleInfo")
        .Constructor<>()
        .Field("serverId", &RoleInfo::serverId)
        .Field("serverName", &RoleInfo::serverName)
        .Field("zoneId", &RoleInfo::zoneId)
        .Field("zoneName", &RoleInfo::zoneName)
        .Field("roleId", &RoleInfo::roleId)
        .Field("roleName", &RoleInfo::roleName)
        .Field("roleLevel", &RoleInfo::roleLevel)
        .Field("roleCreateTime", &RoleInfo::roleCreateTime)
        .Field("remainingSum", &RoleInfo::remainingSum)
        .Field("professionId", &RoleInfo::professionId)
        .Field("professionName", &RoleInfo::professionName)
        .Field("gender", &RoleInfo::gender)
        .Field("power", &RoleInfo::power)
        .Field("vip", &RoleInfo::vip)
        .Field("partyId", &RoleInfo::partyId)
        .Field("partyName", &RoleInfo::partyName)
        .Field("friendCount", &RoleInfo::friendCount)
        .Field("ext", &RoleInfo::ext)
        .Method("ToDict", &RoleInfo::ToDict);

    // Scripts get this record as a copy from GetLoginResult. Setting token on that copy alone
    // leaves the facade's record as it was; the script must assign the whole record back to
    // GetLoginResult.
    registry.Class<LoginResult>("Jx.SDK.Interface.LoginResult")
        .Constructor<>()
        .Field("userId", &LoginResult::userId)
        .Field("token", &LoginResult::token)
        .Field("sdkParam", &LoginResult::sdkParam)
        .Field("channelId", &LoginResult::channelId)
        .Field("gameId", &LoginResult::gameId)
        .Field("childGameId", &LoginResult::childGameId)
        .Field("identityStatus", &LoginResult::identityStatus)
        .Field("bindPhone", &LoginResult::bindPhone);
}

// Reading "Instance" from a script calls JxSDK::Instance(), so the first read may also make the
// adapter and preload it. Submit needs Overload because a bare &JxSDK::Submit names two methods,
// and the listed argument types pick one. The static Platform* methods are registered too, so a
// script calling one triggers the same state changes and callback as a native result:
// PlatformPayCompletion(true), for example, delivers pay success and sets currentOrderId to 0.
// Adapter and ResetForTests are not registered. The "Platfrom" spelling matches the C++ names and
// is what scripts must use.
void RegisterFacade(Registry& registry) {
    // Instance and GetLoginResult read as copies, as record properties do. The facade keeps all
    // its state static, so a copy of it is the facade; a login result is changed by writing the
    // whole record back.
    registry.Class<JxSDK>("Jx.SDK.Interface.JxSDK")
        .StaticProperty(
            "Instance", [] { return *JxSDK::Instance(); },
            [](JxSDK facade) { JxSDK::SetInstance(std::make_shared<JxSDK>(facade)); })
        .StaticProperty(
            "GetLoginResult", [] { return JxSDK::GetLoginResult(); },
            [](LoginResult result) { JxSDK::SetLoginResult(std::move(result)); })
        .StaticField("hasInit", &JxSDK::hasInit)
        .StaticField("currentOrderId", &JxSDK::currentOrderId)
        .Method("InitSDK", &JxSDK::InitSDK)
        .Method("SetCompletionDelegate", &JxSDK::SetCompletionDelegate)
        .Method("OnLogicReady", &JxSDK::OnLogicReady)
        .Method("Login", &JxSDK::Login)
        .Method("Logout", &JxSDK::Logout)
        .Method("Pay", &JxSDK::Pay)
        .Method("Submit", Overload<int32_t, const char*>(&JxSDK::Submit))
        .Method("Submit", Overload<const RoleInfo*, int32_t, const std::string&, const std::string&>(&JxSDK::Submit))
        .Method("HandleException", &JxSDK::HandleException)
        .Method("ShowAccountCenter", &JxSDK::ShowAccountCenter)
        .Method("Share", &JxSDK::Share)
        .Method("GetPurchaseParams", &JxSDK::GetPurchaseParams)
        .Method("IsSupportShowAccountCenter", &JxSDK::IsSupportShowAccountCenter)
        .Method("IsCpDebug", &JxSDK::IsCpDebug)
        .Method("ShowAgreement", &JxSDK::ShowAgreement)
        .Method("ShowWebActivities", &JxSDK::ShowWebActivities)
        .Method("LoadRewardVideo", &JxSDK::LoadRewardVideo)
        .Method("ShowRewardVideo", &JxSDK::ShowRewardVideo)
        .Method("IsSupportAd", &JxSDK::IsSupportAd)
        .Method("IsRewardVideoReady", &JxSDK::IsRewardVideoReady)
        .Method("getCurrentOrderId", &JxSDK::getCurrentOrderId)
        .Method("Release", &JxSDK::Release)
        .Method("GetCurrency", &JxSDK::GetCurrency)
        .Method("GetValueFromCurrency", &JxSDK::GetValueFromCurrency)
        .StaticMethod("PlatformInitCompletion", &JxSDK::PlatformInitCompletion)
        .StaticMethod("PlatformLoginCompletion", &JxSDK::PlatformLoginCompletion)
        .StaticMethod("PlatformPayCompletion", &JxSDK::PlatformPayCompletion)
        .StaticMethod("PlatformShareCompletion", &JxSDK::PlatformShareCompletion)
        .StaticMethod("PlatfromCurrencyCallback", &JxSDK::PlatfromCurrencyCallback)
        .StaticMethod("PlatfromAdShow", &JxSDK::PlatfromAdShow)
        .StaticMethod("PlatfromAdClose", &JxSDK::PlatfromAdClose)
        .StaticMethod("PlatfromAdReward", &JxSDK::PlatfromAdReward);

    // Both entries are static, so scripts need no object to call them.
    registry.Class<JxSDKLuaTrap>("Jx.SDK.Interface.JxSDKLuaTrap")
        .StaticMethod("LuaReady", &JxSDKLuaTrap::LuaReady)
        .StaticMethod("SdkLogin", &JxSDKLuaTrap::SdkLogin);
}

// These entries are registered as messages and not as methods, because the engine calls them by
// name when the native SDK sends to the scene object.
void RegisterListener(Registry& registry) {
    using A = JxOriginalActionListener;
    // The second template argument names engine::Component as the base class. ScriptVisible(false)
    // marks the type as one not meant for scripts, which get results through the facade's
    // callback. A handler added to the class also needs a Message line here, with the exact name
    // the native side sends. Instance and loginResultForUserInfo are plain C++ helpers and are not
    // listed.
    registry.Class<A, engine::Component>("Jx.SDK.Interface.JxOriginalActionListener")
        .ScriptVisible(false)
        .Message("OnInitSuccess", &A::OnInitSuccess)
        .Message("OnInitFail", &A::OnInitFail)
        .Message("OnLoginSuccess", &A::OnLoginSuccess)
        .Message("OnLoginFail", &A::OnLoginFail)
        .Message("OnLogout", &A::OnLogout)
        .Message("OnPaySuccess", &A::OnPaySuccess)
        .Message("OnPayFail", &A::OnPayFail)
        .Message("OnShareSuccess", &A::OnShareSuccess)
        .Message("OnShareCancel", &A::OnShareCancel)
        .Message("OnShowExit", &A::OnShowExit)
        .Message("OnExitFinish", &A::OnExitFinish)
        .Message("OnExitCancel", &A::OnExitCancel)
        .Message("OnRealNameFinish", &A::OnRealNameFinish)
        .Message("OnBindPhoneSuccess", &A::OnBindPhoneSuccess)
        .Message("OnCurrencyCallBack", &A::OnCurrencyCallBack)
        .Message("OnAdShow", &A::OnAdShow)
        .Message("OnAdClose", &A::OnAdClose)
        .Message("OnAdReward", &A::OnAdReward);
}

}  // namespace

// The caller supplies the registry, and everything is added to that one object; nothing is kept
// here.
void RegisterJxSdkScriptTypes(Registry& registry) {
    // The engine's own types go in first, ahead of the types here that build on the engine, such
    // as the listener with its Component base. Enums and records then precede the facade, whose
    // methods use them as arguments and results.
    engine::reflect::RegisterEngineCoreTypes(registry);
    RegisterEnums(registry);
    RegisterRecords(registry);
    RegisterFacade(registry);
    RegisterListener(registry);
}

}  // namespace Jx::SDK::Interface
