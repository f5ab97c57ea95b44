/*
 * Describes the platform, share and plugin records to the reflection registry, each with its
 * dotted name, its TQParam base and a table that ties a key to a member pointer. The strings given
 * to Field are the keys used in JSON and query texts, so renaming one changes what is exchanged
 * even if the C++ member keeps its name. A new member in a record's class needs a Field line here
 * as well.
 */
#include "publisher_sdk/TQSDK/SDK/TQSDKRecordTypes.h"

#include "engine/reflect/Registry.h"
#include "publisher_sdk/TQSDK/SDK/PlatformRecords.h"
#include "publisher_sdk/TQSDK/SDK/PluginRecords.h"
#include "publisher_sdk/TQSDK/SDK/ShareRecords.h"
#include "publisher_sdk/TQSDK_Core/TQSDKCoreTypes.h"

namespace TQSDK {

// The using directives below stay in force to the end of the function, so records with the same
// name in two of these namespaces would become ambiguous here.
void RegisterTQSDKRecordTypes(engine::reflect::Registry& registry) {
    RegisterTQSDKCoreTypes(registry);

    using namespace Platform;
    // The plain and raw variants, such as tqpid and tqpidraw, are separate keys with separate
    // members; neither is derived from the other here.
    registry.Class<PlatformInfo, TQParam>("TQSDK.Platform.PlatformInfo")
        .ScriptVisible(false)
        .Field("tqgid", &PlatformInfo::tqgid)
        .Field("tqpid", &PlatformInfo::tqpid)
        .Field("tqpidraw", &PlatformInfo::tqpidraw)
        .Field("tqptag", &PlatformInfo::tqptag)
        .Field("tqptagraw", &PlatformInfo::tqptagraw)
        .Field("channelTQ", &PlatformInfo::channelTQ)
        .Field("channelRK", &PlatformInfo::channelRK);
    // The Field lines follow the order of the class declaration. Moving one here changes the
    // output order even when the class is untouched.
    registry.Class<DeviceInfo, TQParam>("TQSDK.Platform.DeviceInfo")
        .ScriptVisible(false)
        .Field("deviceId", &DeviceInfo::deviceId)
        .Field("deviceName", &DeviceInfo::deviceName)
        .Field("deviceType", &DeviceInfo::deviceType)
        .Field("appVersion", &DeviceInfo::appVersion)
        .Field("sdkVersion", &DeviceInfo::sdkVersion)
        .Field("osVersion", &DeviceInfo::osVersion)
        .Field("networkName", &DeviceInfo::networkName)
        .Field("operatorName", &DeviceInfo::operatorName)
        .Field("packageName", &DeviceInfo::packageName);
    // IsAvail is computed from uid and is not registered, so it is not a key of the record.
    registry.Class<TQUser, TQParam>("TQSDK.Platform.TQUser")
        .ScriptVisible(false)
        .Field("uid", &TQUser::uid)
        .Field("name", &TQUser::name);
    // The only record here with a number and a nested record. For example,
    // {"code":1,"msg":"ok","content":{"uid":"42"}} gives code 1 and a TQUser with uid "42", for
    // which isOauthSucc() is true.
    registry.Class<OauthInfo, TQParam>("TQSDK.Platform.OauthInfo")
        .ScriptVisible(false)
        .Field("code", &OauthInfo::code)
        .Field("msg", &OauthInfo::msg)
        .Field("content", &OauthInfo::content);
    // FLog sends this record for logCreateRole and logEnterGame, so these names are the keys of
    // those reports.
    registry.Class<TQRole, TQParam>("TQSDK.Platform.TQRole")
        .ScriptVisible(false)
        .Field("roleId", &TQRole::roleId)
        .Field("roleName", &TQRole::roleName)
        .Field("roleLevel", &TQRole::roleLevel)
        .Field("serverId", &TQRole::serverId)
        .Field("serverName", &TQRole::serverName);
    // Carries the role as flat keys named as in TQRole, not as a nested record, and has no
    // serverName.
    registry.Class<ProductInfo, TQParam>("TQSDK.Platform.ProductInfo")
        .ScriptVisible(false)
        .Field("price", &ProductInfo::price)
        .Field("productId", &ProductInfo::productId)
        .Field("productName", &ProductInfo::productName)
        .Field("productDesc", &ProductInfo::productDesc)
        .Field("productCount", &ProductInfo::productCount)
        .Field("rate", &ProductInfo::rate)
        .Field("coinName", &ProductInfo::coinName)
        .Field("uid", &ProductInfo::uid)
        .Field("serverId", &ProductInfo::serverId)
        .Field("roleId", &ProductInfo::roleId)
        .Field("roleName", &ProductInfo::roleName)
        .Field("roleLevel", &ProductInfo::roleLevel)
        .Field("callbackInfo", &ProductInfo::callbackInfo);

    using namespace Share;
    // Unused members depend on the share type: after createLink, shareType is set, title, desc,
    // link and thumbPath hold the arguments, and the other six are null.
    registry.Class<ShareItem, TQParam>("TQSDK.Share.ShareItem")
        .ScriptVisible(false)
        .Field("shareType", &ShareItem::shareType)
        .Field("title", &ShareItem::title)
        .Field("desc", &ShareItem::desc)
        .Field("link", &ShareItem::link)
        .Field("imagePath", &ShareItem::imagePath)
        .Field("imageUrl", &ShareItem::imageUrl)
        .Field("thumbPath", &ShareItem::thumbPath)
        .Field("uid", &ShareItem::uid)
        .Field("roleId", &ShareItem::roleId)
        .Field("roleName", &ShareItem::roleName)
        .Field("serverId", &ShareItem::serverId);
    // Only title and desc are keys shared with ShareItem, which has link where this record has url
    // and fullurl.
    registry.Class<ShareData, TQParam>("TQSDK.Share.ShareData")
        .ScriptVisible(false)
        .Field("url", &ShareData::url)
        .Field("qrdata", &ShareData::qrdata)
        .Field("qrcode", &ShareData::qrcode)
        .Field("fullurl", &ShareData::fullurl)
        .Field("iconurl", &ShareData::iconurl)
        .Field("title", &ShareData::title)
        .Field("desc", &ShareData::desc);

    using namespace Plugin;
    // Name, address, latitude and longitude are also keys of TencentLocationData; nesting under
    // poiList keeps the two sets apart.
    registry.Class<TencentLocationPOI, TQParam>("TQSDK.Plugin.TencentLocationPOI")
        .ScriptVisible(false)
        .Field("name", &TencentLocationPOI::name)
        .Field("address", &TencentLocationPOI::address)
        .Field("catalog", &TencentLocationPOI::catalog)
        .Field("distance", &TencentLocationPOI::distance)
        .Field("latitude", &TencentLocationPOI::latitude)
        .Field("longitude", &TencentLocationPOI::longitude)
        .Field("uid", &TencentLocationPOI::uid)
        .Field("direction", &TencentLocationPOI::direction);
    // The list in poiList is optional, so a list that was never set stays distinct from an empty
    // one.
    registry.Class<TencentLocationData, TQParam>("TQSDK.Plugin.TencentLocationData")
        .ScriptVisible(false)
        .Field("latitude", &TencentLocationData::latitude)
        .Field("longitude", &TencentLocationData::longitude)
        .Field("altitude", &TencentLocationData::altitude)
        .Field("accuracy", &TencentLocationData::accuracy)
        .Field("name", &TencentLocationData::name)
        .Field("address", &TencentLocationData::address)
        .Field("nation", &TencentLocationData::nation)
        .Field("province", &TencentLocationData::province)
        .Field("city", &TencentLocationData::city)
        .Field("district", &TencentLocationData::district)
        .Field("town", &TencentLocationData::town)
        .Field("village", &TencentLocationData::village)
        .Field("street", &TencentLocationData::street)
        .Field("streetNo", &TencentLocationData::streetNo)
        .Field("poiList", &TencentLocationData::poiList);
}

}  // namespace TQSDK
