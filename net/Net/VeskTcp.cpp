/*
 * Keeps one current WebSocket in a static member and turns its events into status values and byte
 * packets for two registered callbacks. Connect installs the handlers and arms a time-out, which
 * the open event, Close or the time-out itself disarms. Events that compare the sender with the
 * current socket drop what a replaced one still delivers. Received bytes pass through
 * ReceiveSingle and IoCompletePacket into the main-thread queue, the same queue SetNetstatus uses,
 * so a status cannot overtake an earlier packet. The callbacks should be registered before
 * Connect, because a packet that arrives without one is dropped.
 */
#include "net/Net/VeskTcp.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Console.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"

namespace Qy {

namespace {

using Assets::Plugins::Scripts::Comlib::GLog;
using Assets::Plugins::Scripts::Comlib::Tools::ByteArray;

constexpr std::string_view kTimeOutKey = "NetSocket";

// Writes the 32-bit value 1 and then the byte 255, which leaves the write position at 5. SendHB
// passes that position as the length, so nothing may write to or rewind the object afterwards.
VeskTcp::ByteArrayPtr MakeHeartbeat() {
    auto heartbeat = std::make_shared<ByteArray>();
    heartbeat->WriteInt32(1);
    heartbeat->WriteByte(255);
    return heartbeat;
}

// "0A-FF-..." as the packet dumps show bytes.
std::string HexPairs(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // Two digits and a dash per byte is the upper bound: {0x0A, 0xFF} reserves 6 characters and
    // gives the 5 of "0A-FF".
    text.reserve(bytes.size() * 3);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) text += '-';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xF];
    }
    return text;
}

// The lambda owns the moved text, so the line is still valid when the queue runs it after the
// caller has returned.
void PostInfo(std::string line) {
    LoopManager::RunOnMainThread([line = std::move(line)] { GLog::Info(line); });
}

}  // namespace

bool VeskTcp::CONNECT_CHECK = false;
std::shared_ptr<engine::WebSocket> VeskTcp::webSocket;
int32_t VeskTcp::negation = 0;
// Starting as ClientClose lets a Send made before the first Connect report SendFail once.
NetStatus VeskTcp::_currentStatus = NetStatus::ClientClose;
VeskTcp::ReadCallback VeskTcp::_onLuaRead;
VeskTcp::StatusCallback VeskTcp::_netStateChange;
VeskTcp::ByteArrayPtr VeskTcp::_sendByte = MakeHeartbeat();
LoopKey VeskTcp::_connectTimeOut;
bool VeskTcp::_echo = false;

// Queued packets and statuses read these members when they run, so anything still waiting goes to
// the new callbacks.
void VeskTcp::InitFuncs(ReadCallback onLuaRead, StatusCallback netStateChange) {
    _onLuaRead = std::move(onLuaRead);
    _netStateChange = std::move(netStateChange);
}

void VeskTcp::Connect(const std::string& host, int32_t port, const std::optional<std::string>& wss) {
    // Drops the old socket and its time-out first; otherwise the old time-out could later close
    // the new socket.
    Close();
    // Only a whole secure address stands for itself: a host merely named "wss..." is a host.
    const std::string address = host.starts_with("wss://") ? host : fmt::format("ws://{0}:{1}/websocket", host, port);
    webSocket = std::make_shared<engine::WebSocket>(address);
    // The handlers are in place before ConnectAsync, so no event can come before them.
    webSocket->OnOpen = &ConnectCallBack;
    webSocket->OnMessage = &ReceiveCallBack;
    webSocket->OnClose = &OnCloseCallBack;
    webSocket->OnError = &OnErrorCallBack;
    GLog::Info(
        fmt::format("connect:{0}:{1},socketInsID:{2} wss:{3}", host, port, webSocket->InstanceId(), wss.value_or("")));
    // Armed before ConnectAsync, so a throw from it can take the time-out path at once and find
    // the entry to remove.
    _connectTimeOut = LoopManager::AddToInterval(
        LoopKey(kTimeOutKey), [] { CheckConnectTimeOut(); }, static_cast<float>(CONNECT_TIMEOUT), {},
        "Qy.VeskTcp.CheckConnectTimeOut");
    try {
        webSocket->ConnectAsync();
    } catch (const std::exception& e) {
        GLog::Warning(std::string("ConnectFail-->") + e.what());
        // A failed start is reported as ConnectTimeOut without waiting for the interval.
        CheckConnectTimeOut();
    }
}

