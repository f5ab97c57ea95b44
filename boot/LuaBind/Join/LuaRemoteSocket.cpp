#include "boot/LuaBind/Join/LuaRemoteSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "foundation/Comlib/Exceptions.h"

namespace Script::LuaBind::Join {

int32_t LuaRemoteSocket::port = LuaRemoteSocket::Port;

namespace {

int32_t ReadInt32Le(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

std::string ErrnoText(const char* what, int code) { return std::string(what) + ": " + std::strerror(code); }

}  // namespace

LuaRemoteSocket::LuaRemoteSocket(std::optional<std::string> ip)
    : _luaIP(ip ? std::move(*ip) : Qy::SystemConfig::LuaRemoteIP()),
      _port(port),
      _receiveBuff(std::make_unique_for_overwrite<uint8_t[]>(RECEIVE_BUFF_SIZE)) {
    _luaFilePosDic.reserve(4096);
    _luaFileDic.reserve(4096);
}

LuaRemoteSocket::~LuaRemoteSocket() { CloseSocket(); }

std::optional<std::string> LuaRemoteSocket::ReadRemoteLuaFile(const std::string& fileName) {
    if (_luaFileDic.contains(fileName) || _luaFilePosDic.contains(fileName)) return ReadLua(fileName);
    Connect();
    if (_error) {
        const std::string reason = std::move(*_error);
        _error.reset();
        throw Qy::IOException(reason);
    }
    return std::nullopt;
}

void LuaRemoteSocket::Connect() {
    if (_state == State::Idle) StartConnect();
}

bool LuaRemoteSocket::IsSettled() const { return _hasPackage || _state == State::Failed || _state == State::Closed; }

void LuaRemoteSocket::Close() {
    CloseSocket();
    if (_state != State::Failed) _state = State::Closed;
    _luaFileDic.clear();
}

void LuaRemoteSocket::CloseSocket() {
    if (_pollHook >= 0 && _engine && engine::Engine::Current() == _engine) _engine->RemoveFrameHook(_pollHook);
    _pollHook = -1;
    _engine = nullptr;
    if (_client >= 0) ::close(_client);
    _client = -1;
}

void LuaRemoteSocket::StartConnect() {
    _state = State::Connecting;
    _lastActivity = std::chrono::steady_clock::now();
    sockaddr_storage address{};
    socklen_t addressLength = 0;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (::inet_pton(AF_INET, _luaIP.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(_port));
        addressLength = sizeof(sockaddr_in);
    } else if (::inet_pton(AF_INET6, _luaIP.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(_port));
        addressLength = sizeof(sockaddr_in6);
    } else {
        // A host name would need a blocking lookup; the setting holds an address.
        Fail("the developer script address '" + _luaIP + "' is not an IP address", true);
        return;
    }
    _client = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_client < 0) {
        Fail(ErrnoText("socket", errno), true);
        return;
    }
    const int noDelay = 1;
    const int receiveSize = CLIENT_RECEIVE_SIZE;
    ::setsockopt(_client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
    ::setsockopt(_client, SOL_SOCKET, SO_RCVBUF, &receiveSize, sizeof(receiveSize));
    if (::connect(_client, reinterpret_cast<const sockaddr*>(&address), addressLength) == 0) {
        _state = State::Connected;
    } else if (errno != EINPROGRESS) {
        Fail(ErrnoText("connect", errno), true);
        return;
    }
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) {
        Fail("no engine to receive on", true);
        return;
    }
    _engine = engine;
    _pollHook = engine->AddFrameHook(engine::FramePhase::Pump, [this] { Poll(); });
}

void LuaRemoteSocket::Poll() {
    if (_state == State::Connecting) CheckConnected();
    if (_state == State::Connected) ReceiveLuaFile();
}

void LuaRemoteSocket::CheckConnected() {
    pollfd pfd{_client, POLLOUT, 0};
    if (::poll(&pfd, 1, 0) <= 0) {
        if (TimedOut()) Fail("connecting timed out", true);
        return;
    }
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(_client, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) {
        Fail(ErrnoText("connect", error), true);
        return;
    }
    _state = State::Connected;
    _lastActivity = std::chrono::steady_clock::now();
}

bool LuaRemoteSocket::TimedOut() const {
    return std::chrono::steady_clock::now() - _lastActivity > std::chrono::milliseconds(RECEIVE_TIMEOUT_MS);
}

void LuaRemoteSocket::ReceiveLuaFile() {
    while (_state == State::Connected) {
        // The size word first, then exactly the package: bytes of a following package stay in the socket.
        const int32_t want = _needSize < 0 ? PACKAGE_HEADER_SIZE - _received : _needSize - _received;
        const int32_t ask = want < CLIENT_RECEIVE_SIZE ? want : CLIENT_RECEIVE_SIZE;
        const ssize_t count = ::recv(_client, _receiveBuff.get() + _received, static_cast<size_t>(ask), 0);
        if (count < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if ((!_hasPackage || _received > 0) && TimedOut()) Fail("no data for 30 s", true);
                return;
            }
            Fail(ErrnoText("recv", errno), true);
            return;
        }
        if (count == 0) {
            if (_received > 0 || !_hasPackage) {
                Fail("the server closed the connection", true);
            } else {
                CloseSocket();
                _state = State::Closed;
            }
            return;
        }
        _received += static_cast<int32_t>(count);
        _lastActivity = std::chrono::steady_clock::now();
        if (_needSize < 0) {
            if (_received < PACKAGE_HEADER_SIZE) continue;
            _needSize = ReadInt32Le(_receiveBuff.get());
            if (_needSize < PACKAGE_HEADER_SIZE || _needSize > RECEIVE_BUFF_SIZE) {
                Fail(
                    "package size " + std::to_string(_needSize) + " is outside 4.." + std::to_string(RECEIVE_BUFF_SIZE),
                    true);
                return;
            }
        }
        if (_received < _needSize) continue;
        engine::Console::Log("接收到包体大小:" + std::to_string(_needSize));
        LoadPackage(_receiveBuff.get(), _needSize);
        _needSize = -1;
        _received = 0;
    }
}

