#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/testing/HttpServer.h"
#include "engine/testing/KcpServer.h"
#include "engine/testing/WsServer.h"

namespace vesk::devserver {

struct DevServerOptions {
    // The content folder: every file under it is served at "/" + its relative path.
    std::string root{};
    // The router's reply (a JSON object, read at each request); empty: no router.
    std::string routerFile{};
    // 0: one the OS picks.
    int port = 0;
    // The game server: off when negative, else its port (0: one the OS picks); "wss" when gameTls.
    int gamePort = -1;
    bool gameTls = false;
    // The reliable-UDP game server: off when negative, else its UDP port (0: one the OS picks).
    int kcpPort = -1;
};

// Ways one content file can misbehave.
struct ContentFault {
    bool wrongMd5 = false;        // serve the file with its last byte changed: same size, other digest
    bool noRange = false;         // answer 200 with the whole file whatever Range asks
    bool dropConnection = false;  // GET: announce the whole length, send half, then close
    double slowSeconds = 0;       // pause before each 16 KiB piece of the body after the first
    // The switches but wrongMd5 apply to the next this many GETs, then clear; 0: until cleared.
    int32_t times = 0;
};

// The development stand-in for the maker's router and content servers on 127.0.0.1, over the
// loopback HttpServer of engine/testing.
//
// Router: GET /router answers the router file with its update archives filled in from the content
// folder: each element of "UpdateList" that names a "file" (relative to the root) gets "url" and
// "url2" (its address here), "size" (its length as text) and "sign" (its MD5), unless the element
// sets them itself; "file" is dropped. A "newPacketFile" member fills "newPacket", "newPacket2",
// "size" and "sign" in the same way. An unreadable router file answers 500 with the reason.
// Reports: POST /report answers {"code":0}.
// Content: HEAD and GET of every file, with single ranges (206, 416), and the fault switches.
// Every method is safe from any thread.
class DevServer {
public:
    explicit DevServer(DevServerOptions options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    int Port() const { return _http.Port(); }
    std::string RouterUrl() const { return _http.Url("/router"); }
    // Takes POSTed reports (answers {"code":0}); they stay in Http()'s request log.
    std::string ReportUrl() const { return _http.Url("/report"); }
    // The address of a file given relative to the content folder.
    std::string ContentUrl(const std::string& file) const;
    // The reply GET /router gives now; throws std::runtime_error when the router file is unreadable.
    nlohmann::ordered_json RouterReply() const;

    // Reads the content folder again (files added, changed or removed); faults stay.
    void Rescan();
    void SetFault(const std::string& file, ContentFault fault);
    void ClearFault(const std::string& file);

    // The server underneath, for its request log and finer faults.
    engine::testing::HttpServer& Http() { return _http; }

    // The game server (echoes binary messages, answers the heartbeat), or null when off.
    engine::testing::WsServer* Game() { return _game.get(); }
    // "" when the game server is off.
    std::string GameUrl() const { return _game ? _game->Url() : std::string(); }
    // The reliable-UDP game server (handshake, echo, heartbeat count on 127.0.0.1), or null when off.
    engine::testing::KcpServer* Kcp() { return _kcp.get(); }

    void Stop();

private:
    struct State;
    void Serve(const std::string& file);

    DevServerOptions _options;
    engine::testing::HttpServer _http;
    std::unique_ptr<engine::testing::WsServer> _game;
    std::unique_ptr<engine::testing::KcpServer> _kcp;
    std::unique_ptr<State> _state;
};

}  // namespace vesk::devserver
