#pragma once

#include <string>

// The key names of global data and of the parameters callers pass, stored like every literal of the
// client and decoded once when the program starts.
class TQKey {
public:
    static const std::string KEY_uid;
    static const std::string KEY_userName;
    static const std::string KEY_serverId;
    static const std::string KEY_serverName;
    static const std::string KEY_roleId;
    static const std::string KEY_roleName;
    static const std::string KEY_roleLevel;
    static const std::string KEY_ext;
    static const std::string KEY_oauthData;
    static const std::string KEY_event;
    static const std::string KEY_eventName;
    static const std::string KEY_eventValue;
    static const std::string KEY_tqgid;
    static const std::string KEY_tqgidOld;
    static const std::string KEY_tqgtag;
    static const std::string KEY_tqgkey;
    static const std::string KEY_tqpid;
    static const std::string KEY_tqpidOld;
    static const std::string KEY_tqpidunion;
    static const std::string KEY_tqptag;
    static const std::string KEY_tqpidraw;
    static const std::string KEY_tqptagraw;
    static const std::string KEY_projectId;
    static const std::string KEY_projectIdOld;
    static const std::string KEY_channelTQ;
    static const std::string KEY_channelRK;
    static const std::string KEY_tqchannel;
    static const std::string KEY_cid;
    static const std::string KEY_aid;
    static const std::string KEY_oid;
    static const std::string KEY_rid;
    static const std::string KEY_deviceId;
    static const std::string KEY_deviceName;
    static const std::string KEY_deviceType;
    static const std::string KEY_appVersion;
    static const std::string KEY_sdkVersion;
    static const std::string KEY_sdkVersionRaw;
    static const std::string KEY_platVersion;
    static const std::string KEY_osVersion;
    static const std::string KEY_networkName;
    static const std::string KEY_operatorName;
    static const std::string KEY_screen;
    static const std::string KEY_wn;
    static const std::string KEY_ip;
    static const std::string KEY_packageName;
    static const std::string KEY_sdkBuild;
    static const std::string KEY_os;
    static const std::string KEY_osId;
    static const std::string KEY_osType;
    static const std::string KEY_brand;
    static const std::string KEY_price;
    static const std::string KEY_productId;
    static const std::string KEY_productName;
    static const std::string KEY_productDesc;
    static const std::string KEY_productCount;
    static const std::string KEY_rate;
    static const std::string KEY_currencyCode;
    static const std::string KEY_coinName;
    static const std::string KEY_coinCount;
    static const std::string KEY_callbackInfo;
    static const std::string KEY_callbackUrl;
};
