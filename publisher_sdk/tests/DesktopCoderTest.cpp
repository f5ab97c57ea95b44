#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Console.h"
#include "publisher_sdk/TQSDKPC_Core/TQInnerKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCDD.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"

namespace {

using Bytes = std::vector<uint8_t>;
using DEDD = TQPCDD::DEDD;
constexpr std::string_view kStandard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(DesktopCoder, StandardAlphabetGivesBase64WithoutPadding) {
    DEDD coder;
    coder.SetToken(kStandard);
    EXPECT_EQ(coder.Encode(B("M")), "TQ");
    EXPECT_EQ(coder.Encode(B("Ma")), "TWE");
    EXPECT_EQ(coder.Encode(B("Man")), "TWFu");
    EXPECT_EQ(coder.Encode(B("")), "");
    // A final single symbol carries no whole byte.
    EXPECT_EQ(coder.Decode("TWFuT"), B("Man"));
    EXPECT_EQ(coder.Decode("TQ"), B("M"));
    EXPECT_EQ(coder.Decode("TWE"), B("Ma"));
}

TEST(DesktopCoder, EveryLengthAndByteRoundTripsOverTheDefaultAlphabet) {
    DEDD coder;
    Bytes bytes;
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(coder.Decode(coder.Encode(bytes)), bytes) << i;
        EXPECT_EQ(coder.Encode(bytes).size(), (bytes.size() * 4 + 2) / 3) << i;
        bytes.push_back(static_cast<uint8_t>(255 - i));
    }
    EXPECT_EQ(coder.DD(coder.DE("中文 text")), "中文 text");
    EXPECT_EQ(coder.DD(std::optional<std::string_view>()), std::nullopt);
    EXPECT_EQ(coder.DE(std::optional<std::string_view>("")), "");
    EXPECT_EQ(coder.DD(coder.DE(std::optional<Bytes>(B("ab")))), "ab");
    EXPECT_EQ(coder.DE(std::optional<Bytes>()), std::nullopt);
}

TEST(DesktopCoder, TokensKeepEverySymbolOnceAndFillFromTheDefaultAlphabet) {
    const std::string_view K = DEDD::K;
    EXPECT_EQ(std::set<char>(K.begin(), K.end()).size(), 64u);

    DEDD swapped;
    swapped.SetToken(std::string{K[1], K[0]});
    EXPECT_EQ(swapped.Encode(Bytes{0x08}), (std::string{K[2], K[1]}));
    EXPECT_EQ(swapped.Decode(std::string{K[2], K[1]}), Bytes{0x08});
    EXPECT_EQ(swapped.Token(), (std::string{K[1], K[0]}));

    DEDD repeated;
    repeated.SetToken(std::string{K[0], K[0]});
    EXPECT_EQ(repeated.Alphabet(), K);
    DEDD none;
    none.SetToken(std::nullopt);
    EXPECT_EQ(none.Alphabet(), K);
    EXPECT_EQ(none.Token(), K);

    // A token sharing nothing with K keeps the first 64 - length symbols of K behind it.
    DEDD foreign;
    foreign.SetToken("!#$%&()*+,");
    EXPECT_EQ(foreign.Alphabet(), "!#$%&()*+," + std::string(K.substr(0, 54)));
    DEDD longToken;
    longToken.SetToken(std::string(kStandard) + "!!");
    EXPECT_EQ(longToken.Alphabet(), kStandard);
}

TEST(DesktopCoder, SymbolOutsideTheAlphabetIsAnErrorLineAndNoBytes) {
    engine::ConsoleCapture capture;
    DEDD coder;
    EXPECT_TRUE(coder.Decode("QwE*").empty());
    EXPECT_EQ(coder.DD(std::optional<std::string_view>("QwE*")), "");
    EXPECT_EQ(capture.Count(engine::LogType::Error), 2u);
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "tqpc-err: "));
}

