/*
 * Runs a scriptable HTTP or HTTPS server on the loopback address, on top of httplib. The
 * constructor binds the port, starts a thread for the accept loop and routes requests to
 * State::Answer, which runs on the thread of their connection. Answer logs the request and picks
 * its fault, handler or static bytes under the mutex, then works without it and gives httplib a
 * provider that streams the body. What those threads share with the test's calls lives in State.
 * Stop raises a flag that ends waits and streams, then shuts the sockets so that the threads can
 * be joined.
 */
#include "engine/testing/HttpServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/testing/TempDir.h"
#include "engine/testing/TestCertificate.h"

namespace engine::testing {

namespace {

// Largest piece handed to the socket at once; keeps big bodies streaming rather than copied.
constexpr size_t kMaxPiece = 256 * 1024;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The casts matter: tolower is undefined for a negative char, which a byte above 127 can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Reaches the listening socket, which the library keeps to itself.
template <class Base>
class Loopback final : public Base {
public:
    using Base::Base;
    int ListenSocket() const { return this->svr_sock_; }
};

// One thread per connection: the library's fixed pool would let a few delayed answers (or idle
// kept-alive connections) hold up every other request.
class ConnectionThreads final : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override {
        std::lock_guard lock(_mutex);
        // Finished threads are collected at each new connection, so the list does not grow with
        // every connection served.
        Reap();
        // Owned by both the thread and its list entry, so neither depends on how long the other
        // lives.
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([fn = std::move(fn), done] {
            fn();
            done->store(true, std::memory_order_release);
        });
        _workers.push_back({std::move(thread), std::move(done)});
    }

    void shutdown() override {
        std::list<Worker> workers;
        {
            std::lock_guard lock(_mutex);
            // Taken out under the lock but joined without it, so a long-running connection does
            // not keep the mutex held.
            workers.swap(_workers);
        }
        for (Worker& worker : workers) worker.thread.join();
    }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    // The caller holds _mutex. Only threads that have set their flag are joined, so a join here
    // waits at most for a thread's last instructions, never for a request.
    void Reap() {
        for (auto it = _workers.begin(); it != _workers.end();) {
            if (it->done->load(std::memory_order_acquire)) {
                it->thread.join();
                it = _workers.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex _mutex;
    std::list<Worker> _workers;
};

// The library offers no way to hang up on a client: find a connection's socket by its ends
// (peerPort 0: every connection to the port) and shut it, so the client sees it close.
void HangUp(int localPort, int peerPort) {
    std::error_code ec;
    // Each entry is named after an open descriptor of this process. With the error code, a folder
    // that cannot be opened gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const std::string name = entry.path().filename().string();
        int fd = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
        sockaddr_in local{}, peer{};
        socklen_t length = sizeof local;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET) continue;
        length = sizeof peer;
        // The listening socket has no peer, so it fails here and is left alone, even when every
        // connection is to be shut.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue;
        // A client in this same process holds the other end, where the two ports are swapped, so
        // its descriptor does not match. The matching one is shut but not closed: the library
        // still owns it and closes it itself.
        if (ntohs(local.sin_port) != localPort || (peerPort != 0 && ntohs(peer.sin_port) != peerPort)) continue;
        ::shutdown(fd, SHUT_RDWR);
        if (peerPort != 0) return;
    }
}

// A single "bytes=a-b", "bytes=a-" or "bytes=-n"; false for anything else (served whole).
bool ParseRange(std::string_view header, size_t size, size_t& from, size_t& to, bool& satisfiable) {
    constexpr std::string_view kPrefix = "bytes=";
    if (!header.starts_with(kPrefix)) return false;
    header.remove_prefix(kPrefix.size());
    const size_t dash = header.find('-');
    if (dash == std::string_view::npos || header.find(',') != std::string_view::npos) return false;
    const std::string_view first = header.substr(0, dash), last = header.substr(dash + 1);
    const auto number = [](std::string_view s, size_t& out) {
        return !s.empty() && std::from_chars(s.data(), s.data() + s.size(), out).ptr == s.data() + s.size();
    };
    size_t a = 0, b = 0;
    if (first.empty()) {
        if (!number(last, b)) return false;
        // A suffix counts from the end: "bytes=-500" of 2000 bytes gives from 1500 and to 2000.
        // One longer than the content is clamped to all of it, and one of zero bytes cannot be
        // satisfied.
        satisfiable = b > 0 && size > 0;
        from = size - std::min(b, size);
        to = size;
    } else {
        if (!number(first, a) || (!last.empty() && !number(last, b))) return false;
        // A reversed range counts as malformed, so the content is served whole rather than
        // answered with 416.
        if (!last.empty() && b < a) return false;
        satisfiable = a < size;
        from = a;
        // The header's last position is inclusive while `to` is exclusive: "bytes=0-99" gives 0
        // and 100. An end past the content is clamped, so "bytes=900-1999" of 1000 bytes gives 900
        // and 1000.
        to = last.empty() ? size : std::min(b + 1, size);
    }
    return true;
}

}  // namespace

std::string HttpRequestRecord::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (EqualsIgnoreCase(key, name)) return value;
    }
    return {};
}

