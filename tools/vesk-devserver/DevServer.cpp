/*
 * Runs a local development server: it serves a content folder over HTTP, can answer router
 * requests from a JSON file, and can host a WebSocket and a KCP server beside it. Rescan loads
 * files into the shared State, and Serve hands their bytes to the HTTP server, altered when a
 * fault asks for it. RouterReply takes sizes and hashes from the same State. The mutex in State
 * guards both maps, and Serve locks it itself, so a caller must not hold it. File names pass
 * through Normal before they are used as keys.
 */
#include "tools/vesk-devserver/DevServer.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <span>
#include <stdexcept>
#include <system_error>

#include "foundation/Util/Md5Util.h"

namespace vesk::devserver {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

constexpr size_t kSlowPieceBytes = 16 * 1024;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Md5Of(const std::string& bytes) {
    return Qy::Md5Util::FormatMd5(
        Qy::Md5Util::CreateMd5(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
}

// "a/b.zip", "/a/b.zip" and "a\b.zip" all name the same file.
std::string Normal(std::string file) {
    std::replace(file.begin(), file.end(), '\\', '/');
    while (!file.empty() && file.front() == '/') file.erase(0, 1);
    return file;
}

}  // namespace

struct DevServer::State {
    struct File {
        // The bytes as read from disk. Faults change only the copy that Serve sends out.
        std::string bytes;
        // Hash of the unaltered bytes. While empty, it marks an entry that Rescan has only just
        // created.
        std::string md5;
    };
    mutable std::mutex mutex;
    std::map<std::string, File> files;
    std::map<std::string, ContentFault> faults;
};

DevServer::DevServer(DevServerOptions options)
    : _options(std::move(options)),
      _http(engine::testing::HttpServerOptions{.tls = false, .port = _options.port}),
      _state(std::make_unique<State>()) {
    // A negative port means no such server. The pointer then stays null, which Stop checks for;
    // the KCP server below follows the same rule.
    if (_options.gamePort >= 0) {
        _game = std::make_unique<engine::testing::WsServer>(
            engine::testing::WsServerOptions{.tls = _options.gameTls, .port = _options.gamePort});
    }
    if (_options.kcpPort >= 0) {
        _kcp =
            std::make_unique<engine::testing::KcpServer>(engine::testing::KcpServerOptions{.port = _options.kcpPort});
    }
    Rescan();
    // The report endpoint takes every loss-code and activation report; the request log keeps them.
    _http.Handle("POST", "/report", [](const engine::testing::HttpRequestRecord&) {
        engine::testing::HttpReply reply;
        reply.body = R"({"code":0})";
        reply.contentType = "application/json";
        return reply;
    });
    if (!_options.routerFile.empty()) {
        // RouterReply reads the file again for each request, so edits show without a restart. An
        // exception becomes a 500 reply that carries the reason.
        _http.Handle("GET", "/router", [this](const engine::testing::HttpRequestRecord&) {
            engine::testing::HttpReply reply;
            try {
                reply.body = RouterReply().dump();
                reply.contentType = "application/json";
            } catch (const std::exception& e) {
                reply.status = 500;
                reply.body = std::string("router file: ") + e.what();
            }
            return reply;
        });
    }
}

// The router handler captures this and reads _state, so the HTTP server is stopped before the
// members are destroyed.
DevServer::~DevServer() { Stop(); }

void DevServer::Stop() {
    _http.Stop();
    if (_game) _game->Stop();
    if (_kcp) _kcp->Stop();
}

std::string DevServer::ContentUrl(const std::string& file) const { return _http.Url("/" + Normal(file)); }

// An element {"file": "a/b.zip"} comes out with url and url2 pointing at this server, size as a
// decimal string and sign as the MD5, and without "file".
json DevServer::RouterReply() const {
    json reply = json::parse(ReadAll(_options.routerFile));
    if (!reply.is_object()) throw std::runtime_error(_options.routerFile + " does not hold a JSON object");
    // Fills url, url2, size and sign of a member naming a content file under `fileKey`.
    const auto fill = [this](json& target, const std::string& fileKey, const char* urlKey, const char* url2Key) {
        if (!target.contains(fileKey)) return;
        const std::string file = Normal(target[fileKey].get<std::string>());
        // ContentUrl is called below while this is held, so it must not lock the mutex itself:
        // std::mutex is not recursive.
        std::lock_guard lock(_state->mutex);
        const auto it = _state->files.find(file);
        if (it == _state->files.end()) throw std::runtime_error("no content file " + file);
        const std::string url = ContentUrl(file);
        // Values already in the router file win, here and for the members below, so a test can set
        // its own URL, size or hash.
        if (!target.contains(urlKey)) target[urlKey] = url;
        if (!target.contains(url2Key)) target[url2Key] = url;
        if (!target.contains("size")) target["size"] = std::to_string(it->second.bytes.size());
        if (!target.contains("sign")) target["sign"] = it->second.md5;
        target.erase(fileKey);
    };
    if (reply.contains("UpdateList") && reply["UpdateList"].is_array()) {
        for (json& element : reply["UpdateList"]) {
            if (element.is_object()) fill(element, "file", "url", "url2");
        }
    }
    // Here the members land at the top level of the reply, size and sign included.
    fill(reply, "newPacketFile", "newPacket", "newPacket2");
    return reply;
}

void DevServer::Rescan() {
    std::error_code ec;
    if (_options.root.empty() || !fs::is_directory(_options.root, ec)) return;
    std::vector<std::string> changed;
    for (const auto& entry : fs::recursive_directory_iterator(_options.root, ec)) {
        if (!entry.is_regular_file()) continue;
        const std::string file = Normal(entry.path().lexically_relative(_options.root).generic_string());
        std::string bytes = ReadAll(entry.path());
        // Locked file by file and only after the disk read, so a router request need not wait for
        // the whole scan.
        std::lock_guard lock(_state->mutex);
        State::File& known = _state->files[file];
        // A new entry starts with empty bytes, which would equal those of an empty file. Its empty
        // md5 tells the two apart, so empty files are hashed and served as well.
        if (known.bytes == bytes && !known.md5.empty()) continue;
        known.md5 = Md5Of(bytes);
        known.bytes = std::move(bytes);
        changed.push_back(file);
    }
    // Waits until the loop has released the lock, since Serve takes the same mutex.
    for (const std::string& file : changed) Serve(file);
}

void DevServer::SetFault(const std::string& file, ContentFault fault) {
    const std::string name = Normal(file);
    {
        std::lock_guard lock(_state->mutex);
        _state->faults[name] = fault;
    }
    // The HTTP server carries out the range, cut-off and speed faults. wrongMd5 is not passed on
    // here; Serve applies it by changing the bytes.
    engine::testing::HttpFault http;
    http.ignoreRange = fault.noRange;
    http.cutBodyShort = fault.dropConnection;
    if (fault.slowSeconds > 0) {
        http.chunkBytes = kSlowPieceBytes;
        http.chunkDelaySeconds = fault.slowSeconds;
    }
    http.times = fault.times;
    if (fault.times > 0) http.method = "GET";  // a HEAD must not use up the count
    _http.SetFault("/" + name, http);
    Serve(name);
}

void DevServer::ClearFault(const std::string& file) {
    const std::string name = Normal(file);
    {
        std::lock_guard lock(_state->mutex);
        _state->faults.erase(name);
    }
    _http.ClearFault("/" + name);
    // Serves the file again from the stored bytes, which undoes a wrongMd5 change.
    Serve(name);
}

void DevServer::Serve(const std::string& file) {
    std::string bytes;
    {
        std::lock_guard lock(_state->mutex);
        const auto it = _state->files.find(file);
        // A fault may be set or cleared for a file not scanned yet. There is nothing to serve
        // then, and a stored fault is picked up when Rescan finds the file.
        if (it == _state->files.end()) return;
        // Works on a copy, so the stored bytes and their hash stay true to the disk.
        bytes = it->second.bytes;
        const auto fault = _state->faults.find(file);
        if (fault != _state->faults.end() && fault->second.wrongMd5) {
            // For a file with content, XOR with a nonzero value changes the last byte whatever it
            // was, such as 0x41 to 0x1B. The length stays the same, so only the hash gives the
            // change away.
            if (bytes.empty())
                bytes = "x";  // an empty file has no byte to change
            else
                bytes.back() = static_cast<char>(bytes.back() ^ 0x5A);
        }
    }
    _http.ServeBytes("/" + file, std::move(bytes));
}

}  // namespace vesk::devserver