TEST(DesktopCoder, HtmlDecodeTurnsNamedAndNumericEntitiesAndLeavesTheRest) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a &amp; b &lt;c&gt; &quot;d&quot; &apos;", "a & b <c> \"d\" '"},
        {"&#65;&#x42;&#X43;&#20013;", "ABC中"},
        {"&unknown; &amp &#xZZ; &#55296; tail&", "&unknown; &amp &#xZZ; &#55296; tail&"},
        {"", ""},
    };
    for (const auto& [text, plain] : cases) EXPECT_EQ(DEDD::HtmlDecode(text), plain) << text;
}

TEST(DesktopStored, EveryStoredLiteralDecodesToItsPlainSpelling) {
    const std::pair<TQPCText, std::string_view> plain[] = {
        {TQPCText::Key_uid, "uid"},
        {TQPCText::Key_userName, "userName"},
        {TQPCText::Key_serverId, "serverId"},
        {TQPCText::Key_serverName, "serverName"},
        {TQPCText::Key_roleId, "roleId"},
        {TQPCText::Key_roleName, "roleName"},
        {TQPCText::Key_roleLevel, "roleLevel"},
        {TQPCText::Key_ext, "ext"},
        {TQPCText::Key_oauthData, "oauthData"},
        {TQPCText::Key_event, "event"},
        {TQPCText::Key_eventName, "eventName"},
        {TQPCText::Key_eventValue, "eventValue"},
        {TQPCText::Key_tqgid, "tqgid"},
        {TQPCText::Key_tqgidOld, "tqgidOld"},
        {TQPCText::Key_tqgtag, "tqgtag"},
        {TQPCText::Key_tqgkey, "tqgkey"},
        {TQPCText::Key_tqpid, "tqpid"},
        {TQPCText::Key_tqpidOld, "tqpidOld"},
        {TQPCText::Key_tqpidunion, "tqpidunion"},
        {TQPCText::Key_tqptag, "tqptag"},
        {TQPCText::Key_tqpidraw, "tqpidraw"},
        {TQPCText::Key_tqptagraw, "tqptagraw"},
        {TQPCText::Key_projectId, "projectId"},
        {TQPCText::Key_projectIdOld, "projectIdOld"},
        {TQPCText::Key_channelTQ, "channelTQ"},
        {TQPCText::Key_channelRK, "channelRK"},
        {TQPCText::Key_tqchannel, "tqchannel"},
        {TQPCText::Key_cid, "cid"},
        {TQPCText::Key_aid, "aid"},
        {TQPCText::Key_oid, "oid"},
        {TQPCText::Key_rid, "rid"},
        {TQPCText::Key_deviceId, "deviceId"},
        {TQPCText::Key_deviceName, "deviceName"},
        {TQPCText::Key_deviceType, "deviceType"},
        {TQPCText::Key_appVersion, "appVersion"},
        {TQPCText::Key_sdkVersion, "sdkVersion"},
        {TQPCText::Key_sdkVersionRaw, "sdkVersionRaw"},
        {TQPCText::Key_platVersion, "platVersion"},
        {TQPCText::Key_osVersion, "osVersion"},
        {TQPCText::Key_networkName, "networkName"},
        {TQPCText::Key_operatorName, "operatorName"},
        {TQPCText::Key_screen, "screen"},
        {TQPCText::Key_wn, "wn"},
        {TQPCText::Key_ip, "ip"},
        {TQPCText::Key_packageName, "packageName"},
        {TQPCText::Key_sdkBuild, "sdkBuild"},
        {TQPCText::Key_os, "os"},
        {TQPCText::Key_osId, "osId"},
        {TQPCText::Key_osType, "osType"},
        {TQPCText::Key_brand, "brand"},
        {TQPCText::Key_price, "price"},
        {TQPCText::Key_productId, "productId"},
        {TQPCText::Key_productName, "productName"},
        {TQPCText::Key_productDesc, "productDesc"},
        {TQPCText::Key_productCount, "productCount"},
        {TQPCText::Key_rate, "rate"},
        {TQPCText::Key_currencyCode, "currencyCode"},
        {TQPCText::Key_coinName, "coinName"},
        {TQPCText::Key_coinCount, "coinCount"},
        {TQPCText::Key_callbackInfo, "callbackInfo"},
        {TQPCText::Key_callbackUrl, "callbackUrl"},
        {TQPCText::Inner_orderId, "__orderId__"},
        {TQPCText::Inner_callbackInfoWrap, "__callbackInfoWrap__"},
        {TQPCText::Inner_needCheckPay, "__needCheckPay__"},
        {TQPCText::Inner_isTestServer, "__isTestServer__"},
        {TQPCText::Inner_hasNetwork, "__hasNetwork__"},
        {TQPCText::Inner_startTimeMs, "__startTimeMs__"},
        {TQPCText::Inner_kpUrl, "__kpUrl__"},
        {TQPCText::Inner_kpUrlTest, "__kpUrlTest__"},
        {TQPCText::Inner_tqsdkHost, "__tqsdkHost__"},
        {TQPCText::Inner_tqsdkHostTest, "__tqsdkHostTest__"},
        {TQPCText::Inner_tqapiHost, "__tqapiHost__"},
        {TQPCText::Inner_tqapiHostTest, "__tqapiHostTest__"},
        {TQPCText::Inner_tqcfgUrl, "__tqcfgUrl__"},
        {TQPCText::Inner_initcfgUrl, "__initcfgUrl__"},
        {TQPCText::Inner_initInfoUrl, "__initInfoUrl__"},
        {TQPCText::Inner_adapters, "__adapters__"},
        {TQPCText::DecodeBadSymbol, "stored text has a symbol outside the alphabet: "},
        {TQPCText::OauthTextField, "oauthStr"},
        {TQPCText::HostObjectName, "TQPCGlobalBehaviour"},
        {TQPCText::TimerName, "name"},
        {TQPCText::TimerInterval, "interval"},
        {TQPCText::TimerStopOnPause, "isStopOnPause"},
        {TQPCText::TimerCount, "count"},
        {TQPCText::TimerDuplicate, "a timer of this name is registered already: "},
        {TQPCText::TimerListenerFailed, "timer listener failed: "},
        {TQPCText::MainThreadActionFailed, "main-thread action failed: "},
        {TQPCText::DelayActionFailed, "delayed action failed: "},
        {TQPCText::FallbackDeviceId, "VESKPC000000"},
        {TQPCText::MacCommand, "ipconfig /all"},
        {TQPCText::MacAddressPrefix, "Physical Address"},
        {TQPCText::MacStatePrefix, "Media State"},
        {TQPCText::MacStateToken, "disconnected"},
        {TQPCText::MacSelectPrefix, "IPv4 Address"},
        {TQPCText::MacSelectToken, "(Preferred)"},
        {TQPCText::MacCommandFailed, "the adapter list command did not run: "},
        {TQPCText::UnitB, "B"},
        {TQPCText::UnitKB, "KB"},
        {TQPCText::UnitMB, "MB"},
        {TQPCText::UnitGB, "GB"},
        {TQPCText::Md5Format, "x2"},
        {TQPCText::Md5FileFailed, "MD5File failed: "},
        {TQPCText::DeleteFailed, "Delete failed: "},
        {TQPCText::CopyFailed, "Copy failed: "},
        {TQPCText::CopyDirectoryFailed, "CopyAndReplaceDirectory failed: "},
        {TQPCText::Digits, "0123456789"},
        {TQPCText::ArrayPrefix, "["},
        {TQPCText::TrueWord, "true"},
        {TQPCText::TrueDigit, "1"},
        {TQPCText::CmdEnding, "&exit"},
        {TQPCText::UnitMs, "ms"},
        {TQPCText::UnitS, "s"},
        {TQPCText::LangFallback, "en"},
        {TQPCText::QueryStart, "?"},
        {TQPCText::QueryJoin, "&"},
        {TQPCText::RefTypeMissing, "type not found: "},
        {TQPCText::RefMemberMissing, "no such member: "},
        {TQPCText::RefCallFailed, "call failed: "},
        {TQPCText::NetLocalKey, "__localOnly__"},
        {TQPCText::NetEmptyUrl, "request url is empty: "},
        {TQPCText::NetFormObjectMissing, "form object missing: "},
        {TQPCText::NetFormObjectNotBytes, "form object is not bytes: "},
        {TQPCText::NetCallbackFailed, "network listener failed: "},
        {TQPCText::NetAttemptFailed, " attempt "},
        {TQPCText::NetFailureStatus, " failed: status "},
        {TQPCText::NetFailureError, ", error: "},
        {TQPCText::NetFailureAttempts, ", attempts: "},
        {TQPCText::NetRequestFailed, "request failed: status "},
        {TQPCText::NetDownloadFailed, "download failed: status "},
        {TQPCText::NetSaveFailed, "download not saved: "},
        {TQPCText::NetStartRefusedType, "RoutineRefused"},
        {TQPCText::NetStartRefused, "the host object cannot run a routine now"},
        {TQPCText::NetStartFailed, "request not started: "},
        {TQPCText::SaveNoPath, "no path given"},
        {TQPCText::UrlScheme, "https://"},
        {TQPCText::UrlTestSuffix, "Test"},
        {TQPCText::UrlExternalKey, "__kpExternal__"},
        {TQPCText::PathInit, "/api/pc/time"},
        {TQPCText::PathOrder, "/api/pc/order"},
        {TQPCText::PathTqCfg, "/api/pc/config"},
        {TQPCText::PathInitCfg, "/api/pc/initconfig"},
        {TQPCText::CfgDefaultData, "{}"},
        {TQPCText::CfgMarker, "default"},
        {TQPCText::CfgSkipped, "configuration request switched off"},
        {TQPCText::InitCfgSkipped, "initial configuration request switched off"},
        {TQPCText::CfgCallbackFailed, "configuration listener failed: "},
        {TQPCText::TimeQuerySeconds, "t"},
        {TQPCText::TimeQuerySign, "sign"},
        {TQPCText::TimeField, "serverTime"},
        {TQPCText::TimeOffsetKey, "__serverOffsetMs__"},
        {TQPCText::TimeSkipped, "server time request switched off"},
        {TQPCText::UnitDay, "d"},
        {TQPCText::UnitHour, "h"},
        {TQPCText::UnitMinute, "min"},
        {TQPCText::UnitSecond, "s"},
        {TQPCText::LogEventOff, "report switched off for this event"},
        {TQPCText::LogAllOff, "reports switched off"},
        {TQPCText::LogNoDevice, "no device id; report not sent"},
        {TQPCText::LogNoType, "no report type; report not sent"},
        {TQPCText::LogRoleLevelField, "level"},
        {TQPCText::LogGameEventField, "eventData"},
        {TQPCText::LogCommonDefault, "0"},
        {TQPCText::LogTimeField, "t"},
        {TQPCText::LogQueryProject, "?pid="},
        {TQPCText::LogQueryType, "&tid="},
        {TQPCText::LogQueryTime, "&t="},
        {TQPCText::LogQuerySign, "&sign="},
        {TQPCText::LogQueryData, "&data="},
        {TQPCText::LogTransportFailed, "report not delivered"},
        {TQPCText::ResultField, "result"},
        {TQPCText::CodeField, "code"},
        {TQPCText::MessageField, "message"},
        {TQPCText::LogEventPrefix, "["},
        {TQPCText::LogEventSeparator, "] "},
        {TQPCText::OrderDateFormat, "yyyyMMddHHmmssfff"},
        {TQPCText::OrderIdSuffix, "pc"},
        {TQPCText::OrderPlatformField, "platform"},
        {TQPCText::OrderPlatformValue, "pc"},
        {TQPCText::OrderPayKey, "payType"},
        {TQPCText::OrderPayDefault, "0"},
        {TQPCText::OrderKindField, "orderKind"},
        {TQPCText::OrderKindValue, "1"},
        {TQPCText::OrderLocalIdField, "cpOrderId"},
        {TQPCText::OrderCallbackField, "callbackInfoJson"},
        {TQPCText::OrderInfoField, "info"},
        {TQPCText::OrderSep1, "|"},
        {TQPCText::OrderSep2, "|"},
        {TQPCText::OrderSep3, "|"},
        {TQPCText::OrderIdField, "orderId"},
        {TQPCText::OrderFailed, "order failed: "},
        {TQPCText::FacadeClass, "TQSDK.TQSDKApi_TQSDKClientPC"},
        {TQPCText::FacadeInvoke, "invoke"},
        {TQPCText::FacadeIsSupport, "isSupport"},
        {TQPCText::InjectSuffix, "Inject"},
        {TQPCText::DisableInjectKey, "disableInject"},
        {TQPCText::OauthEmpty, "oauth data is empty: "},
        {TQPCText::OauthUnusable, "oauth data has no code: "},
        {TQPCText::CustomEventPrefix, "online:"},
        {TQPCText::CustomEventSeparator, ";"},
        {TQPCText::CustomEventLabel, "rid:"},
        {TQPCText::CustomEventReplaced, "&="},
        {TQPCText::CustomEventReplacement, "_"},
        {TQPCText::VersionClass, "TQSDKPC.TQPCVersion"},
        {TQPCText::VersionField, "VERSION"},
        {TQPCText::OsIdValue, "4"},
        {TQPCText::OsValue, "pc"},
        {TQPCText::OsTypeValue, "pc"},
        {TQPCText::ScreenSeparator, "*"},
        {TQPCText::LangKey, "lang"},
        {TQPCText::IdDefault, "0"},
        {TQPCText::CfgDataKey, "cfgData"},
        {TQPCText::InitApi, "init"},
        {TQPCText::InitFailed, "init failed: "},
        {TQPCText::AdapterObjectsKey, "adapterObjs"},
        {TQPCText::AdapterNamesKey, "adapters"},
        {TQPCText::MainAdapterKey, "platAdapter"},
        {TQPCText::MainAdapterKeyAlt, "mainAdapter"},
        {TQPCText::PluginsKey, "plugins"},
        {TQPCText::PluginsKeyAlt, "pluginAdapters"},
        {TQPCText::AdaptersMissing, "no adapter configured"},
        {TQPCText::AdaptersEmpty, "no adapter could be loaded"},
        {TQPCText::PlatformAdapterMissing, "no platform adapter"},
        {TQPCText::PlatformAdapterFailed, "platform adapter failed: "},
        {TQPCText::PluginAdapterFailed, "plug-in adapter skipped: "},
        {TQPCText::AdapterLoaded, "adapter: "},
        {TQPCText::PlatformVersionFailed, "no platform version: "},
        {TQPCText::SdkVersionPrefix, "pc_"},
        {TQPCText::SdkVersionSeparator, "_"},
        {TQPCText::AdapterNamespace, "TQSDKPC."},
        {TQPCText::AdapterLookupFailed, "adapter lookup failed: "},
        {TQPCText::AdapterTypeMissing, "no adapter class: "},
        {TQPCText::AdapterConstructFailed, "adapter constructor failed: "},
        {TQPCText::AdapterConstructNone, "adapter constructor gave nothing: "},
        {TQPCText::AdapterNotAdapter, "not an adapter: "},
        {TQPCText::PlatformPrefix, "TQPlat"},
        {TQPCText::PlatformPrefixAlt, "Plat"},
    };
    ASSERT_EQ(std::size(plain), static_cast<size_t>(TQPCText::Count));
    for (const auto& [id, text] : plain) EXPECT_EQ(TQPCStored::Get(id), text) << static_cast<int>(id);
}

