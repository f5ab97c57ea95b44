#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::testing {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart form as it arrived.
struct HttpFormPart {
    std::string name, fileName, contentType, content;
};

// A request as the server saw it.
struct HttpRequestRecord {
    std::string method, path, query;  // path decoded, query as sent
    HttpHeaders headers;
    std::string body;                 // empty for multipart forms: see parts
    std::vector<HttpFormPart> parts;  // by field name

    // Case-insensitive; empty when absent.
    std::string Header(std::string_view name) const;
};

struct HttpReply {
    int status = 200;
    HttpHeaders headers;
    std::string body;
    std::string contentType = "text/plain";
};

// Ways a path can misbehave; several may be set at once and apply in this order.
struct HttpFault {
    double delaySeconds = 0;      // wait before answering (other requests go on meanwhile)
    bool dropConnection = false;  // close the connection without any response
    int status = 0;               // answer with this status and a short body instead
    bool ignoreRange = false;     // answer 200 with the whole body whatever Range asks
    bool cutBodyShort = false;    // announce the whole length, send half, then close
    // With both set, the body goes out in pieces of chunkBytes with this pause before each
    // piece after the first.
    size_t chunkBytes = 0;
    double chunkDelaySeconds = 0;
    bool noLength = false;  // send the body chunked, so no Content-Length is announced (HEAD included)
    std::string method{};   // only requests of this method; empty: every method
    int32_t times = 0;      // clears itself after this many requests it applied to; 0: until cleared
};

struct HttpServerOptions {
    // HTTPS with a fresh self-signed certificate; clients trust it through CaFile().
    bool tls = false;
    // 0: one the OS picks.
    int port = 0;
};

// An HTTP server on 127.0.0.1 at a port the OS picks (or a given one), serving from its own threads (one per
// connection, so a slow answer never holds up another) until stopped or destroyed. Tests
// script it per path: handlers, static bytes, faults; and read back what arrived.
// Every method is safe from any thread.
class HttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequestRecord&)>;

    explicit HttpServer(HttpServerOptions options = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>" (https with TLS) followed by the path (and query).
    std::string Url(std::string_view pathAndQuery) const;
    // With TLS, the certificate to trust (PEM); empty otherwise.
    const std::string& CaFile() const;

    // Answers method + path (exact, without the query) with the handler; replaces an earlier one.
    void Handle(std::string method, std::string path, Handler handler);
    // Serves the bytes to GET and HEAD at the path, honouring a single Range (206 or 416).
    void ServeBytes(std::string path, std::string bytes, std::string contentType = "application/octet-stream");
    void ServeBytes(std::string path, const std::vector<uint8_t>& bytes,
                    std::string contentType = "application/octet-stream");

    void SetFault(std::string path, HttpFault fault);
    void ClearFault(const std::string& path);

    std::vector<HttpRequestRecord> Log() const;
    size_t RequestCount() const;
    void ClearLog();
    // The most requests to the path that were being answered at once, from arrival to the last
    // byte sent.
    int32_t PeakConcurrency(const std::string& path) const;

    // Stops answering, wakes every delayed answer and joins the server's threads. Safe twice.
    void Stop();

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace engine::testing
