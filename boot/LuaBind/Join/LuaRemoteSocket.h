#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
class Engine;
}

namespace Script::LuaBind::Join {

// The client of the developer script server (debug builds): one TCP connection to the developer's
// address that delivers zlib-compressed packages of script files; the client sends nothing.
//
// Package: signed 32-bit little-endian total length (these 4 bytes included), then a zlib stream
// that inflates to the script block: signed 32-bit little-endian block length (included), then
// records of 1 byte name length n, 3 bytes little-endian content length c, n bytes name, c bytes
// content.
//
// The socket never blocks: it connects and receives in the engine's pump phase, and a read only
// looks at what has arrived. Each complete package replaces the one before. A package whose size is
// out of bounds, that does not inflate, or whose block has a record running past its end is
// refused whole (an error line, nothing loaded) and ends the connection; the next read then raises
// once, and later reads give none. Main thread only.
class LuaRemoteSocket {
public:
    static constexpr int32_t Port = 44587;
    // The largest package, and the buffer it is received into (allocated once per socket).
    static constexpr int32_t RECEIVE_BUFF_SIZE = 33554432;
    // The size word.
    static constexpr int32_t PACKAGE_HEADER_SIZE = 4;
    static constexpr int32_t CLIENT_RECEIVE_SIZE = 16384;
    // No byte for this long while connecting or while a package is awaited: the connection fails.
    static constexpr int32_t RECEIVE_TIMEOUT_MS = 30000;
    // Content offsets are packed below this, so an inflated block must stay below it.
    static constexpr int64_t POS_FACTOR = 100000000;

    // The port sockets connect to: Port, or a test's own server.
    static int32_t port;

    // ip: the server address (numeric IPv4 or IPv6); none takes SystemConfig.LuaRemoteIP().
    explicit LuaRemoteSocket(std::optional<std::string> ip);
    ~LuaRemoteSocket();
    LuaRemoteSocket(const LuaRemoteSocket&) = delete;
    LuaRemoteSocket& operator=(const LuaRemoteSocket&) = delete;

    // The script from the last package; none while nothing has arrived, when the package lacks the
    // name, or when the connection is gone. The first read after a failure raises Qy::IOException
    // with its reason. The first read starts the connection.
    std::optional<std::string> ReadRemoteLuaFile(const std::string& fileName);
    // Starts connecting unless done.
    void Connect();
    // A package has been loaded, or the connection failed or ended: reads will not change by waiting.
    bool IsSettled() const;
    bool HasPackage() const { return _hasPackage; }
    // Closes the connection and empties the scripts already cut out.
    void Close();

    // One non-blocking step of the receive: reads what has arrived and loads complete packages.
    void ReceiveLuaFile();
    // zlib-stream inflate of size bytes from index; throws Qy::IOException when the stream is
    // corrupt or truncated, or inflates to POS_FACTOR bytes or more.
    static std::string DeCompressByte(const uint8_t* buffer, int32_t index, int32_t size);
    // Parses the script block into the position table, replacing it; false, with an error line and
    // nothing loaded, when a record runs past the block.
    bool ReadAllLuaFile(std::string buff);
    // The cut-out bytes of a name in the position table; throws Qy::ArgumentException for a name
    // that is not there.
    std::string ReadLua(const std::string& fileName);
    // Loads one whole package as received (size word included, its size already checked against
    // the bounds); true when loaded. A package that does not inflate or whose block is malformed
    // fails the connection with the reason, which the next read raises.
    bool LoadPackage(const uint8_t* package, int32_t size);

private:
    enum class State { Idle, Connecting, Connected, Closed, Failed };

    void Poll();
    void StartConnect();
    void CheckConnected();
    // Ends the connection; the next read raises with the reason.
    void Fail(const std::string& reason, bool writeLine);
    void CloseSocket();
    bool TimedOut() const;

    std::string _luaIP;
    int32_t _port;
    State _state = State::Idle;
    int _client = -1;
    engine::Engine* _engine = nullptr;
    int32_t _pollHook = -1;
    std::unique_ptr<uint8_t[]> _receiveBuff;
    int32_t _needSize = -1;
    int32_t _received = 0;
    std::chrono::steady_clock::time_point _lastActivity;
    bool _hasPackage = false;
    std::optional<std::string> _error;
    std::string _luaBytes;
    std::unordered_map<std::string, int64_t> _luaFilePosDic;
    std::unordered_map<std::string, std::string> _luaFileDic;
};

}  // namespace Script::LuaBind::Join
