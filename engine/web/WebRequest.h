#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

class WebManager;

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart form: a text field, or a file's bytes with its file name and type.
struct WebFormPart {
    std::string name;
    std::vector<uint8_t> data;
    std::string fileName;     // empty for a text field
    std::string contentType;  // empty: text/plain for a text field, application/octet-stream for a file

    static WebFormPart Text(std::string name, std::string_view value);
    static WebFormPart File(std::string name, std::vector<uint8_t> data, std::string fileName,
                            std::string contentType = "application/octet-stream");
};

// One HTTP(S) or (when allowed) file:// request. Redirects go to http or https only, and never
// from https down to http. Made by a factory, set up, then either sent through the
// engine's WebManager (Send: it runs over later frames and completes in the Pump phase), or run
// at once on the calling thread (SendBlocking). A request is sent once. Results, headers and
// body are read once it is done; DownloadedBytes and Progress move while it runs.
// Main thread only, except SendBlocking, which owns the request on the thread that calls it.
class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Head(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, std::string_view text, std::string contentType);
    static std::shared_ptr<WebRequest> Post(std::string url, std::vector<uint8_t> bytes, std::string contentType);
    // application/x-www-form-urlencoded, in the given order.
    static std::shared_ptr<WebRequest> PostForm(std::string url, const WebHeaders& fields);
    static std::shared_ptr<WebRequest> PostMultipart(std::string url, std::vector<WebFormPart> parts);

    // Form-field escaping of UTF-8 text, as PostForm writes its fields: letters, digits and "-._~"
    // stay, a blank is "+", every other byte "%XX" (upper-case hex). UnEscapeURL undoes it ("+" and
    // "%XX" in either case); a "%" not followed by two hex digits stays as it is.
    static std::string EscapeURL(std::string_view text);
    static std::string UnEscapeURL(std::string_view text);

    ~WebRequest() override;

    const std::string& Url() const { return _url; }
    const std::string& Method() const { return _method; }

    // Set-up, before sending.
    void SetRequestHeader(std::string name, std::string value);
    // For the whole request, connecting included; 0 waits for ever.
    void SetTimeout(double seconds);
    // For connecting alone (name lookup and TLS handshake included); 0 leaves curl's own bound.
    void SetConnectTimeout(double seconds);
    // Once connected, fails the request when no byte moves either way for this long, however long
    // the whole transfer takes; 0: never. Checked each pump (about once a second when blocking).
    void SetStallTimeout(double seconds);
    // Asks for the body from this byte on (Range: bytes=N-).
    void SetRange(int64_t fromByte);
    // Streams a successful body into the file, appended or from an empty file; an error
    // response's body stays in Data(). The file is left alone until the first byte comes.
    void DownloadToFile(std::string path, bool append);
    // A CA bundle trusted besides the system's, for this request; by default the manager's.
    void SetTrustedCaFile(std::string path);
    // Lets the request read a file:// address. Only the loaders' own local loads ask for it: an
    // address that came from a server or a script never reaches the filesystem.
    void AllowFileUrls() { _allowFileUrls = true; }

    // Hands the request to the running engine's WebManager; returns itself to await. A request
    // sent after the engine quit fails at once (ConnectionError) and never completes.
    std::shared_ptr<WebRequest> Send();
    // Runs the request on the calling thread and returns when it is done (any thread). A
    // positive timeout bounds it beside SetTimeout's. Completion callbacks run on this thread.
    WebResult SendBlocking(double timeoutSeconds = 0);

    // Stops a running request: it fails with ConnectionError "Request aborted" at once and
    // completes at the next pump. Does nothing otherwise.
    void Abort();
    // Aborts a running request and frees its transfer; the results stay readable. Safe twice.
    void Dispose();

    WebResult Result() const { return _result; }
    // The HTTP status (0 for file:// and for a transfer that never got one).
    int64_t ResponseCode() const { return _responseCode; }
    // Empty on success; the status line for an HTTP error; the transfer's failure otherwise.
    const std::string& Error() const { return _error; }
    // Case-insensitive; the first of repeated headers; empty when absent.
    std::string GetResponseHeader(std::string_view name) const;
    // In arrival order, of the final response (after redirects).
    const WebHeaders& ResponseHeaders() const { return _responseHeaders; }
    // The body, unless it went to a file.
    const std::vector<uint8_t>& Data() const { return _data; }
    std::string Text() const { return std::string(_data.begin(), _data.end()); }
    int64_t DownloadedBytes() const { return _downloadedBytes; }

private:
    friend class WebManager;
    struct Transfer;
    enum class State { Unsent, Running, Finished, Disposed };

    WebRequest(std::string method, std::string url);

    // Makes the curl handle and sets every option; false with the request failed.
    bool Prepare(double extraTimeoutSeconds, const std::string& defaultCaFile);
    void* EasyHandle() const;
    // Reads the outcome of a finished transfer and frees it.
    void Finish(int curlCode);
    void Fail(WebResult result, std::string error);
    void ReleaseTransfer() noexcept;
    // Called by the manager that dies with the request running: fails it for good.
    void AbandonByManager() noexcept;

    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    size_t WriteBody(const char* data, size_t size);

    std::string _method, _url;
    WebHeaders _requestHeaders;
    std::vector<uint8_t> _body;
    std::string _contentType;
    std::vector<WebFormPart> _parts;
    bool _multipart = false;
    double _timeoutSeconds = 0;
    double _connectTimeoutSeconds = 0;
    double _stallTimeoutSeconds = 0;
    int64_t _rangeFrom = -1;
    std::string _filePath;
    bool _appendToFile = false;
    bool _allowFileUrls = false;
    std::string _caFile;

    State _state = State::Unsent;
    std::unique_ptr<Transfer> _transfer;
    WebManager* _manager = nullptr;  // while the manager runs or owes us our completion

    WebResult _result = WebResult::InProgress;
    int64_t _responseCode = 0;
    std::string _error;
    std::string _statusLine;
    WebHeaders _responseHeaders;
    std::vector<uint8_t> _data;
    int64_t _downloadedBytes = 0;
};

}  // namespace engine