bool VeskTcp::IsConnected() { return webSocket && webSocket->ReadyState() == engine::WebSocketState::Open; }

void VeskTcp::Close() {
    ClearSetTimeOut();
    if (webSocket) {
        try {
            webSocket->CloseAsync();
        } catch (const std::exception& e) {
            GLog::Info(std::string("Socket error Close ") + e.what());
        }
        // Reached even when CloseAsync throws. From here on CheckCallbackSocketValid rejects late
        // events of the old socket.
        webSocket.reset();
    }
    _currentStatus = NetStatus::ClientClose;
}

void VeskTcp::Send(const std::vector<uint8_t>& buffer) { Send(buffer, static_cast<int32_t>(buffer.size())); }

void VeskTcp::Send(const std::vector<uint8_t>& buffer, int32_t length) {
    if (IsConnected()) {
        try {
            webSocket->SendAsync(buffer, length);
        } catch (const std::exception& e) {
            SetNetstatus(NetStatus::SendFail);
            GLog::Info(std::string("socket send fail: ") + e.what());
        }
        return;
    }
    // Only the first of several failed sends is reported. Three sends in a row on a closed socket
    // give one SendFail and one log line; a later change of status, such as the ClientClose stored
    // by Close, allows the next report.
    if (_currentStatus != NetStatus::SendFail) {
        SetNetstatus(NetStatus::SendFail);
        GLog::Info("socket is not connect but you try to send proto");
    }
}

void VeskTcp::EncryptAndSend(uint8_t, const ByteArrayPtr& byteArr, bool) {
    if (!byteArr) {
        GLog::Error("ByteArray为空", true);
        return;
    }
    // The dump comes before the connection check in Send, so it also shows packets that are then
    // refused.
    if (_echo) engine::Console::Log("SEND>> " + HexPairs(byteArr->luaData));
    Send(byteArr->luaData, static_cast<int32_t>(byteArr->luaData.size()));
}

void VeskTcp::SendHB() { Send(_sendByte->Buffer(), _sendByte->Position()); }

// The status is stored at once, so Send and CurrentStatus see it immediately, while the callback
// waits for the queue. Each queued task captures its own value, so two quick changes are both
// reported.
void VeskTcp::SetNetstatus(NetStatus status) {
    _currentStatus = status;
    LoopManager::RunOnMainThread([status] {
        if (!_netStateChange) {
            GLog::Warning("Socket _netStateChange null" + NetStatusName(status));
            return;
        }
        // Calls a copy, because the callback may call InitFuncs and replace the function that is
        // running.
        const StatusCallback callback = _netStateChange;
        callback(status);
    });
}

void VeskTcp::IoCompletePacket(uint8_t, std::vector<uint8_t> buffer, bool echo, int64_t) {
    auto byteArray = std::make_shared<ByteArray>();
    byteArray->luaData = std::move(buffer);
    if (!_onLuaRead) return;
    try {
        LoopManager::RunOnMainThread([byteArray = std::move(byteArray), echo] {
            // Checked again because InitFuncs may have cleared the callback between queueing and
            // running.
            if (!_onLuaRead) return;
            if (echo || _echo) engine::Console::Log("RECV<< " + HexPairs(byteArray->luaData));
            const ReadCallback callback = _onLuaRead;
            callback(byteArray);
        });
    } catch (const std::exception& e) {
        GLog::Error(std::string("IoCompletePacket: ") + e.what(), true);
    }
}

void VeskTcp::OpenEcho() { _echo = true; }

void VeskTcp::EchoByte(const std::vector<uint8_t>* buffer, int32_t size, std::string_view caption) {
    if (!buffer) return;
    // Compared as signed 64-bit: a negative size passes and prints only the caption, where an
    // unsigned comparison would turn -1 into a huge number and throw.
    if (size > static_cast<int64_t>(buffer->size())) throw IndexOutOfRangeException();
    std::string line(caption);
    line += "    ";
    for (int32_t i = 0; i < size; ++i) {
        line += std::to_string((*buffer)[static_cast<size_t>(i)]);
        line += ',';
    }
    GLog::Info(line);
}

