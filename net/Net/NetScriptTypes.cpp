/*
 * Publishes the networking classes to scripts by entering their names, fields and static methods
 * in the reflection registry. One public function does it all: it registers the transports first,
 * then the HTTP utility and the two reporting classes. Most entries point straight at the C++
 * member, so a script call lands there directly. Lambdas stand where the script's form of an
 * argument differs, such as nil for a missing buffer or record, or a table that cannot be changed
 * in place. No state is kept here beyond what goes into the registry.
 */
#include "net/Net/NetScriptTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptJson.h"
#include "engine/socket/WebSocket.h"
#include "net/Net/NetStatus.h"
#include "net/Net/VeskTcp.h"
#include "net/Net/WebSocketImpl.h"
#include "net/Net/WebUtil.h"
#include "net/SendLose/GameSendLose.h"
#include "net/SendLose/ZeStatAnalysisTrack.h"

namespace Qy {

namespace {

using Json = nlohmann::ordered_json;

// A record from a script: nil (or JSON null) is none.
const Json* RecordOf(const Json& record) { return record.is_null() ? nullptr : &record; }

// The quoted names are what scripts look up, so changing one breaks scripts while the C++ still
// compiles. Where a lambda stands in for a member, its parameter list is the signature registered
// for scripts.
void RegisterTransports(engine::reflect::Registry& registry) {
    // This list and the name table in NetStatusName are kept by hand and must agree. Reconnecting
    // is 8, the last index of that nine-entry table; a tenth status added only to the enum would
    // have no script name here and would be logged as "9".
    registry.Enum<NetStatus>("Qy.NetStatus")
        .Value("ConnectFail", NetStatus::ConnectFail)
        .Value("Connected", NetStatus::Connected)
        .Value("ConnectTimeOut", NetStatus::ConnectTimeOut)
        .Value("SendFail", NetStatus::SendFail)
        .Value("ServerClose", NetStatus::ServerClose)
        .Value("ClientClose", NetStatus::ClientClose)
        .Value("Reconnected", NetStatus::Reconnected)
        .Value("ReconnectFail", NetStatus::ReconnectFail)
        .Value("Reconnecting", NetStatus::Reconnecting);

    // The socket object behind VeskTcp.webSocket, for scripts that read or keep it.
    registry.Enum<engine::WebSocketState>("engine.WebSocketState")
        .Value("Connecting", engine::WebSocketState::Connecting)
        .Value("Open", engine::WebSocketState::Open)
        .Value("Closing", engine::WebSocketState::Closing)
        .Value("Closed", engine::WebSocketState::Closed);
    // Only the address, id and state are registered. Sending and closing are offered through the
    // static methods of VeskTcp, not on the socket object.
    registry.Class<engine::WebSocket>("engine.WebSocket")
        .Abstract()
        .Property("Address", &engine::WebSocket::Address)
        .Property("InstanceId", &engine::WebSocket::InstanceId)
        .Property("ReadyState", &engine::WebSocket::ReadyState);

    // A script's byte arrays are strings; a nil buffer (or wss) is none.
    registry.Class<VeskTcp>("Qy.VeskTcp")
        .Abstract()
        .StaticField("CONNECT_TIMEOUT", &VeskTcp::CONNECT_TIMEOUT)
        .StaticField("CONNECT_CHECK", &VeskTcp::CONNECT_CHECK)
        .StaticField("webSocket", &VeskTcp::webSocket)
        .StaticField("negation", &VeskTcp::negation)
        .StaticMethod("InitFuncs", &VeskTcp::InitFuncs)
        .StaticMethod("Connect", [](const std::string& host, int32_t port,
                                    const std::optional<std::string>& wss) { VeskTcp::Connect(host, port, wss); })
        .StaticMethod("IsConnected", &VeskTcp::IsConnected)
        .StaticMethod("Close", &VeskTcp::Close)
        .StaticMethod("Send", [](const std::vector<uint8_t>& buffer) { VeskTcp::Send(buffer); })
        .StaticMethod("Send", [](const std::vector<uint8_t>& buffer, int32_t length) { VeskTcp::Send(buffer, length); })
        .StaticMethod("EncryptAndSend", &VeskTcp::EncryptAndSend)
        .StaticMethod("SendHB", &VeskTcp::SendHB)
        .StaticMethod("SetNetstatus", &VeskTcp::SetNetstatus)
        .StaticMethod("IoCompletePacket", &VeskTcp::IoCompletePacket)
        .StaticMethod("OpenEcho", &VeskTcp::OpenEcho)
        .StaticMethod("EchoByte",
                      [](const std::optional<std::vector<uint8_t>>& buffer, int32_t size, const std::string& caption) {
                          // Turns an absent buffer into a null pointer and a present one into a
                          // pointer to the argument itself. That pointer is good only during the
                          // call, so EchoByte must not keep it. An empty string is still a buffer,
                          // not none.
                          VeskTcp::EchoByte(buffer ? &*buffer : nullptr, size, caption);
                      })
        .StaticMethod("EchoByte1", &VeskTcp::EchoByte1);

    using Assets::Scripts::Net::WebSocketImpl;
    // A bare member address works while the name has one overload. Adding a second Connect, Send
    // or Close would make it ambiguous and need a cast, as FormatGetUrl has, or a lambda for each
    // form, as VeskTcp's Send has.
    registry.Class<WebSocketImpl>("Assets.Scripts.Net.WebSocketImpl")
        .Abstract()
        .StaticMethod("Connect", &WebSocketImpl::Connect)
        .StaticMethod("Send", &WebSocketImpl::Send)
        .StaticMethod("Close", &WebSocketImpl::Close);
}

}  // namespace

// The single entry point for this layer's script types. A new networking class that scripts should
// see has to be registered from here, directly or through a helper such as RegisterTransports.
void RegisterNetScriptTypes(engine::reflect::Registry& registry) {
    RegisterTransports(registry);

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
                          // The parameter is taken by value, so the call fills the lambda's own
                          // copy, and returning it is the only way the change reaches the script.
                          // If nothing is added, the script gets back the entries it passed. The
                          // script has to use the returned map, since its own table stays as it
                          // was.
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

    // RecordOf passes nil on as a null pointer, while an empty table that arrives as an empty JSON
    // object or array is still a record. The pointer refers to the lambda's argument, so it must
    // not be used after the call returns. SetSendLoseDic takes no such step and is registered as
    // it stands.
    registry.Class<GameSendLose>("Qy.GameSendLose")
        .Abstract()
        .StaticMethod("SendLose", [](const std::string& step, const Json& record,
                                     const std::string& type) { GameSendLose::SendLose(step, RecordOf(record), type); })
        .StaticMethod("SendDeviceLog", [](const std::string& step,
                                          const Json& record) { GameSendLose::SendDeviceLog(step, RecordOf(record)); })
        .StaticMethod("SetSendLoseDic", &GameSendLose::SetSendLoseDic);

    // Every method here is registered by its address, without the nil-to-none step used for
    // GameSendLose. A change to one of these C++ signatures therefore changes what scripts have to
    // pass, with no adapter in between to absorb it.
    registry.Class<ZeStatAnalysisTrack>("Qy.ZeStatAnalysisTrack")
        .Abstract()
        .StaticMethod("EnableLog", &ZeStatAnalysisTrack::EnableLog)
        .StaticMethod("Init", &ZeStatAnalysisTrack::Init)
        .StaticMethod("SetUid", &ZeStatAnalysisTrack::SetUid)
        .StaticMethod("CheckTimestamp", &ZeStatAnalysisTrack::CheckTimestamp)
        .StaticMethod("SetProperties", &ZeStatAnalysisTrack::SetProperties)
        .StaticMethod("SetUserProperties", &ZeStatAnalysisTrack::SetUserProperties)
        .StaticMethod("UserAdd", &ZeStatAnalysisTrack::UserAdd)
        .StaticMethod("Track", &ZeStatAnalysisTrack::Track);
}

}  // namespace Qy