struct HttpServer::State {
    struct Static {
        // Shared with the responses being sent, so replacing the content of a path leaves those on
        // the old bytes.
        std::shared_ptr<const std::string> bytes;
        std::string contentType;
    };
    // What goes back: a window on shared bytes, so static content is never copied per request.
    struct Outgoing {
        int status = 200;
        HttpHeaders headers;
        std::string contentType = "text/plain";
        std::shared_ptr<const std::string> bytes;
        size_t offset = 0, length = 0;
    };
    struct Load {
        int32_t now = 0, peak = 0;
    };
    // Counts a request as being answered until the response, and with it this, is destroyed.
    class Answering {
    public:
        Answering(State& state, std::string path) : _state(state), _path(std::move(path)) {
            std::lock_guard lock(_state.mutex);
            Load& load = _state.load[_path];
            // The entry stays when `now` falls back to zero, so the peak can be read after the
            // requests are over.
            load.peak = std::max(load.peak, ++load.now);
        }
        ~Answering() {
            std::lock_guard lock(_state.mutex);
            --_state.load[_path].now;
        }
        // A copy would lower the count a second time when destroyed; Answer shares one object
        // through a shared_ptr instead.
        Answering(const Answering&) = delete;
        Answering& operator=(const Answering&) = delete;

    private:
        State& _state;
        std::string _path;
    };

    std::unique_ptr<TempDir> certificateFolder;
    std::string caFile;
    std::unique_ptr<httplib::Server> server;
    // Kept as a function because `server` holds only the base type, which has no ListenSocket.
    std::function<int()> listenSocket;
    std::string scheme = "http";
    std::thread thread;
    // Lets the constructor stop waiting if the accept loop ends before it was ever seen running.
    std::atomic<bool> listenEnded{false};
    int port = 0;

    // Guards the two flags and the containers below, down to the log. Handlers, delays and body
    // writes run without it.
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool stopped = false;
    std::map<std::pair<std::string, std::string>, Handler> handlers;
    std::map<std::string, Static> statics;
    std::map<std::string, HttpFault> faults;
    std::map<std::string, Load> load;
    std::vector<HttpRequestRecord> log;

    // False when the server stopped during the wait.
    bool Wait(double seconds) {
        std::unique_lock lock(mutex);
        // wait_for returns the predicate's value, so a full time-out gives true here, and a stop
        // gives false, at once if it came before the wait.
        return !wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }

    bool Stopping() const {
        std::lock_guard lock(mutex);
        return stopping;
    }

