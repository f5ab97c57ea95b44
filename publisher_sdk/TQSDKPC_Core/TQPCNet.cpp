#include "publisher_sdk/TQSDKPC_Core/TQPCNet.h"

#include <exception>
#include <utility>

#include "engine/core/Component.h"
#include "engine/reflect/Kind.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCFileUtil.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCUtil.h"
#include "publisher_sdk/TQSDK_Core/TQKeyMap.h"

namespace {

using engine::WebFormPart;
using engine::WebRequest;
using TQSDK::TQParam;
using RequestPtr = std::shared_ptr<WebRequest>;

constexpr std::string_view kFormEncoded = "application/x-www-form-urlencoded";
constexpr std::string_view kOctetStream = "application/octet-stream";

const std::string& Stored(TQPCText id) { return TQPCStored::Get(id); }

// The url's path (before any query) at its last "/": the last piece, or the one before an empty last.
std::string TagOf(std::string_view url) {
    std::string_view path = url.substr(0, url.find('?'));
    if (path.ends_with('/')) path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string_view TrimChar(std::string_view text, char c) {
    while (!text.empty() && text.front() == c) text.remove_prefix(1);
    while (!text.empty() && text.back() == c) text.remove_suffix(1);
    return text;
}

// A byte array travels as a list of integers 0..255 (how Value::From writes a std::vector<uint8_t>).
bool ReadBytes(const engine::reflect::Value& value, std::vector<uint8_t>& bytes) {
    const std::vector<engine::reflect::Value>* items = value.TryGet<std::vector<engine::reflect::Value>>();
    if (value.kind() != engine::reflect::Kind::List || !items) return false;
    bytes.clear();
    bytes.reserve(items->size());
    for (const engine::reflect::Value& item : *items) {
        const engine::reflect::Kind kind = item.kind();
        if (kind != engine::reflect::Kind::Int32 && kind != engine::reflect::Kind::Int64) return false;
        const int64_t byte = item.ToInt64();
        if (byte < 0 || byte > 255) return false;
        bytes.push_back(static_cast<uint8_t>(byte));
    }
    return true;
}

// The key's value names an object-map entry; bytes there become a binary field of that name. The
// key is dropped from the param afterwards whatever happens here.
void AddBinaryFormField(const TQParam& param, std::vector<WebFormPart>& form, const std::string& key,
                        const std::string& name) {
    const engine::reflect::Value* object = param.getDictionaryObj().Find(name);
    if (!object || object->IsNull()) {
        TQPCLog::Log(Stored(TQPCText::NetFormObjectMissing) + key + " -> " + name);
        return;
    }
    std::vector<uint8_t> bytes;
    if (!ReadBytes(*object, bytes)) {
        TQPCLog::Log(Stored(TQPCText::NetFormObjectNotBytes) + name + " (" +
                     std::string(engine::reflect::KindName(object->kind())) + ")");
        return;
    }
    const std::string* fileName =
        param.getDictionary().Find(name + std::string(TQPCNet::KEY_POST_FORM_BIN_DATA_KEY_FILE_NAME_SUFFIX));
    const std::string* mimeType =
        param.getDictionary().Find(name + std::string(TQPCNet::KEY_POST_FORM_BIN_DATA_KEY_MIME_TYPE_SUFFIX));
    form.push_back(WebFormPart::File(name, std::move(bytes), fileName ? *fileName : std::string(),
                                     mimeType && !mimeType->empty() ? *mimeType : std::string(kOctetStream)));
}

// What every attempt sends: built once, then a fresh request per attempt, since a request is sent once.
struct Outgoing {
    enum class Shape { Get, FormText, Multipart } shape = Shape::Get;
    std::string url;
    std::string body;
    std::vector<WebFormPart> parts;

    RequestPtr Make() const {
        switch (shape) {
            case Shape::FormText:
                return WebRequest::Post(url, body, std::string(kFormEncoded));
            case Shape::Multipart:
                return WebRequest::PostMultipart(url, parts);
            case Shape::Get:
                break;
        }
        return WebRequest::Get(url);
    }
};

Outgoing Prepare(int32_t type, const std::string& url, TQParam& param) {
    Outgoing out;
    std::string postType;
    TQSDK::TQKeyMap<std::string>& strings = param.getDictionary();
    if (const std::string* found = strings.Find(TQPCNet::KEY_POST_TYPE)) {
        postType = *found;
        strings.Remove(TQPCNet::KEY_POST_TYPE);
    }
    if (type != TQPCNet::TYPE_POST) {
        out.url = TQPCNet::ToUrl(url, &param).value_or(url);
        return out;
    }
    out.url = url;
    if (postType == TQPCNet::VALUE_POST_TYPE_STRING_DATA) {
        out.shape = Outgoing::Shape::FormText;
        const std::string query = TQPCNet::ToUrl("", &param).value_or("");
        out.body = std::string(TrimChar(TrimChar(query, '?'), '&'));
        return out;
    }
    out.shape = Outgoing::Shape::Multipart;
    std::vector<std::string> binaryKeys;
    for (const auto& [key, value] : strings) {
        if (TQSDK::TQKeyMap<int>::StartsWithIgnoreCase(key, TQPCNet::KEY_POST_FORM_BIN_DATA_KEY_PREFIX)) {
            AddBinaryFormField(param, out.parts, key, value);
            binaryKeys.push_back(key);
        } else if (!value.empty()) {
            out.parts.push_back(WebFormPart::Text(key, value));
        }
    }
    for (const std::string& key : binaryKeys) {
        strings.Remove(key);
        param.getDictionaryObj().Remove(key);
    }
    return out;
}

std::string FailureText(TQPCText what, int64_t status, const std::string& error, int32_t attempts) {
    return Stored(what) + std::to_string(status) + Stored(TQPCText::NetFailureError) + error +
           Stored(TQPCText::NetFailureAttempts) + std::to_string(attempts);
}

// A null back is never called, and one that throws is logged: the routine still ends as it should.
TQPCNetBack Guarded(TQPCNetBack back) {
    return [back = std::move(back)](int32_t code, const std::string& msg, const std::string& text) {
        if (!back) return;
        try {
            back(code, msg, text);
        } catch (...) {
            TQPCLog::Error(Stored(TQPCText::NetCallbackFailed), std::current_exception());
        }
    };
}

}  // namespace

const std::vector<int32_t>& TQPCNet::DefaultRequestDelay() {
    static const std::vector<int32_t> table = {1, 1, 2, 2, 3, 3, 3};
    return table;
}

const std::vector<int32_t>& TQPCNet::DefaultDownloadDelay() {
    static const std::vector<int32_t> table = {1, 1, 1, 2, 2, 2, 3, 3, 3, 5};
    return table;
}

engine::RoutineHandle TQPCNet::Get(engine::Component& host, std::string url, std::shared_ptr<TQParam> param,
                                   TQPCNetBack back) {
    return Request(host, TYPE_GET, std::move(url), std::move(param), std::move(back));
}

engine::RoutineHandle TQPCNet::Post(engine::Component& host, std::string url, std::shared_ptr<TQParam> param,
                                    TQPCNetBack back) {
    return Request(host, TYPE_POST, std::move(url), std::move(param), std::move(back));
}

engine::RoutineHandle TQPCNet::Request(engine::Component& host, int32_t type, std::string url,
                                       std::shared_ptr<TQParam> param, TQPCNetBack back) {
    return host.StartCoroutine(
        RequestRoutine(shared_from_this(), type, std::move(url), std::move(param), Guarded(std::move(back))));
}

engine::RoutineHandle TQPCNet::Download(engine::Component& host, std::string url, std::string savePath,
                                        TQPCNetBack back) {
    return host.StartCoroutine(
        DownloadRoutine(shared_from_this(), std::move(url), std::move(savePath), Guarded(std::move(back))));
}

bool TQPCNet::IsRequestError(const WebRequest& request) {
    return request.Result() != engine::WebResult::Success || request.ResponseCode() != 200;
}

int64_t TQPCNet::StatusOf(const WebRequest& request) {
    return request.Result() == engine::WebResult::ConnectionError ? 0 : request.ResponseCode();
}

RequestPtr TQPCNet::SendRequest(const RequestPtr& request) { return request->Send(); }

std::optional<std::string> TQPCNet::ToUrl(std::optional<std::string_view> url, TQParam* param) {
    if (!url) return std::nullopt;
    if (!param) return std::string(*url);
    param->getDictionary().Remove(Stored(TQPCText::NetLocalKey));
    return TQPCUtil::ToUrlFull(url, param);
}

void TQPCNet::NotifyRetry(int32_t attempt, int32_t total, int64_t status, const std::string& error) const {
    if (!retryListener) return;
    try {
        retryListener(attempt, total, status, error);
    } catch (...) {
        TQPCLog::Error(Stored(TQPCText::NetCallbackFailed), std::current_exception());
    }
}

// The waits run on real time: on the game clock a paused game (time scale 0) would hold a failed
// request for ever, and its caller with it.
engine::Routine TQPCNet::AfterFailure(std::string tag, int32_t attempt, const std::vector<int32_t>& delays,
                                      int32_t lastRetryOnAnswer, int64_t status, const std::string& error,
                                      bool& done) const {
    const auto total = static_cast<int32_t>(delays.size());
    TQPCLog::Log(tag + Stored(TQPCText::NetAttemptFailed) + std::to_string(attempt + 1) + "/" + std::to_string(total) +
                 Stored(TQPCText::NetFailureStatus) + std::to_string(status) + Stored(TQPCText::NetFailureError) +
                 error);
    const int32_t wait = delays[static_cast<size_t>(attempt)];
    if (attempt == total - 1) {
        done = true;
        if (wait >= 1) co_await engine::WaitForSecondsRealtime(wait);
        co_return;
    }
    // The server answered: past a few attempts, asking again will not change its mind.
    if (attempt > lastRetryOnAnswer && status >= 2 && status <= 999) {
        done = true;
        co_return;
    }
    NotifyRetry(attempt + 1, total, status, error);
    co_await engine::WaitForSecondsRealtime(wait);
}

void TQPCNet::NotifyProgress(int32_t percent, int64_t bytes) const {
    if (!progressListener) return;
    try {
        progressListener(percent, bytes, 0);
    } catch (...) {
        TQPCLog::Error(Stored(TQPCText::NetCallbackFailed), std::current_exception());
    }
}

engine::Routine TQPCNet::RequestRoutine(std::shared_ptr<TQPCNet> self, int32_t type, std::string url,
                                        std::shared_ptr<TQParam> param, TQPCNetBack back) {
    if (url.empty()) {
        TQPCLog::Log(Stored(TQPCText::NetEmptyUrl) + url);
        back(-1, Stored(TQPCText::NetEmptyUrl) + url, "");
        co_return;
    }
    const int64_t startMs = TQPCUtil::GetMilliseconds();
    if (!self->retryDelay) self->retryDelay = DefaultRequestDelay();
    std::vector<int32_t> delays = *self->retryDelay;
    if (delays.empty()) delays = {0};
    if (!param) param = std::make_shared<TQParam>();
    const Outgoing outgoing = Prepare(type, url, *param);
    const std::string tag = TQPCLog::isLog ? TagOf(url) : std::string();

    int32_t attempt = 0;
    int64_t status = 0;
    std::string error;
    for (;; ++attempt) {
        RequestPtr request = outgoing.Make();
        request->SetTimeout(kAttemptTimeoutSeconds);
        co_await SendRequest(request);
        if (!IsRequestError(*request)) {
            std::string text = request->Text();
            if (TQPCLog::isLog || TQPCLog::IsFileLogEnabled()) {
                TQPCLog::Log(tag + " " + std::to_string(TQPCUtil::GetMilliseconds() - startMs) +
                             Stored(TQPCText::UnitMs) + " " + TQPCLog::Redact(text));
            }
            back(1, "", text);
            co_return;
        }
        status = StatusOf(*request);
        error = request->Error();
        bool done = false;
        co_await self->AfterFailure(tag, attempt, delays, kRequestLastRetryOnAnswer, status, error, done);
        if (done) break;
    }
    back(-1, FailureText(TQPCText::NetRequestFailed, status, error, attempt + 1), "");
}

// Each attempt is bounded by connecting and by stalls, never by its length: a large file over a
// slow line keeps going as long as bytes keep coming.
engine::Routine TQPCNet::DownloadRoutine(std::shared_ptr<TQPCNet> self, std::string url, std::string savePath,
                                         TQPCNetBack back) {
    if (!self->retryDelay || self->retryDelay->empty()) self->retryDelay = DefaultDownloadDelay();
    const std::vector<int32_t> delays = *self->retryDelay;
    const std::string tag = TagOf(url);
    int32_t attempt = 0;
    int64_t status = 0;
    std::string error;
    for (;; ++attempt) {
        RequestPtr request = WebRequest::Get(url);
        request->SetConnectTimeout(kAttemptTimeoutSeconds);
        request->SetStallTimeout(kAttemptTimeoutSeconds);
        SendRequest(request);
        while (!request->IsDone()) {
            self->NotifyProgress(static_cast<int32_t>(request->Progress() * 100), request->DownloadedBytes());
            co_await engine::NextFrame{};
        }
        if (!IsRequestError(*request)) {
            std::string saveError;
            if (!TQPCFileUtil::SaveBytes(savePath, request->Data(), &saveError)) {
                TQPCLog::Log(Stored(TQPCText::NetSaveFailed) + saveError);
                back(-1, Stored(TQPCText::NetSaveFailed) + saveError, "");
                co_return;
            }
            self->NotifyProgress(100, request->DownloadedBytes());
            back(1, "", "");
            co_return;
        }
        status = StatusOf(*request);
        error = request->Error();
        bool done = false;
        co_await self->AfterFailure(tag, attempt, delays, kDownloadLastRetryOnAnswer, status, error, done);
        if (done) break;
    }
    back(-1, FailureText(TQPCText::NetDownloadFailed, status, error, attempt + 1), "");
}
