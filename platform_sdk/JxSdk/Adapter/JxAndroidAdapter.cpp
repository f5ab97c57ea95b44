/*
 * Forwards SDK operations to one Java object, finding each Java method by its name. PreLoad or
 * InitSDK looks up the plugin class and reads the object from its static field; both results are
 * static, so every instance of the adapter works on the same object. The other operations fetch it
 * through Activity(), which throws while it is null, except Submit, which tests it itself.
 * RoleMap, CrashMap and PriceToInt first turn C++ values into the form the Java calls take.
 */
#include "platform_sdk/JxSdk/Adapter/JxAndroidAdapter.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Console.h"

namespace Jx::SDK::Interface {

using engine::Console;

// Optional so that the class is constructed in PreLoad or InitSDK and not during static
// initialisation; an empty value also tells InitSDK that the lookup is still to be done.
std::optional<engine::AndroidJavaClass> JxAndroidAdapter::andPluginClass;
engine::AndroidJavaObject JxAndroidAdapter::javaObject;

namespace {

// The activity object; a call before it is known fails as a call on a null object does.
const engine::AndroidJavaObject& Activity() {
    if (!JxAndroidAdapter::javaObject) throw engine::NullJavaObjectError();
    return JxAndroidAdapter::javaObject;
}

}  // namespace

void JxAndroidAdapter::PreLoad() {
    Console::Log("preload android");
    // emplace replaces a class held from an earlier call, so a second PreLoad reads the object
    // afresh. If the construction throws, the optional is left empty and InitSDK tries again.
    andPluginClass.emplace(androidObjectPackageName);
    javaObject = andPluginClass->GetStatic<engine::AndroidJavaObject>(androidJavaObjectName);
}

void JxAndroidAdapter::InitSDK() {
    Console::Log("initSDK android");
    // Fills in just what PreLoad left undone. The two tests are separate because the class may
    // have been found while its static field still held null; then only the field is read again.
    if (!andPluginClass) {
        Console::Log("initSDK android2");
        andPluginClass.emplace(androidObjectPackageName);
    }
    if (!javaObject) {
        Console::Log("initSDK android3");
        javaObject = andPluginClass->GetStatic<engine::AndroidJavaObject>(androidJavaObjectName);
    }
    // The field read above may still have given null, so the object goes through Activity() here
    // too. The error then passes through InitOriginalActionListener, which allows another attempt.
    Activity().Call(initMethodName);
}

void JxAndroidAdapter::Login() {
    Console::Log("android Login");
    Activity().Call(loginMethodName);
}

void JxAndroidAdapter::Exit() {
    Console::Log("android Exit game");
    Activity().Call(exitMethodName);
}

int32_t JxAndroidAdapter::PriceToInt(double price) {
    // NaN fails every comparison, so without this line it would slip past both range tests and
    // reach the cast.
    if (std::isnan(price)) return 0;
    // Both limits are tested before the cast because converting a double outside the range of
    // int32_t is undefined behaviour. A price of 3e9 returns 2147483647 here.
    if (price >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (price <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    // Only in-range values arrive here, and the cast drops the fraction: 6.99 gives 6 and -0.5
    // gives 0.
    return static_cast<int32_t>(price);
}

void JxAndroidAdapter::Pay(const std::string& orderId, const std::string& cpOrderId, int32_t prodoutId,
                           double prodoutPrice, const std::string& prodoutExtension, const std::string& prodoutName,
                           const std::string& sdkParam, const std::string& currency, const std::string& serverId,
                           const std::string& roleId, const std::string& callbackUrl) {
    Console::Log("android Pay");
    // The arguments follow the order of the Java call, not of this method: product first, then the
    // order ids, with callbackUrl last. Product id 7 at price 6.0 goes out as the text "7" and the
    // integer 6.
    Activity().Call(payMethodName, std::to_string(prodoutId), PriceToInt(prodoutPrice), prodoutName, orderId, cpOrderId,
                    prodoutExtension, sdkParam, currency, serverId, roleId, callbackUrl);
}

JxStringMap JxAndroidAdapter::RoleMap(const RoleInfo* role, const std::string& cpDetail) {
    JxStringMap map;
    // Without a role there is no "ext" entry either, so cpDetail is not passed on.
    if (!role) return map;
    // Number fields go through std::to_string so that every value is text: a vip of 3 becomes "3".
    map = {
        {"roleId", role->roleId},
        {"roleName", role->roleName},
        {"roleLevel", role->roleLevel},
        {"zoneId", std::to_string(role->zoneId)},
        {"zoneName", role->zoneName},
        {"serverId", std::to_string(role->serverId)},
        {"serverName", role->serverName},
        {"roleCreateTime", std::to_string(role->roleCreateTime)},
        {"remainingSum", std::to_string(role->remainingSum)},
        {"professionId", role->professionId},
        {"professionName", role->professionName},
        {"gender", std::to_string(role->gender)},
        {"power", std::to_string(role->power)},
        {"vip", std::to_string(role->vip)},
        {"partyId", std::to_string(role->partyId)},
        {"partyName", role->partyName},
        {"friendCount", std::to_string(role->friendCount)},
        // The detail argument, not the role's own ext: the SDK reads the event's detail here.
        {"ext", cpDetail},
    };
    return map;
}

void JxAndroidAdapter::Submit(int32_t eventType, const char* eventName, const RoleInfo* role,
                              const std::string& cpDetail) {
    Console::Log("android Submit");
    const engine::AndroidJavaObject map = JxToolHandle::DictionaryToMap(RoleMap(role, cpDetail));
    // Tests javaObject directly instead of calling Activity(), so an event reported too early is
    // dropped and does not raise NullJavaObjectError in the game code that reported it.
    if (!javaObject) return;
    javaObject.Call(submitMethodName, eventType, eventName, map);
}

JxStringMap JxAndroidAdapter::CrashMap(const std::string& exp) {
    JxStringMap map;
    // Runs while a crash is being reported, so a failure to build the map, such as running out of
    // memory, is logged and not raised; the entries added so far are still returned.
    try {
        // The location keys are sent with empty values, as the adapter receives the crash as one
        // text and does not split it; the whole text goes into "content".
        map.emplace_back("error_class_name", "");
        map.emplace_back("error_line_number", "");
        map.emplace_back("error_method_name", "");
        map.emplace_back("exception_class_name", managedExceptionMarker);
        map.emplace_back("content", exp);
    } catch (const std::exception& e) {
        Console::Log(std::string("Exception：") + e.what());
    }
    return map;
}

void JxAndroidAdapter::UploadException(const std::string& exp) {
    Console::Log("android UploadException");
    // Activity() is evaluated before the arguments, so without the object this throws before any
    // map is built.
    Activity().Call(uploadExpMethodName, JxToolHandle::DictionaryToMap(CrashMap(exp)));
}

bool JxAndroidAdapter::isSupportLogout() {
    // The question comes before the log line because the line includes the answer; a call that
    // throws therefore logs nothing.
    const bool supported = Activity().Call<bool>(isSupportLogoutMethodName);
    Console::Log(std::string("android isSupportLogout:") + (supported ? "True" : "False"));
    return supported;
}

void JxAndroidAdapter::Logout() {
    Console::Log("android logout");
    Activity().Call(logoutMethodName);
}

// Replaces the base class's fixed true with the Java side's answer, asked anew on each call.
bool JxAndroidAdapter::IsSupportBindPhone() {
    Console::Log("android isSupportBindPhone");
    return Activity().Call<bool>(isSupportBindPhoneMethodName);
}

void JxAndroidAdapter::ShowBindPhone() {
    Console::Log("android showBindPhone");
    Activity().Call(showBindPhoneMethodName);
}

bool JxAndroidAdapter::IsSupportShowAccountCenter() {
    Console::Log("android IsSupportShowAccountCenter");
    return Activity().Call<bool>(isShowAccountCenterMethodName);
}

void JxAndroidAdapter::ShowAccountCenter() {
    Console::Log("android showAccountCenter");
    Activity().Call(showAccountCenterMethodName);
}

bool JxAndroidAdapter::IsSupportRealNameAuth() {
    Console::Log("android isSupportRealNameAuth");
    return Activity().Call<bool>(isSupportRealNameAuthMethodName);
}

void JxAndroidAdapter::ShowRealNameAuth() {
    Console::Log("android showRealNameAuth");
    Activity().Call(showRealNameAuthMethodName);
}

void JxAndroidAdapter::Share(const std::string& title, const std::vector<uint8_t>& imageData,
                             const std::string& content, const std::string& shareUrl) {
    Console::Log("android share");
    Activity().Call(shareMethodName, title, imageData, content, shareUrl);
}

std::string JxAndroidAdapter::GetPurchaseParams() { return Activity().Call<std::string>(getPurchaseParamsMethodName); }

// Only tells the Java side. javaObject, andPluginClass and hasInit stay as they are, so later
// operations still go to the same object and InitOriginalActionListener does not initialise again.
void JxAndroidAdapter::Release() {
    Console::Log("android Release");
    Activity().Call(releaseMethodName);
}

bool JxAndroidAdapter::IsCpDebug() {
    Console::Log("android IsCpDebug");
    return Activity().Call<bool>(isCpDebugMethodName);
}

void JxAndroidAdapter::ShowAgreement(const std::string& key) {
    Console::Log("android ShowAgreement");
    Activity().Call(showAgreementMethodName, key);
}

void JxAndroidAdapter::ShowWebActivities(const std::string& activityId, const std::string& roleId,
                                         const std::string& serverId, const std::string& fromArea, bool isActivity) {
    Console::Log("android ShowWebActivities");
    Activity().Call(showWebActivitiesName, activityId, roleId, serverId, fromArea, isActivity);
}

bool JxAndroidAdapter::IsSupportAd() { return Activity().Call<bool>(isSupportAdName); }

bool JxAndroidAdapter::IsRewardVideoReady() { return Activity().Call<bool>(isRewardVideoReadyName); }

// IsRewardVideoReady takes no ad id, so its answer is not tied to the adId loaded here.
void JxAndroidAdapter::LoadRewardVideo(const std::string& adId) {
    Console::Log("android LoadRewardVideo");
    Activity().Call(loadRewardVideoName, adId);
}

// Does not ask IsSupportAd or IsRewardVideoReady itself; a caller that depends on their answers
// must ask first.
void JxAndroidAdapter::ShowRewardVideo(const std::string& adId) {
    Console::Log("android ShowRewardVideo");
    Activity().Call(showRewardVideoName, adId);
}

}  // namespace Jx::SDK::Interface
