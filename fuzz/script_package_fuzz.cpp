// The developer script server's stream: size-worded zlib packages of script blocks, run through the
// socket's package loader as the receive loop hands them over. A package loads whole or not at
// all: once loaded, every script of its block reads back with the block's bytes and names of an
// earlier package are gone; a refused package ends the connection, and the next read raises
// Qy::IOException once.
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "boot/LuaBind/Join/LuaRemoteSocket.h"
#include "foundation/Comlib/Exceptions.h"
#include "fuzz/FuzzCheck.h"

namespace {

using Script::LuaBind::Join::LuaRemoteSocket;

int32_t Int32Le(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

// The scripts of an inflated block, by the layout the socket documents; the later of a repeated
// name wins.
std::map<std::string, std::string> Scripts(const std::string& block) {
    std::map<std::string, std::string> scripts;
    const auto* b = reinterpret_cast<const uint8_t*>(block.data());
    const int64_t total = Int32Le(b);
    for (int64_t pos = 4; total >= 6 && pos + 1 < total;) {
        const int64_t n = b[pos];
        const int64_t c = int64_t{b[pos + 1]} | int64_t{b[pos + 2]} << 8 | int64_t{b[pos + 3]} << 16;
        scripts[block.substr(pos + 4, n)] = block.substr(pos + 4 + n, c);
        pos += 4 + n + c;
    }
    return scripts;
}

const std::string kNever = "\x01never";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LuaRemoteSocket socket(std::string("127.0.0.1"));
    std::map<std::string, std::string> loaded;
    size_t at = 0;
    while (size - at >= LuaRemoteSocket::PACKAGE_HEADER_SIZE) {
        const int32_t need = Int32Le(data + at);
        // The receive loop refuses these sizes before any package is loaded, and waits for the rest.
        if (need < LuaRemoteSocket::PACKAGE_HEADER_SIZE || need > LuaRemoteSocket::RECEIVE_BUFF_SIZE) break;
        if (size - at < static_cast<size_t>(need)) break;
        const uint8_t* package = data + at;
        at += static_cast<size_t>(need);

        if (!socket.LoadPackage(package, need)) {
            FUZZ_CHECK(socket.IsSettled(), "a refused package ends the connection");
            bool raised = false;
            try {
                (void)socket.ReadRemoteLuaFile(kNever);
            } catch (const Qy::IOException&) {
                raised = true;
            }
            FUZZ_CHECK(raised, "the first read after a refusal raises");
            FUZZ_CHECK(socket.ReadRemoteLuaFile(kNever) == std::nullopt, "later reads give none");
            // What was loaded before the refusal stays as it was.
            for (const auto& [name, content] : loaded) {
                FUZZ_CHECK(socket.ReadRemoteLuaFile(name) == content, "an earlier package's script is kept");
            }
            return 0;
        }
        FUZZ_CHECK(socket.HasPackage(), "a loaded package is held");
        const std::string block = LuaRemoteSocket::DeCompressByte(package, LuaRemoteSocket::PACKAGE_HEADER_SIZE,
                                                                  need - LuaRemoteSocket::PACKAGE_HEADER_SIZE);
        const auto scripts = Scripts(block);
        for (const auto& [name, content] : scripts) {
            FUZZ_CHECK(socket.ReadRemoteLuaFile(name) == content, "each script reads back as the block holds it");
            FUZZ_CHECK(socket.ReadLua(name) == content, "the same bytes on every read");
        }
        for (const auto& [name, content] : loaded) {
            if (scripts.contains(name)) continue;
            bool gone = false;
            try {
                (void)socket.ReadLua(name);
            } catch (const Qy::ArgumentException&) {
                gone = true;
            }
            FUZZ_CHECK(gone, "a script of an earlier package goes with it");
        }
        loaded = scripts;
    }
    return 0;
}