bool LuaRemoteSocket::LoadPackage(const uint8_t* package, int32_t size) {
    std::string block;
    try {
        block = DeCompressByte(package, PACKAGE_HEADER_SIZE, size - PACKAGE_HEADER_SIZE);
    } catch (const std::exception& e) {
        Fail(e.what(), true);
        return false;
    }
    if (!ReadAllLuaFile(std::move(block))) {
        Fail("the script package is malformed", false);
        return false;
    }
    _hasPackage = true;
    return true;
}

void LuaRemoteSocket::Fail(const std::string& reason, bool writeLine) {
    if (writeLine) {
        engine::Console::Error("needSize:" + std::to_string(_needSize) + "receiveLen:" + std::to_string(_received) +
                               "\n" + reason);
    }
    CloseSocket();
    _state = State::Failed;
    _error = reason;
}

std::string LuaRemoteSocket::DeCompressByte(const uint8_t* buffer, int32_t index, int32_t size) {
    if (index < 0 || size < 0) throw Qy::IOException("DeCompressByte: negative index or size");
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) throw Qy::IOException("Could not start the inflater.");
    zs.next_in = const_cast<Bytef*>(buffer + index);
    zs.avail_in = static_cast<uInt>(size);
    std::string out;
    char chunk[65536];
    int ret = Z_OK;
    while (ret != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof(chunk);
        ret = inflate(&zs, Z_NO_FLUSH);
        if (ret != Z_OK && ret != Z_STREAM_END) {
            const std::string message = zs.msg ? zs.msg : (ret == Z_BUF_ERROR ? "truncated stream" : "corrupt stream");
            inflateEnd(&zs);
            throw Qy::IOException("DeCompressByte: " + message);
        }
        out.append(chunk, sizeof(chunk) - zs.avail_out);
        if (static_cast<int64_t>(out.size()) >= POS_FACTOR) {
            inflateEnd(&zs);
            throw Qy::IOException("DeCompressByte: the script block inflates past 100000000 bytes");
        }
    }
    inflateEnd(&zs);
    return out;
}

bool LuaRemoteSocket::ReadAllLuaFile(std::string buff) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(buff.data());
    const int64_t length = static_cast<int64_t>(buff.size());
    std::unordered_map<std::string, int64_t> positions;
    positions.reserve(4096);
    int64_t pos = 0;
    std::string problem;
    if (length < 4) {
        problem = "the block has no length word";
    } else {
        const int64_t total = ReadInt32Le(bytes);
        if (total >= 6) {
            if (total > length) {
                problem = "the block length " + std::to_string(total) + " runs past the package";
            } else {
                pos = 4;
                while (pos + 1 < total) {
                    if (pos + 4 > total) {
                        problem = "a record header runs past the block";
                        break;
                    }
                    const int64_t n = bytes[pos];
                    const int64_t c = static_cast<int64_t>(bytes[pos + 1]) | static_cast<int64_t>(bytes[pos + 2]) << 8 |
                                      static_cast<int64_t>(bytes[pos + 3]) << 16;
                    if (pos + 4 + n + c > total) {
                        problem = "a record runs past the block";
                        break;
                    }
                    pos += 4;
                    std::string name(buff, static_cast<size_t>(pos), static_cast<size_t>(n));
                    pos += n;
                    positions[std::move(name)] = c * POS_FACTOR + pos;
                    pos += c;
                }
            }
        }
    }
    if (!problem.empty()) {
        engine::Console::Error("pos=" + std::to_string(pos) + " buffLen=" + std::to_string(length) + "\n" + problem);
        return false;
    }
    // Positions point into this block only: names of an earlier package go with it, and so do the
    // scripts already cut out of it.
    _luaBytes = std::move(buff);
    _luaFilePosDic = std::move(positions);
    _luaFileDic.clear();
    return true;
}

std::string LuaRemoteSocket::ReadLua(const std::string& fileName) {
    if (auto cut = _luaFileDic.find(fileName); cut != _luaFileDic.end()) return cut->second;
    const auto found = _luaFilePosDic.find(fileName);
    if (found == _luaFilePosDic.end()) throw Qy::ArgumentException("no script '" + fileName + "' in the package");
    const int64_t length = found->second / POS_FACTOR;
    const int64_t offset = found->second % POS_FACTOR;
    std::string bytes(_luaBytes, static_cast<size_t>(offset), static_cast<size_t>(length));
    return _luaFileDic.emplace(fileName, std::move(bytes)).first->second;
}

}  // namespace Script::LuaBind::Join
