/*
 * Forwards the messages and state changes of a static WebSocket to two static callbacks. Messages
 * and closes go through the main-thread queue and look the callbacks up when they run, so Reset
 * also silences what is still waiting; an opening is reported directly. The handlers do not look
 * at the sender, so a replaced socket feeds the same callbacks.
 */
#include "net/Net/WebSocketImpl.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"

namespace Assets::Scripts::Net {

namespace {
using Assets::Plugins::Scripts::Comlib::GLog;
using Qy::LoopManager;
using Qy::NetStatus;
}  // namespace

std::shared_ptr<engine::WebSocket> WebSocketImpl::_socket;
WebSocketImpl::StatusCallback WebSocketImpl::_onStatus;
WebSocketImpl::DataCallback WebSocketImpl::_onData;

void WebSocketImpl::Connect(const std::string& host, const std::string& port, StatusCallback onStatus,
                            DataCallback onData) {
    const std::string address = "wss://" + host + ":" + port;
    if (!_socket || _socket->Address() != address) {
        // Later callbacks are ignored as long as either one is set; only Reset makes room for new
        // ones.
        if (!_onStatus && !_onData) {
            _onStatus = std::move(onStatus);
            _onData = std::move(onData);
        }
        _socket = std::make_shared<engine::WebSocket>(address);
        _socket->OnOpen = &OnOpen;
        _socket->OnMessage = &OnMessage;
        _socket->OnClose = &OnClose;
        _socket->OnError = &OnError;
    }
    GLog::Info(fmt::format("connect:{0},socketInsID:{1}", address, _socket->InstanceId()));
    try {
        _socket->ConnectAsync();
    } catch (const std::exception& e) {
        GLog::Warning(std::string("ConnectFail-->") + e.what());
    }
}

void WebSocketImpl::Send(const std::vector<uint8_t>& bytes) {
    if (!_socket) return;
    try {
        _socket->SendAsync(bytes, static_cast<int32_t>(bytes.size()));
    } catch (const std::exception& e) {
        GLog::Info(std::string("WebSocketImpl send fail: ") + e.what());
    }
}

void WebSocketImpl::Close() {
    // Keeping the socket lets a later Connect to the same address reuse it with its handlers.
    if (_socket) _socket->CloseAsync();
}

void WebSocketImpl::Reset() {
    if (_socket) _socket->CloseAsync();
    _socket.reset();
    _onStatus = nullptr;
    _onData = nullptr;
}

void WebSocketImpl::OnOpen(engine::WebSocket*, const engine::OpenEventArgs&) {
    GLog::Info("=========== ConnectCallBack =========");
    Report(NetStatus::Connected);
}

void WebSocketImpl::OnMessage(engine::WebSocket*, engine::MessageEventArgs& e) {
    // Through the main-thread queue like the data before it: the close must not overtake it.
    if (e.RawData.empty()) {
        GLog::Info("Error:读出来的字段长度为0，后端断开byteRead一定是<0，则此时断开连接了");
        LoopManager::RunOnMainThread([] { Report(NetStatus::ServerClose); });
        return;
    }
    if (!_onData) return;
    LoopManager::RunOnMainThread([bytes = std::move(e.RawData)] {
        // Reset may have cleared the callback since the message was queued.
        if (!_onData) return;
        // The copy keeps the function alive if it calls Reset itself.
        const DataCallback callback = _onData;
        callback(bytes);
    });
}

void WebSocketImpl::OnClose(engine::WebSocket*, const engine::CloseEventArgs& e) {
    // Copies the code and reason, because the event arguments may be gone when the task runs.
    LoopManager::RunOnMainThread([code = e.Code, reason = e.Reason] {
        GLog::Info("=========== OnCloseCallBack =========" + std::to_string(code) + reason);
        Report(NetStatus::ServerClose);
    });
}

void WebSocketImpl::OnError(engine::WebSocket*, const engine::ErrorEventArgs& e) {
    GLog::Info("=========== OnErrorCallBack =========" + e.Message);
}

void WebSocketImpl::Report(NetStatus status) {
    // The status callback may be absent from the start or cleared by Reset; the status is then
    // dropped.
    if (!_onStatus) return;
    const StatusCallback callback = _onStatus;
    callback(status);
}

}  // namespace Assets::Scripts::Net
