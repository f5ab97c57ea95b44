#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/socket/WebSocket.h"
#include "net/Net/NetStatus.h"

namespace Assets::Scripts::Net {

// The scripts' second, simpler WebSocket client: always "wss", every message's bytes to one data
// callback, Connected and ServerClose to one status callback. The first Connect's callbacks serve
// the process. Main thread only.
class WebSocketImpl {
public:
    using StatusCallback = std::function<void(Qy::NetStatus)>;
    using DataCallback = std::function<void(const std::vector<uint8_t>&)>;

    // Opens "wss://host:port"; the socket already on that address connects again instead. An
    // earlier socket on another address is left open and keeps delivering.
    static void Connect(const std::string& host, const std::string& port, StatusCallback onStatus, DataCallback onData);
    // One binary message; nothing without a socket.
    static void Send(const std::vector<uint8_t>& bytes);
    // Closes the socket, which stays the current one.
    static void Close();

    // Forgets the socket and both callbacks (shut-down and tests).
    static void Reset();

private:
    friend struct WebSocketImplProbe;

    static void OnOpen(engine::WebSocket* sender, const engine::OpenEventArgs& e);
    static void OnMessage(engine::WebSocket* sender, engine::MessageEventArgs& e);
    static void OnClose(engine::WebSocket* sender, const engine::CloseEventArgs& e);
    static void OnError(engine::WebSocket* sender, const engine::ErrorEventArgs& e);
    static void Report(Qy::NetStatus status);

    static std::shared_ptr<engine::WebSocket> _socket;
    static StatusCallback _onStatus;
    static DataCallback _onData;
};

}  // namespace Assets::Scripts::Net