void VeskTcp::EchoByte1(int32_t first, int32_t second) {
    GLog::Info("EchoByte1    " + std::to_string(first) + "==" + std::to_string(second));
}

void VeskTcp::ConnectCallBack(engine::WebSocket* sender, const engine::OpenEventArgs&) {
    if (!CheckCallbackSocketValid(sender, "ConnectCallBack")) return;
    // Must happen on opening, since CheckConnectTimeOut closes the current socket even when it is
    // open.
    ClearSetTimeOut();
    SetNetstatus(NetStatus::Connected);
    GLog::Info("Socket连接成功: " + sender->Address());
}

void VeskTcp::ReceiveCallBack(engine::WebSocket* sender, engine::MessageEventArgs& e) {
    if (!e.IsBinary) {
        GLog::Info("出现非Binary数据传入：" + e.Data());
        return;
    }
    if (!CheckCallbackSocketValid(sender, "ReceiveCallBack")) return;
    // In debug mode exceptions leave this handler; otherwise they are logged and become
    // ServerClose.
    if (SystemConfig::IsDebug) {
        ReceiveSingle(std::move(e.RawData));
        return;
    }
    try {
        ReceiveSingle(std::move(e.RawData));
    } catch (const engine::SocketException& ex) {
        GLog::Info(fmt::format("读socket数据出现异常{0},ex.SocketErrorCode{1}", ex.what(),
                               engine::SocketErrorName(ex.SocketErrorCode())));
        SetNetstatus(NetStatus::ServerClose);
    } catch (const std::exception& ex) {
        GLog::Info(fmt::format("读socket数据出现异常{0},ex.SocketErrorCode{1}", ex.what(),
                               engine::SocketErrorName(engine::SocketError::Success)));
        SetNetstatus(NetStatus::ServerClose);
    }
}

void VeskTcp::OnCloseCallBack(engine::WebSocket* sender, const engine::CloseEventArgs& e) {
    if (!CheckCallbackSocketValid(sender, "OnCloseCallBack")) return;
    GLog::Info(fmt::format("Socket连接断开，状态码：{0}，错误码：{1}，Reason：{2}", e.StatusCode, e.Code, e.Reason));
}

void VeskTcp::OnErrorCallBack(engine::WebSocket* sender, const engine::ErrorEventArgs& e) {
    if (!CheckCallbackSocketValid(sender, "OnErrorCallBack")) return;
    GLog::Error("Socket发生错误：" + e.Message, true);
}

// Compares instance ids, so after a second Connect an event of the first socket is refused. After
// Close there is no current socket and every sender is refused.
bool VeskTcp::CheckCallbackSocketValid(const engine::WebSocket* sender, std::string_view handler) {
    if (!sender) {
        PostInfo(std::string(handler) + "回调的数据包为空");
        return false;
    }
    if (webSocket && sender->InstanceId() == webSocket->InstanceId()) return true;
    PostInfo(fmt::format("{0}回调的数据包来源不是同个socket:cur socketInsID: {1}, src socketInsID: {2}", handler,
                         webSocket ? std::to_string(webSocket->InstanceId()) : std::string("null"),
                         sender->InstanceId()));
    return false;
}

void VeskTcp::CheckConnectTimeOut() {
    if (webSocket) webSocket->CloseAsync();
    if (!IsConnected()) {
        GLog::Warning("ConnectWithTimeOut-->NetStatus.ConnectTimeOut");
        SetNetstatus(NetStatus::ConnectTimeOut);
    }
    // Removes the interval entry, so the check runs once for each Connect.
    ClearSetTimeOut();
}

void VeskTcp::ClearSetTimeOut() {
    // The null key makes repeated calls harmless: opening, Close and the time-out may each come
    // here.
    if (_connectTimeOut.IsNull()) return;
    LoopManager::RemoveFromInterval(_connectTimeOut);
    _connectTimeOut.Reset();
}

void VeskTcp::ReceiveSingle(std::vector<uint8_t> bytes) {
    // An empty message counts as the server ending the connection and is not handed on as a
    // packet.
    if (bytes.empty()) {
        GLog::Info("Error:读出来的字段长度为0，后端断开byteRead一定是<0，则此时断开连接了");
        SetNetstatus(NetStatus::ServerClose);
        return;
    }
    IoCompletePacket(0, std::move(bytes), false, 0);
}

}  // namespace Qy
