/*
 * Carries one web request from its description to its result through a curl easy handle. The
 * setters only record options; Send hands the request to WebManager, SendBlocking drives it on the
 * calling thread, and on both paths Prepare turns the options into a Transfer. While curl runs,
 * OnHeader and WriteBody collect the response in memory or in a file, and Finish maps curl's code,
 * the file's state and the HTTP status to a result. Fail records an error and frees the Transfer,
 * so curl state must not be used after it.
 */
#include "engine/web/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/web/WebManager.h"

namespace engine {

namespace {

// Hops a request follows before giving up with a connection error.
constexpr long kMaxRedirects = 32;

// Larger reads than curl's 16 KiB default halve the callbacks on big bodies.
constexpr long kReceiveBufferBytes = 64 * 1024;
// A Content-Length beyond this is not trusted for reserving memory up front.
constexpr curl_off_t kMaxReserveBytes = 256LL * 1024 * 1024;

bool IsHttps(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() < kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    }
    return true;
}

// Prepare may run on worker threads through SendBlocking without a WebManager, so it cannot count
// on the manager's own initialisation.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// curl passes header lines with their line break still on, which is cut here along with any
// padding.
std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// application/x-www-form-urlencoded: unreserved characters stay, space is '+', the rest %XX.
void AppendFormEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
}

std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

// The live curl side of a request; freed as soon as the request is finished.
struct WebRequest::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    std::FILE* file = nullptr;
    // Decided at the first body byte of each response: the file only takes a successful body.
    bool sinkChosen = false;
    bool toFile = false;
    // -1 until the first body byte, and after it too when the response gave no length.
    int64_t expectedBytes = -1;
    std::string fileError;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The stall watch, armed once connected: the last time a byte moved either way. curl's own
    // low-speed limit averages over several seconds, so a stall after a fast start would go
    // unseen for that much longer.
    std::chrono::steady_clock::duration stallLimit{};
    std::chrono::steady_clock::time_point lastActivity{};
    bool connected = false;
    bool stalled = false;
    curl_off_t seenDown = 0, seenUp = 0;

    void NoteActivity() { lastActivity = std::chrono::steady_clock::now(); }

    // curl calls this once a connection is ready and before the request goes out; from then on the
    // stall clock counts.
    static int OnConnected(void* self, char*, char*, int, int) {
        auto& transfer = *static_cast<Transfer*>(self);
        transfer.connected = true;
        transfer.NoteActivity();
        return CURL_PREREQFUNC_OK;
    }

    // Non-zero aborts the transfer; Finish reads `stalled` to report it as the time-out it is.
    static int OnProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
        auto& transfer = *static_cast<Transfer*>(self);
        // Time spent connecting is not a stall; SetConnectTimeout covers it.
        if (!transfer.connected) return 0;
        // Tests for a difference rather than growth, so a count that drops back for a new response
        // also passes as activity.
        if (downloaded != transfer.seenDown || uploaded != transfer.seenUp) {
            transfer.seenDown = downloaded;
            transfer.seenUp = uploaded;
            transfer.NoteActivity();
            return 0;
        }
        // With a limit of 5 s and the last byte at 10 s, the first call at or after 15 s stops the
        // transfer.
        transfer.stalled = std::chrono::steady_clock::now() - transfer.lastActivity >= transfer.stallLimit;
        return transfer.stalled ? 1 : 0;
    }

    ~Transfer() {
        if (file) std::fclose(file);
        // The handle points into the mime tree and header list: it goes first.
        if (easy) curl_easy_cleanup(easy);
        curl_mime_free(mime);
        curl_slist_free_all(headers);
    }
};

// With no file name and no content type, Prepare sets neither on the part, and it goes out as a
// plain form field.
WebFormPart WebFormPart::Text(std::string name, std::string_view value) {
    return {std::move(name), std::vector<uint8_t>(value.begin(), value.end()), {}, {}};
}

WebFormPart WebFormPart::File(std::string name, std::vector<uint8_t> data, std::string fileName,
                              std::string contentType) {
    return {std::move(name), std::move(data), std::move(fileName), std::move(contentType)};
}

WebRequest::WebRequest(std::string method, std::string url) : _method(std::move(method)), _url(std::move(url)) {}

WebRequest::~WebRequest() = default;

// Held by a shared_ptr from the start, as Send's shared_from_this needs.
std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest("HEAD", std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string_view text, std::string contentType) {
    return Post(std::move(url), std::vector<uint8_t>(text.begin(), text.end()), std::move(contentType));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<uint8_t> bytes, std::string contentType) {
    std::shared_ptr<WebRequest> request(new WebRequest("POST", std::move(url)));
    request->_body = std::move(bytes);
    request->_contentType = std::move(contentType);
    return request;
}

