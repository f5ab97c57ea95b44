#include "net/Net/NetScriptTypes.h"

#include <string>

#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptJson.h"
#include "net/Net/WebUtil.h"
#include "net/SendLose/GameSendLose.h"

namespace Qy {

namespace {

using Json = nlohmann::ordered_json;

// A record from a script: nil (or JSON null) is none.
const Json* RecordOf(const Json& record) { return record.is_null() ? nullptr : &record; }

}  // namespace

void RegisterNetScriptTypes(engine::reflect::Registry& registry) {
    // GetRequest and PostRequest hand out native routines, which scripts cannot hold; the request
    // operations start the same routines.
    registry.Class<WebUtil>("Qy.WebUtil")
        .Abstract()
        .StaticField("errorMsg", &WebUtil::errorMsg)
        .StaticField("TIME_OUT", &WebUtil::TIME_OUT)
        .StaticMethod("Init", &WebUtil::Init)
        .StaticMethod("AsynHttpGet", &WebUtil::AsynHttpGet)
        .StaticMethod("AsynGet", &WebUtil::AsynGet)
        .StaticMethod("AsyncHttpPost", &WebUtil::AsyncHttpPost)
        .StaticMethod("HttpPost", &WebUtil::HttpPost)
        .StaticMethod("SendLose", &WebUtil::SendLose)
        .StaticMethod("GetUpdateUrl", &WebUtil::GetUpdateUrl)
        .StaticMethod("GetUrlBaseArgv", &WebUtil::GetUrlBaseArgv)
        .StaticMethod("GetUrlBaseArgvSpec", &WebUtil::GetUrlBaseArgvSpec)
        // A script's table cannot be filled in place: the call returns the map with the channel added.
        .StaticMethod("CheckAndroidAddChannelParam",
                      [](WebUtil::UrlArgs args) {
                          WebUtil::CheckAndroidAddChannelParam(args);
                          return args;
                      })
        .StaticMethod("FormatGetUrl",
                      static_cast<std::string (*)(const std::string&, const WebUtil::UrlArgs&)>(&WebUtil::FormatGetUrl))
        .StaticMethod("FormatGetUrl",
                      static_cast<std::string (*)(const std::string&, const std::string&)>(&WebUtil::FormatGetUrl))
        .StaticMethod("GetServerPageUrl", &WebUtil::GetServerPageUrl)
        .StaticMethod("GetServerInfoUrl", &WebUtil::GetServerInfoUrl)
        .StaticMethod("GetRecommandServerUrl", &WebUtil::GetRecommandServerUrl)
        .StaticMethod("GetGameNoticeUrl", &WebUtil::GetGameNoticeUrl)
        .StaticMethod("GetCfgUrl", &WebUtil::GetCfgUrl)
        .StaticMethod("GetLocalIp", &WebUtil::GetLocalIp)
        .StaticMethod("GetMacAddress", &WebUtil::GetMacAddress)
        .StaticMethod("Start", &WebUtil::Start)
        .StaticMethod("Stop", &WebUtil::Stop);

    registry.Class<GameSendLose>("Qy.GameSendLose")
        .Abstract()
        .StaticMethod("SendLose", [](const std::string& step, const Json& record,
                                     const std::string& type) { GameSendLose::SendLose(step, RecordOf(record), type); })
        .StaticMethod("SendDeviceLog", [](const std::string& step,
                                          const Json& record) { GameSendLose::SendDeviceLog(step, RecordOf(record)); })
        .StaticMethod("SetSendLoseDic", &GameSendLose::SetSendLoseDic);
}

}  // namespace Qy
