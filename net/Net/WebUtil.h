#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "net/Net/WebHttpVO.h"

namespace Qy {

// The client's small HTTP layer: GET and POST requests run as routines on one host component and
// hand their reply, parsed as JSON, to their callback on the main thread; AsynGet retries; HttpPost
// is the fire-and-forget POST of the reports; the Format/Get...Url builders make the signed
// "client_api" URLs of the maker's web API. Main thread only, except the post thread and its queue.
class WebUtil {
public:
    using Callback = WebHttpVO::Callback;
    using Error = WebHttpVO::Error;
    using UrlArgs = std::map<std::string, std::string>;

    // The FIFO of the post thread; safe from any thread.
    class PostQueue {
    public:
        void Enqueue(WebHttpVO request);
        std::optional<WebHttpVO> Dequeue();
        size_t Count() const;
        void Clear();

    private:
        mutable std::mutex _mutex;
        std::deque<WebHttpVO> _items;
    };

    // The routine host, set by Init. Every request routine runs on it and ends, without any
    // callback, when the host stops its routines or dies. A request made while there is none calls
    // its error callback at once, errorMsg holding the reason.
    static engine::Ref<engine::Component> mono;
    static std::string errorMsg;
    static constexpr int32_t TIME_OUT = 20000;

    // Makes the host the routine host, raises the engine's per-host connection limit to 512 and
    // starts the post thread when it is not running.
    static void Init(engine::Component* host);

    static void AsynHttpGet(const std::string& url, Callback callback, Error error);
    // Up to three GETs in a row; the caller's error runs at the scheduler tick after the third
    // failure, the callback once on the first success.
    static void AsynGet(const std::string& url, Callback callback, Error error);
    static void AsyncHttpPost(const std::string& url, const std::string& param, Callback callback, Error error);
    static void HttpPost(const std::string& url, const std::string& param, bool isJson);

    // The request routines, for a caller that starts them on its own host. A reply that is not
    // JSON, when a callback waits for one, is a failed request.
    static engine::Routine GetRequest(WebHttpVO vo);
    static engine::Routine PostRequest(WebHttpVO vo);

    // Posts a report envelope to the log endpoint (SystemConfig::RouterUrl); nothing when that is
    // empty. The reply is not read.
    static void SendLose(const std::string& step, const nlohmann::ordered_json& document);

    static std::string GetUpdateUrl();
    static UrlArgs GetUrlBaseArgv();
    static UrlArgs GetUrlBaseArgvSpec();
    static void CheckAndroidAddChannelParam(UrlArgs& args);

    // base + "?" + the sorted, escaped pairs + "&time=" + stamp + "&md5=" + the digest of the sign
    // text, which holds the same pairs unescaped.
    static std::string FormatGetUrl(const std::string& baseUrl, const UrlArgs& args);
    // The pairs of "k=v&k2=v2"; a piece without "=" or a repeated key throws Qy::ArgumentException.
    static std::string FormatGetUrl(const std::string& baseUrl, const std::string& query);

    static std::string GetServerPageUrl(int32_t page);
    static std::string GetServerInfoUrl(const std::string& serverID);
    static std::string GetRecommandServerUrl();
    static std::string GetGameNoticeUrl(const std::string& serverID, const std::string& noticeID);
    static std::string GetCfgUrl();

    // The last address a lookup of this machine's host name gives, "" when there is none.
    static std::string GetLocalIp();
    // The hardware address of the first interface that is up and has one (else of the first that
    // has one; loopback never counts), as upper-case hex digits without separators; "" when none.
    static std::string GetMacAddress();

    // The post thread: Start runs it when it is not alive; Stop clears its flag, wakes it and
    // waits for it to end.
    static void Start();
    static void Stop();
    static bool IsPostAlive();
    static PostQueue& postQueue();

    // The order of the signed pairs: the platform's culture-aware order, where letters compare
    // ignoring case first (lower case first on a tie), digits come before letters and other
    // characters before digits. Negative, zero or positive.
    static int32_t CompareKeys(std::string_view a, std::string_view b);
    // Escapes a query key or value: unreserved characters stay, every other byte becomes %XX.
    static std::string EscapeQueryComponent(std::string_view text);
    // The 16-character key of the "client_api" sign text, which the console's uploads sign with too.
    // A secret: never logged.
    static std::string SignKey();

private:
    static void FillDefaultParamForDict(UrlArgs& args);
    // The live host, or null after a warning naming what was dropped and, with errorMsg set to the
    // reason, the request's error callback.
    static engine::Component* Host(const std::string& url, const Error& error);
};

}  // namespace Qy