// A field q with the value "a&b c" goes out as q=a%26b+c, so separators inside a value are not
// taken for real ones.
std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url, const WebHeaders& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        AppendFormEscaped(body, name);
        body += '=';
        AppendFormEscaped(body, value);
    }
    return Post(std::move(url), body, "application/x-www-form-urlencoded");
}

std::string WebRequest::EscapeURL(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendFormEscaped(out, text);
    return out;
}

// Reverses EscapeURL: "%41+b" gives "A b". An escape that is cut short or not hex is copied as it
// stands, so "5%" stays "5%".
std::string WebRequest::UnEscapeURL(std::string_view text) {
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::shared_ptr<WebRequest> WebRequest::PostMultipart(std::string url, std::vector<WebFormPart> parts) {
    std::shared_ptr<WebRequest> request(new WebRequest("POST", std::move(url)));
    request->_parts = std::move(parts);
    // A flag of its own, so that an empty part list is still sent as multipart.
    request->_multipart = true;
    return request;
}

// Adds without replacing, so setting a name twice sends both lines.
void WebRequest::SetRequestHeader(std::string name, std::string value) {
    _requestHeaders.emplace_back(std::move(name), std::move(value));
}

// Zero, negative and NaN values all end as 0, which Prepare takes as no limit.
void WebRequest::SetTimeout(double seconds) { _timeoutSeconds = seconds > 0 ? seconds : 0; }

void WebRequest::SetConnectTimeout(double seconds) { _connectTimeoutSeconds = seconds > 0 ? seconds : 0; }

void WebRequest::SetStallTimeout(double seconds) { _stallTimeoutSeconds = seconds > 0 ? seconds : 0; }

void WebRequest::SetRange(int64_t fromByte) { _rangeFrom = fromByte; }

// Only records the target. The file is opened when the first byte of a successful body arrives, so
// an error response leaves an existing file as it was.
void WebRequest::DownloadToFile(std::string path, bool append) {
    _filePath = std::move(path);
    _appendToFile = append;
}

void WebRequest::SetTrustedCaFile(std::string path) { _caFile = std::move(path); }

// Gives the first match among the headers of the latest response; an absent header and one with an
// empty value look alike.
std::string WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [key, value] : _responseHeaders) {
        if (EqualsIgnoreCase(key, name)) return value;
    }
    return {};
}

// Does not wait for the network: the outcome is delivered by a later Pump. The manager holds its
// own reference, so the caller may drop the returned one. Throws if the request was sent before or
// the caller is off the main thread.
std::shared_ptr<WebRequest> WebRequest::Send() {
    if (_state != State::Unsent) throw std::logic_error("a web request is sent once: " + _url);
    Engine& engine = Engine::Instance();
    if (!engine.IsMainThread()) throw std::logic_error("WebRequest::Send off the main thread; use SendBlocking");
    std::shared_ptr<WebRequest> self = shared_from_this();
    if (engine.HasQuit()) {
        Fail(WebResult::ConnectionError, "Engine has quit");
        return self;
    }
    WebManager::Of(engine).Start(self);
    return self;
}

// Performs the whole transfer on the calling thread, with no manager involved. The timeout given
// here and the one from SetTimeout both apply, the shorter deciding. When Prepare fails it has
// already stored the result and there is no transfer to finish, so Finish is skipped.
WebResult WebRequest::SendBlocking(double timeoutSeconds) {
    if (_state != State::Unsent) throw std::logic_error("a web request is sent once: " + _url);
    _state = State::Running;
    // The manager's settings belong to the main thread; a blocking request names its own CA file.
    if (Prepare(timeoutSeconds, std::string())) Finish(curl_easy_perform(_transfer->easy));
    Complete();
    return _result;
}

// Does nothing unless the request is running. Cancel comes first, as it needs the easy handle that
// Fail then frees, and it queues the request for completion at the next pump.
void WebRequest::Abort() {
    if (_state != State::Running) return;
    if (_manager) _manager->Cancel(*this);
    Fail(WebResult::ConnectionError, "Request aborted");
}

// Also works on an unsent request, which then cannot be sent any more. The state is set last,
// because Abort acts only on a running request.
void WebRequest::Dispose() {
    if (_state == State::Disposed) return;
    Abort();
    ReleaseTransfer();
    _state = State::Disposed;
}