    static HttpRequestRecord Record(const httplib::Request& req) {
        HttpRequestRecord record;
        record.method = req.method;
        record.path = req.path;
        if (const size_t q = req.target.find('?'); q != std::string::npos) record.query = req.target.substr(q + 1);
        for (const auto& [name, value] : req.headers) {
            // The library files the connection's addresses among the headers.
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") {
                continue;
            }
            record.headers.emplace_back(name, value);
        }
        if (req.is_multipart_form_data()) {
            for (const auto& [name, file] : req.files) {
                record.parts.push_back({file.name, file.filename, file.content_type, file.content});
            }
        } else {
            record.body = req.body;
        }
        return record;
    }

    static Outgoing FromStatic(const Static& content, const httplib::Request& req, bool ignoreRange) {
        Outgoing out;
        out.contentType = content.contentType;
        out.bytes = content.bytes;
        out.length = content.bytes->size();
        out.headers.emplace_back("Accept-Ranges", "bytes");
        size_t from = 0, to = 0;
        bool satisfiable = false;
        const std::string range = req.get_header_value("Range");
        // A range that is absent, malformed or ignored by a fault leaves the whole content with
        // status 200.
        if (ignoreRange || range.empty() || !ParseRange(range, out.length, from, to, satisfiable)) return out;
        const std::string total = std::to_string(out.length);
        if (!satisfiable) {
            out.status = 416;
            out.headers.emplace_back("Content-Range", "bytes */" + total);
            out.length = 0;
            return out;
        }
        out.status = 206;
        // The last position is inclusive again: for from 0 and to 100 of 1000 bytes the header
        // reads "bytes 0-99/1000" and the length is 100.
        out.headers.emplace_back("Content-Range",
                                 "bytes " + std::to_string(from) + "-" + std::to_string(to - 1) + "/" + total);
        out.offset = from;
        out.length = to - from;
        return out;
    }

    void Answer(const httplib::Request& req, httplib::Response& res) {
        HttpRequestRecord record = Record(req);
        HttpFault fault;
        Handler handler;
        const Static* content = nullptr;
        Static staticCopy;
        {
            std::lock_guard lock(mutex);
            // Logged before any fault applies, so delayed and dropped requests show up too, and
            // are there while still being answered.
            log.push_back(record);
            if (auto it = faults.find(req.path);
                it != faults.end() && (it->second.method.empty() || it->second.method == req.method)) {
                fault = it->second;
                // With times 2, the first request leaves 1 and the second reaches 0 and removes
                // the fault, though its own copy still applies. A fault that starts at 0 is never
                // counted down.
                if (it->second.times > 0 && --it->second.times == 0) faults.erase(it);
            }
            auto found = handlers.find({req.method, req.path});
            // A HEAD without a handler of its own runs the GET one, which still sees HEAD as the
            // record's method. The library then sends the headers without the body.
            if (found == handlers.end() && req.method == "HEAD") found = handlers.find({"GET", req.path});
            if (found != handlers.end()) {
                handler = found->second;
            } else if (req.method == "GET" || req.method == "HEAD") {
                if (auto it = statics.find(req.path); it != statics.end()) {
                    // Handler and content are copied out so that the mutex can be released: a
                    // handler may then call back into the server, and a delay holds up nobody
                    // else. The bytes themselves stay shared.
                    staticCopy = it->second;
                    content = &staticCopy;
                }
            }
        }
        // Created before the delay, so a waiting request counts towards the peak. The body
        // provider captures it too, which keeps the request counted until the response is gone.
        auto answering = std::make_shared<Answering>(*this, req.path);

        // A stop during the delay ends like a dropped connection. The status set below reaches no
        // client, as the socket is already shut.
        if ((fault.delaySeconds > 0 && !Wait(fault.delaySeconds)) || fault.dropConnection) {
            HangUp(req.local_port, req.remote_port);
            res.status = 500;
            return;
        }
        Outgoing out;
        // A fault's status wins over a handler, and a handler over static bytes. The faults that
        // shape the body apply to whichever was chosen.
        if (fault.status != 0) {
            out.status = fault.status;
            out.bytes = std::make_shared<const std::string>("fault " + std::to_string(fault.status));
            out.length = out.bytes->size();
        } else if (handler) {
            try {
                HttpReply reply = handler(record);
                out.status = reply.status;
                out.headers = std::move(reply.headers);
                out.contentType = std::move(reply.contentType);
                out.bytes = std::make_shared<const std::string>(std::move(reply.body));
            } catch (const std::exception& e) {
                // The exception's text goes into the body, so the client's side of a test shows
                // why its handler failed.
                out.status = 500;
                out.bytes = std::make_shared<const std::string>(std::string("handler failed: ") + e.what());
            }
            out.length = out.bytes->size();
        } else if (content) {
            out = FromStatic(*content, req, fault.ignoreRange);
        } else {
            out.status = 404;
            out.bytes = std::make_shared<const std::string>("not found: " + req.path);
            out.length = out.bytes->size();
        }

        res.status = out.status;
        for (const auto& [name, value] : out.headers) res.set_header(name, value);
        // An empty body needs no provider, and the faults that cut or pace a body have nothing to
        // act on.
        if (out.length == 0) {
            res.set_content("", out.contentType);
            return;
        }
        // Where sending ends within the shared bytes. For a cut body of 1000 bytes at offset 0
        // this is 500, while out.length, the length announced, stays 1000.
        const size_t end = out.offset + (fault.cutBodyShort ? out.length / 2 : out.length);
        const bool paced = fault.chunkBytes > 0 && fault.chunkDelaySeconds > 0;
        // Returning false makes the library close the connection where it stands.
        auto provide = [this, out, end, paced, fault, answering](size_t offset, size_t length,
                                                                 httplib::DataSink& sink) {
            // The library counts from the start of the body, not of the shared bytes: in a range
            // that starts at 900, its offset 50 is byte 950.
            const size_t at = out.offset + offset;
            if (at >= end) return false;
            size_t piece = std::min({length, end - at, kMaxPiece});
            if (paced) {
                // The first piece goes out at once. Pausing through Wait rather than sleeping lets
                // Stop break off a slow body.
                if (offset > 0 && !Wait(fault.chunkDelaySeconds)) return false;
                piece = std::min(piece, fault.chunkBytes);
            } else if (Stopping()) {
                // Checked before each piece, so a stop does not have to wait for the rest of a
                // large body.
                return false;
            }
            return sink.write(out.bytes->data() + at, piece);
        };
        if (!fault.noLength) {
            res.set_content_provider(out.length, out.contentType, std::move(provide));
            return;
        }
        res.set_chunked_content_provider(out.contentType,
                                         [provide = std::move(provide), out](size_t offset, httplib::DataSink& sink) {
                                             // Without an announced length the library does not
                                             // say how much is left, so that is worked out here. A
                                             // cut body never gets this far: provide returns false
                                             // first, and the client misses the final chunk that
                                             // done() sends.
                                             if (offset >= out.length) {
                                                 sink.done();
                                                 return true;
                                             }
                                             return provide(offset, out.length - offset, sink);
                                         });
    }
};

