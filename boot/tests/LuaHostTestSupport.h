#pragma once
// What the Lua host's tests share: the entry object's part, a world with loose script files, a
// loopback developer script server and the developer package format.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "boot/LuaBind/Join/LuaEngine.h"
#include "boot/LuaBind/Join/LuaHostHooks.h"
#include "boot/LuaBind/Join/LuaRegister.h"
#include "boot/LuaBind/Join/LuaRemoteSocket.h"
#include "boot/Util/SystemConfig.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Comlib/Tools/ByteArray.h"
#include "foundation/Util/RoutineUtil.h"

namespace lua_host_test {

// The entry object's part: it ticks the scheduler each frame and hosts the shared routines.
struct Ticker : engine::Component {
    void Update() override { Qy::LoopManager::Loop(); }
};

// What the scripts tell the test.
struct Trace {
    static inline std::vector<std::string> lines;
};

inline void RegisterTraceType(engine::reflect::Registry& registry) {
    registry.Class<Trace>("LuaHostTest.Trace").Abstract().StaticMethod("Add", [](const std::string& line) {
        Trace::lines.push_back(line);
    });
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh engine with the entry object, loose scripts in a temporary folder and no host services.
class HostWorld {
public:
    HostWorld() {
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::InitLog();
        Qy::SystemConfig::EnsureInitialised();
        Qy::SystemConfig::IsDebug = false;
        Qy::SystemConfig::IsLuaFromAb = false;
        Qy::SystemConfig::IsLua64 = true;
        Qy::SystemConfig::LuaFilePath = scripts.Str();
        entry = engine::GameObject::Create("Main")->AddComponent<Ticker>();
        Plugins::Scripts::Util::RoutineUtil::Init(entry);
        Trace::lines.clear();
        Script::LuaBind::Join::LuaRegister::AddScriptTypes(&RegisterTraceType);
    }
    ~HostWorld() {
        // The hooks first: they may point at a test's locals, gone by now.
        Script::LuaBind::Join::LuaHostHooks::Reset();
        Script::LuaBind::Join::LuaEngine::Instance().DestroyClient(true, nullptr);
        Script::LuaBind::Join::LuaEngine::DestroyInstance();
        Script::LuaBind::Join::LuaRegister::Reset();
        Script::LuaBind::Join::LuaRemoteSocket::port = Script::LuaBind::Join::LuaRemoteSocket::Port;
        Qy::LoopManager::Dispose();
    }

    void WriteScript(const std::string& name, const std::string& code) const {
        WriteText(scripts.Path() / (name + ".lua"), code);
    }
    // Steps until the condition holds, with a generous frame budget: a loopback server thread may
    // need many empty frames before its bytes arrive.
    bool RunUntil(const std::function<bool()>& condition) { return harness.RunUntil(condition); }

    engine::testing::Harness harness;
    engine::testing::TempDir scripts{"vesk-lua-scripts"};
    Ticker* entry = nullptr;
};

inline std::string Int32Le(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
            static_cast<char>(v >> 24 & 0xFF)};
}

// The script block: length word, then name length, 24-bit content length, name, content.
inline std::string ScriptBlock(const std::vector<std::pair<std::string, std::string>>& scripts) {
    std::string records;
    for (const auto& [name, content] : scripts) {
        const auto c = static_cast<uint32_t>(content.size());
        records += static_cast<char>(name.size());
        records += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8 & 0xFF), static_cast<char>(c >> 16 & 0xFF)};
        records += name;
        records += content;
    }
    return Int32Le(static_cast<int32_t>(records.size() + 4)) + records;
}

// The package: length word, then the zlib stream of the block.
inline std::string Package(const std::string& block) {
    using Assets::Plugins::Scripts::Comlib::Tools::ByteArray;
    const std::vector<uint8_t> compressed = ByteArray::CompressByte(std::vector<uint8_t>(block.begin(), block.end()));
    return Int32Le(static_cast<int32_t>(compressed.size() + 4)) + std::string(compressed.begin(), compressed.end());
}

// A developer script server on 127.0.0.1: accepts one client, sends the bytes, then closes or
// keeps the connection until the client closes it.
class ScriptServer {
public:
    explicit ScriptServer(std::string bytes, bool closeAfterSend = true) {
        _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        ::listen(_listener, 1);
        socklen_t length = sizeof(address);
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this, bytes = std::move(bytes), closeAfterSend] { Serve(bytes, closeAfterSend); });
    }
    ~ScriptServer() {
        _stop = true;
        _thread.join();
        ::close(_listener);
    }
    int32_t Port() const { return _port; }

private:
    bool Wait(int fd) {
        pollfd pfd{fd, POLLIN, 0};
        while (!_stop) {
            if (::poll(&pfd, 1, 20) > 0) return true;
        }
        return false;
    }
    void Serve(const std::string& bytes, bool closeAfterSend) {
        if (!Wait(_listener)) return;
        const int client = ::accept(_listener, nullptr, nullptr);
        if (client < 0) return;
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        if (!closeAfterSend) {
            char sink[64];
            while (Wait(client) && ::recv(client, sink, sizeof(sink), 0) > 0) {
            }
        }
        ::close(client);
    }

    int _listener = -1;
    int32_t _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

}  // namespace lua_host_test