// Builds the curl handle from the recorded options. Returns true with _transfer set, or false with
// the failure recorded and _transfer empty. curl keeps raw pointers to this request, its body and
// the error buffer, so the request must outlive the transfer and _body must not change while it
// runs.
bool WebRequest::Prepare(double extraTimeoutSeconds, const std::string& defaultCaFile) {
    InitCurlOnce();
    auto transfer = std::make_unique<Transfer>();
    CURL* easy = transfer->easy = curl_easy_init();
    if (!easy) {
        Fail(WebResult::ConnectionError, "could not make a transfer");
        return false;
    }
    curl_easy_setopt(easy, CURLOPT_URL, _url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // worker threads must never see SIGALRM
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, _allowFileUrls ? "http,https,file" : "http,https");
    // A request begun over https may only be redirected to https, so a redirect cannot drop the
    // encryption. File URLs are not accepted as a redirect target even when the request itself may
    // use them.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(_url) ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);

    bool hasContentType = false;
    for (const auto& [name, value] : _requestHeaders) {
        hasContentType = hasContentType || EqualsIgnoreCase(name, "Content-Type");
        // "Name;" is curl's way to send a header with an empty value; "Name:" would drop it.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    if (_method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (_method == "POST") {
        // Waiting for "100 Continue" costs a round trip for nothing on the servers we talk to.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        if (_multipart) {
            transfer->mime = curl_mime_init(easy);
            for (const WebFormPart& part : _parts) {
                curl_mimepart* field = curl_mime_addpart(transfer->mime);
                curl_mime_name(field, part.name.c_str());
                curl_mime_data(field, reinterpret_cast<const char*>(part.data.data()), part.data.size());
                if (!part.fileName.empty()) curl_mime_filename(field, part.fileName.c_str());
                if (!part.contentType.empty()) curl_mime_type(field, part.contentType.c_str());
            }
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->mime);
        } else {
            static const char kEmpty[] = "";
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The size is given explicitly, as the body may hold zero bytes that would end a C
            // string early.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_body.size()));
            // curl takes a null pointer here as an order to fetch the body through its read
            // callback, and an empty vector may return null from data(), hence kEmpty.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                             _body.empty() ? kEmpty : reinterpret_cast<const char*>(_body.data()));
            // A Content-Type set through SetRequestHeader wins over the one given to Post, which
            // avoids sending two.
            if (!hasContentType && !_contentType.empty()) {
                transfer->headers = curl_slist_append(transfer->headers, ("Content-Type: " + _contentType).c_str());
            }
        }
    }
    if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    // curl copies the string, so the temporary may go. An offset of 100 sends "100-", meaning from
    // byte 100 to the end.
    if (_rangeFrom >= 0) curl_easy_setopt(easy, CURLOPT_RANGE, (std::to_string(_rangeFrom) + "-").c_str());

    double timeout = _timeoutSeconds;
    // With SetTimeout at 30 and an extra limit of 10, 10 holds; with SetTimeout at 0, 10 holds as
    // well.
    if (extraTimeoutSeconds > 0 && (timeout <= 0 || extraTimeoutSeconds < timeout)) timeout = extraTimeoutSeconds;
    // At least 1 ms, because curl reads 0 as no limit, and 0.0002 s would round to 0.
    if (timeout > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(timeout * 1000)));
    if (_connectTimeoutSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, std::lround(_connectTimeoutSeconds * 1000)));
    }
    if (_stallTimeoutSeconds > 0) {
        transfer->stallLimit = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(_stallTimeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Transfer::OnConnected);
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
        // curl leaves the progress callback uncalled unless this option is cleared.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    }
    // The CA file comes beside curl's built-in CA folder, which stays the system's store.
    const std::string& caFile = _caFile.empty() ? defaultCaFile : _caFile;
    if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());

    // Moving the pointer leaves the Transfer itself in place, so the addresses given to curl above
    // stay valid.
    _transfer = std::move(transfer);
    return true;
}

void* WebRequest::EasyHandle() const { return _transfer ? _transfer->easy : nullptr; }

size_t WebRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    const size_t bytes = size * count;
    const std::string_view line = Trim(std::string_view(data, bytes));
    request._transfer->NoteActivity();
    if (line.starts_with("HTTP/")) {
        // A new response (after a redirect or an interim one): what came before is not its.
        request._statusLine = std::string(line);
        request._responseHeaders.clear();
        request._data.clear();
        request._downloadedBytes = 0;
        request._transfer->sinkChosen = false;
        request.SetProgress(0);
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        // Splits at the first colon, so a value may hold more of them: "X: a:b" gives "X" and
        // "a:b". Repeated headers are each kept.
        request._responseHeaders.emplace_back(std::string(Trim(line.substr(0, colon))),
                                              std::string(Trim(line.substr(colon + 1))));
    }
    return bytes;
}

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    return static_cast<WebRequest*>(self)->WriteBody(data, size * count);
}