HttpServer::HttpServer(HttpServerOptions options) : _state(std::make_unique<State>()) {
    State& state = *_state;
    if (options.tls) {
        state.certificateFolder = std::make_unique<TempDir>("vesk-tls");
        state.caFile = (state.certificateFolder->Path() / "server.pem").string();
        const std::string key = (state.certificateFolder->Path() / "server.key").string();
        WriteTestCertificate(state.caFile, key);
        // Reads both files while being constructed, so they have to be written first.
        auto tls = std::make_unique<Loopback<httplib::SSLServer>>(state.caFile.c_str(), key.c_str());
        if (!tls->is_valid()) throw std::runtime_error("test HTTP server: TLS set-up failed");
        // The raw pointer stays valid after the move below, which hands over ownership but leaves
        // the object where it is.
        state.listenSocket = [server = tls.get()] { return server->ListenSocket(); };
        state.server = std::move(tls);
        state.scheme = "https";
    } else {
        auto plain = std::make_unique<Loopback<httplib::Server>>();
        state.listenSocket = [server = plain.get()] { return server->ListenSocket(); };
        state.server = std::move(plain);
    }
    httplib::Server& server = *state.server;
    // The library takes ownership of the queue and calls its shutdown when the accept loop ends.
    server.new_task_queue = [] { return new ConnectionThreads; };
    server.set_tcp_nodelay(true);  // answers go out in two writes; Nagle would hold the second
    // Far above the library's default, so that a client's reused connection is not closed after a
    // number of requests it did not choose.
    server.set_keep_alive_max_count(1'000'000);
    server.set_payload_max_length(size_t{256} * 1024 * 1024);
    // Ranges are ours to honour or ignore: the library would cut the body itself otherwise.
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
        // Only the parsed form is cleared. The Range header stays in the request, where FromStatic
        // reads it.
        const_cast<httplib::Request&>(req).ranges.clear();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The reference stays good because State is on the heap and the threads that use it are joined
    // before it goes.
    const auto answer = [&state](const httplib::Request& req, httplib::Response& res) { state.Answer(req, res); };
    server.Get(".*", answer);
    server.Post(".*", answer);
    server.Put(".*", answer);
    server.Patch(".*", answer);
    server.Delete(".*", answer);
    server.Options(".*", answer);

    if (options.port > 0) {
        // A failure becomes -1, as bind_to_any_port reports it, so one check below covers both
        // cases.
        state.port = server.bind_to_port("127.0.0.1", options.port) ? options.port : -1;
    } else {
        state.port = server.bind_to_any_port("127.0.0.1");
    }
    if (state.port <= 0) throw std::runtime_error("test HTTP server: cannot bind to 127.0.0.1");
    // The library listens with a backlog of 5: a burst of connections past that would wait a
    // second for the client to send its SYN again. Listening again raises it.
    ::listen(state.listenSocket(), SOMAXCONN);
    state.thread = std::thread([&state] {
        state.server->listen_after_bind();
        state.listenEnded = true;
    });
    // Stop before the accept loop runs would be lost: wait until it does.
    while (!server.is_running() && !state.listenEnded) std::this_thread::yield();
}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Stop() {
    {
        std::lock_guard lock(_state->mutex);
        // Makes the destructor's call do nothing after an explicit Stop.
        if (_state->stopped) return;
        _state->stopped = true;
        // Set under the mutex, so a waiter cannot check the flag, miss the notification and then
        // sleep out its whole delay.
        _state->stopping = true;
    }
    _state->wake.notify_all();
    _state->server->stop();
    // A connection the client keeps alive would hold its thread for the library's idle time-out.
    HangUp(_state->port, 0);
    // Joins the connection threads as well: the accept loop shuts down its task queue, which joins
    // them, before it returns.
    if (_state->thread.joinable()) _state->thread.join();
}

