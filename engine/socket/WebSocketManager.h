#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Engine;

namespace detail {
struct WebSocketIo;
}

// The per-frame step of the engine's WebSockets: polls their I/O in its Update, where every
// socket event is raised. The service puts it on a hidden object kept across scenes when a socket
// connects; nothing else needs to add it.
class WebSocketManager final : public Component {
public:
    void Update() override;
};

// The engine's WebSocket I/O (made on first use, Of): the io_context its manager polls, the TLS
// settings and the live connections. Nothing runs on a thread of its own; connections still live
// when it goes at quit are dropped without further events. Main thread only.
class WebSocketService {
public:
    explicit WebSocketService(Engine& engine);
    ~WebSocketService();
    WebSocketService(const WebSocketService&) = delete;
    WebSocketService& operator=(const WebSocketService&) = delete;

    static WebSocketService& Of(Engine& engine);

    // A PEM file of CAs trusted besides the system's, for "wss" connections started from now on.
    void SetTrustedCaFile(std::string path);
    const std::string& TrustedCaFile() const { return _trustedCaFile; }

    // Runs the socket work that is ready, without waiting; returns the number of steps run.
    size_t Poll();
    // Connections connecting, open or closing.
    size_t LiveCount() const;

    // For sockets: the I/O, with the manager in place to poll it.
    detail::WebSocketIo& Io();

private:
    void EnsureManager();

    std::string _trustedCaFile;
    std::unique_ptr<detail::WebSocketIo> _io;
    Ref<WebSocketManager> _manager;
};

}  // namespace engine