// Returning less than size makes curl stop with a write error; Finish looks at fileError first and
// reports DataProcessingError instead.
size_t WebRequest::WriteBody(const char* data, size_t size) {
    Transfer& transfer = *_transfer;
    if (!transfer.sinkChosen) {
        transfer.sinkChosen = true;
        long status = 0;
        curl_off_t length = -1;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        transfer.expectedBytes = length;
        transfer.toFile = !_filePath.empty() && status < 300;  // file:// reports 0
        if (transfer.toFile) {
            transfer.file = std::fopen(_filePath.c_str(), _appendToFile ? "ab" : "wb");
            if (!transfer.file) {
                transfer.fileError = "cannot open " + _filePath + ": " + ErrnoText();
                return 0;
            }
        } else if (length > 0 && length <= kMaxReserveBytes) {
            _data.reserve(static_cast<size_t>(length));
        }
    }
    if (transfer.toFile) {
        if (std::fwrite(data, 1, size, transfer.file) != size) {
            transfer.fileError = "cannot write " + _filePath + ": " + ErrnoText();
            return 0;
        }
    } else {
        const auto* bytes = reinterpret_cast<const uint8_t*>(data);  // same type: one memmove
        _data.insert(_data.end(), bytes, bytes + size);
    }
    _downloadedBytes += static_cast<int64_t>(size);
    if (transfer.expectedBytes > 0) {
        // 50 bytes of an expected 200 report 0.25. Without a known length no progress is reported
        // here.
        SetProgress(static_cast<float>(static_cast<double>(_downloadedBytes) / transfer.expectedBytes));
    }
    return size;
}

// Turns the end of a transfer into a result. File errors come first, as a failed write also makes
// curl report an error that would hide the cause. Then comes curl's success, judged by the HTTP
// status, then time-outs, then curl's own message.
void WebRequest::Finish(int curlCode) {
    Transfer& transfer = *_transfer;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    _responseCode = status;
    std::string fileError = std::move(transfer.fileError);
    if (transfer.file) {
        // Buffered writes fail here when the disk is full.
        if (std::fclose(transfer.file) != 0 && fileError.empty()) {
            fileError = "cannot write " + _filePath + ": " + ErrnoText();
        }
        // Keeps ~Transfer from closing it a second time.
        transfer.file = nullptr;
    }
    const bool ok = curlCode == CURLE_OK && fileError.empty();
    if (ok && !_filePath.empty() && !transfer.toFile && _downloadedBytes == 0 && status < 300) {
        // An empty body still leaves the file as asked: created, or emptied.
        if (std::FILE* file = std::fopen(_filePath.c_str(), _appendToFile ? "ab" : "wb")) {
            std::fclose(file);
        } else {
            fileError = "cannot open " + _filePath + ": " + ErrnoText();
        }
    }
    if (!fileError.empty()) {
        Fail(WebResult::DataProcessingError, std::move(fileError));
    } else if (curlCode == CURLE_OK) {
        // Statuses below 400 count as success, including the 0 that file URLs report.
        _result = status >= 400 ? WebResult::ProtocolError : WebResult::Success;
        if (status >= 400) _error = _statusLine.empty() ? "HTTP " + std::to_string(status) : _statusLine;
        _state = State::Finished;
    } else if (curlCode == CURLE_OPERATION_TIMEDOUT || transfer.stalled) {
        Fail(WebResult::ConnectionError, "Request timeout");
    } else {
        const char* detail =
            transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(static_cast<CURLcode>(curlCode));
        // The text is copied into Fail's by-value parameter before Fail frees the buffer it may
        // point into.
        Fail(WebResult::ConnectionError, detail);
    }
    ReleaseTransfer();
}

// A disposed request stays disposed, though its result and error are still updated.
void WebRequest::Fail(WebResult result, std::string error) {
    _result = result;
    _error = std::move(error);
    if (_state != State::Disposed) _state = State::Finished;
    ReleaseTransfer();
}

void WebRequest::ReleaseTransfer() noexcept { _transfer.reset(); }

// Called from the manager's destructor, so the link to it is cleared whatever the state. A request
// that has already stopped keeps the result it has.
void WebRequest::AbandonByManager() noexcept {
    _manager = nullptr;
    if (_state != State::Running) return;
    try {
        Fail(WebResult::ConnectionError, "Request aborted");
    } catch (...) {
        // An exception leaving a noexcept function would end the process, so it stops here and the
        // curl handle is still freed.
        ReleaseTransfer();
    }
}

}  // namespace engine