int HttpServer::Port() const { return _state->port; }

std::string HttpServer::Url(std::string_view pathAndQuery) const {
    // No slash is added, so the argument has to begin with one.
    return _state->scheme + "://127.0.0.1:" + std::to_string(_state->port) + std::string(pathAndQuery);
}

const std::string& HttpServer::CaFile() const { return _state->caFile; }

void HttpServer::Handle(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(_state->mutex);
    // A request already being answered keeps the handler it copied.
    _state->handlers[{std::move(method), std::move(path)}] = std::move(handler);
}

void HttpServer::ServeBytes(std::string path, std::string bytes, std::string contentType) {
    std::lock_guard lock(_state->mutex);
    _state->statics[std::move(path)] = {std::make_shared<const std::string>(std::move(bytes)), std::move(contentType)};
}

void HttpServer::ServeBytes(std::string path, const std::vector<uint8_t>& bytes, std::string contentType) {
    ServeBytes(std::move(path), std::string(bytes.begin(), bytes.end()), std::move(contentType));
}

void HttpServer::SetFault(std::string path, HttpFault fault) {
    std::lock_guard lock(_state->mutex);
    // Replaces the whole fault, so its count of times starts afresh.
    _state->faults[std::move(path)] = fault;
}

void HttpServer::ClearFault(const std::string& path) {
    std::lock_guard lock(_state->mutex);
    _state->faults.erase(path);
}

std::vector<HttpRequestRecord> HttpServer::Log() const {
    std::lock_guard lock(_state->mutex);
    return _state->log;
}

size_t HttpServer::RequestCount() const {
    std::lock_guard lock(_state->mutex);
    return _state->log.size();
}

void HttpServer::ClearLog() {
    std::lock_guard lock(_state->mutex);
    // Only the log is emptied; the peaks that PeakConcurrency reports are kept.
    _state->log.clear();
}

int32_t HttpServer::PeakConcurrency(const std::string& path) const {
    std::lock_guard lock(_state->mutex);
    // Looked up with find, so asking about a path that was never requested gives 0 and adds no
    // entry.
    const auto it = _state->load.find(path);
    return it == _state->load.end() ? 0 : it->second.peak;
}

}  // namespace engine::testing