TEST(DesktopStored, KeyTablesHoldEightySixDistinctNonEmptySpellings) {
    const std::string* keys[] = {
        &TQKey::KEY_uid,
        &TQKey::KEY_userName,
        &TQKey::KEY_serverId,
        &TQKey::KEY_serverName,
        &TQKey::KEY_roleId,
        &TQKey::KEY_roleName,
        &TQKey::KEY_roleLevel,
        &TQKey::KEY_ext,
        &TQKey::KEY_oauthData,
        &TQKey::KEY_event,
        &TQKey::KEY_eventName,
        &TQKey::KEY_eventValue,
        &TQKey::KEY_tqgid,
        &TQKey::KEY_tqgidOld,
        &TQKey::KEY_tqgtag,
        &TQKey::KEY_tqgkey,
        &TQKey::KEY_tqpid,
        &TQKey::KEY_tqpidOld,
        &TQKey::KEY_tqpidunion,
        &TQKey::KEY_tqptag,
        &TQKey::KEY_tqpidraw,
        &TQKey::KEY_tqptagraw,
        &TQKey::KEY_projectId,
        &TQKey::KEY_projectIdOld,
        &TQKey::KEY_channelTQ,
        &TQKey::KEY_channelRK,
        &TQKey::KEY_tqchannel,
        &TQKey::KEY_cid,
        &TQKey::KEY_aid,
        &TQKey::KEY_oid,
        &TQKey::KEY_rid,
        &TQKey::KEY_deviceId,
        &TQKey::KEY_deviceName,
        &TQKey::KEY_deviceType,
        &TQKey::KEY_appVersion,
        &TQKey::KEY_sdkVersion,
        &TQKey::KEY_sdkVersionRaw,
        &TQKey::KEY_platVersion,
        &TQKey::KEY_osVersion,
        &TQKey::KEY_networkName,
        &TQKey::KEY_operatorName,
        &TQKey::KEY_screen,
        &TQKey::KEY_wn,
        &TQKey::KEY_ip,
        &TQKey::KEY_packageName,
        &TQKey::KEY_sdkBuild,
        &TQKey::KEY_os,
        &TQKey::KEY_osId,
        &TQKey::KEY_osType,
        &TQKey::KEY_brand,
        &TQKey::KEY_price,
        &TQKey::KEY_productId,
        &TQKey::KEY_productName,
        &TQKey::KEY_productDesc,
        &TQKey::KEY_productCount,
        &TQKey::KEY_rate,
        &TQKey::KEY_currencyCode,
        &TQKey::KEY_coinName,
        &TQKey::KEY_coinCount,
        &TQKey::KEY_callbackInfo,
        &TQKey::KEY_callbackUrl,
        &TQInnerKey::KEY_CONFIG_DISABLE_KP_LOG,
        &TQInnerKey::KEY_CONFIG_DISABLE_KP_OPEN_APP_LOG,
        &TQInnerKey::KEY_CONFIG_DISABLE_KP_REG_USER_LOG,
        &TQInnerKey::KEY_CONFIG_DISABLE_KP_LOGIN_FINISH_LOG,
        &TQInnerKey::KEY_CONFIG_DISABLE_KP_SELECT_SERVER_LOG,
        &TQInnerKey::KEY_CONFIG_DISABLE_KP_CREATE_ROLE_LOG,
        &TQInnerKey::KEY_CONFIG_DISABLE_KP_ROLE_LEVEL_LOG,
        &TQInnerKey::KEY_CONFIG_DISABLE_KP_ENTER_GAME_LOG,
        &TQInnerKey::KEY_CONFIG_DISABLE_TQ_REQUEST,
        &TQInnerKey::KEY_orderId,
        &TQInnerKey::KEY_callbackInfoWrap,
        &TQInnerKey::KEY_needCheckPay,
        &TQInnerKey::KEY_isTestServer,
        &TQInnerKey::KEY_hasNetwork,
        &TQInnerKey::KEY_startTimeMs,
        &TQInnerKey::KEY_kpUrl,
        &TQInnerKey::KEY_kpUrlTest,
        &TQInnerKey::KEY_tqsdkHost,
        &TQInnerKey::KEY_tqsdkHostTest,
        &TQInnerKey::KEY_tqapiHost,
        &TQInnerKey::KEY_tqapiHostTest,
        &TQInnerKey::KEY_tqcfgUrl,
        &TQInnerKey::KEY_initcfgUrl,
        &TQInnerKey::KEY_initInfoUrl,
        &TQInnerKey::KEY_adapters,
    };
    std::set<std::string> distinct;
    for (const std::string* key : keys) {
        EXPECT_FALSE(key->empty());
        distinct.insert(*key);
    }
    EXPECT_EQ(std::size(keys), 86u);
    EXPECT_EQ(distinct.size(), 86u);
    EXPECT_EQ(TQInnerKey::KEY_CONFIG_DISABLE_TQ_REQUEST, "__d_tq_request__");
}

}  // namespace
