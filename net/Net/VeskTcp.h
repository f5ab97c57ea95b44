#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/socket/WebSocket.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Comlib/Tools/ByteArray.h"
#include "net/Net/NetStatus.h"

namespace Qy {

// The game-server connection: one WebSocket at a time, every binary message handed whole to the
// scripts, sends as single binary messages, connection changes reported as NetStatus values. It
// frames nothing but the heartbeat and never retries. Both callbacks run at a scheduler tick,
// through the one main-thread queue, so their order is the order things happened. Main thread only.
class VeskTcp {
public:
    using ByteArrayPtr = Assets::Plugins::Scripts::Comlib::Tools::ByteArrayPtr;
    using ReadCallback = std::function<void(const ByteArrayPtr&)>;
    using StatusCallback = std::function<void(NetStatus)>;

    static constexpr int32_t CONNECT_TIMEOUT = 5;
    // Scripts read and write these; the transport does not use CONNECT_CHECK or negation.
    static bool CONNECT_CHECK;
    static std::shared_ptr<engine::WebSocket> webSocket;
    static int32_t negation;

    // Either may be null.
    static void InitFuncs(ReadCallback onLuaRead, StatusCallback netStateChange);
    // host is the whole address when it starts with "wss://"; else "ws://{host}:{port}/websocket".
    // wss is only logged.
    static void Connect(const std::string& host, int32_t port, const std::optional<std::string>& wss);
    static bool IsConnected();
    // Forgets the socket; stores ClientClose without reporting it.
    static void Close();
    static void Send(const std::vector<uint8_t>& buffer);
    static void Send(const std::vector<uint8_t>& buffer, int32_t length);
    // Sends byteArr's luaData whole; the flags are not used.
    static void EncryptAndSend(uint8_t compress, const ByteArrayPtr& byteArr, bool encrypt);
    // 00 00 00 01 FF.
    static void SendHB();
    static void SetNetstatus(NetStatus status);
    // buffer becomes a new ByteArray's luaData; with echo (or OpenEcho) its bytes are dumped to
    // the engine console when it is handed on. compress and time are not used.
    static void IoCompletePacket(uint8_t compress, std::vector<uint8_t> buffer, bool echo, int64_t time);
    // Dumps every packet sent and received to the engine console from now on. Off at start:
    // packets carry tokens.
    static void OpenEcho();
    // Throws Qy::IndexOutOfRangeException when size exceeds the buffer.
    static void EchoByte(const std::vector<uint8_t>* buffer, int32_t size, std::string_view caption);
    static void EchoByte1(int32_t first, int32_t second);

    // The last status set.
    static NetStatus CurrentStatus() { return _currentStatus; }

private:
    friend struct VeskTcpProbe;

    static void ConnectCallBack(engine::WebSocket* sender, const engine::OpenEventArgs& e);
    static void ReceiveCallBack(engine::WebSocket* sender, engine::MessageEventArgs& e);
    static void OnCloseCallBack(engine::WebSocket* sender, const engine::CloseEventArgs& e);
    static void OnErrorCallBack(engine::WebSocket* sender, const engine::ErrorEventArgs& e);
    static bool CheckCallbackSocketValid(const engine::WebSocket* sender, std::string_view handler);
    static void CheckConnectTimeOut();
    static void ClearSetTimeOut();
    static void ReceiveSingle(std::vector<uint8_t> bytes);

    static NetStatus _currentStatus;
    static ReadCallback _onLuaRead;
    static StatusCallback _netStateChange;
    static ByteArrayPtr _sendByte;
    static LoopKey _connectTimeOut;  // null while no time-out is armed
    static bool _echo;
};

}  // namespace Qy
