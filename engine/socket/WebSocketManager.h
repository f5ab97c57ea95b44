#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Engine;

namespace detail {
struct WebSocketIo;
}

// The engine's WebSocket I/O (made on first use, Of): the io_context, the TLS settings and the live
// connections. From the first connect on, the io_context is polled in the engine's Pump phase, so
// every socket event is raised there, ahead of Update: what a handler posts to the main thread is
// seen by that frame's Update. Nothing runs on a thread of its own; connections still live when it
// goes at quit are dropped without further events. Main thread only.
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

    // For sockets: the I/O, with its Pump hook in place.
    detail::WebSocketIo& Io();

private:
    Engine& _engine;
    std::string _trustedCaFile;
    std::unique_ptr<detail::WebSocketIo> _io;
    int32_t _pollHook = 0;  // 0 until the first connect
};

}  // namespace engine
