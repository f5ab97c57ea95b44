#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/web/WebRequest.h"
#include "publisher_sdk/TQSDKPC_Core/IPCNet.h"

namespace engine {
class Component;
}

// One request or download of the desktop client, run as a routine on a host component across
// frames; it calls back exactly once and ends. Held by a shared_ptr, which its routine keeps.
// Main thread only.
class TQPCNet : public std::enable_shared_from_this<TQPCNet> {
public:
    static constexpr int32_t TYPE_GET = 0;
    static constexpr int32_t TYPE_POST = 1;
    // Never sent: chooses a POST's body, "string" for a form-encoded text, anything else multipart.
    static constexpr std::string_view KEY_POST_TYPE = "_post_type_";
    static constexpr std::string_view VALUE_POST_TYPE_FORM_DATA = "form";
    static constexpr std::string_view VALUE_POST_TYPE_STRING_DATA = "string";
    // A multipart key starting with this (any case) names an object-map entry sent as bytes.
    static constexpr std::string_view KEY_POST_FORM_BIN_DATA_KEY_PREFIX = "_post_form_bin_data_key";
    static constexpr std::string_view KEY_POST_FORM_BIN_DATA_KEY = "_post_form_bin_data_key_";
    static constexpr std::string_view KEY_POST_FORM_BIN_DATA_KEY_FILE_NAME_SUFFIX = "#file_name";
    static constexpr std::string_view KEY_POST_FORM_BIN_DATA_KEY_MIME_TYPE_SUFFIX = "#mime_type";
    // Per attempt: the whole request; for a download, connecting and any stall with no byte.
    static constexpr int32_t kAttemptTimeoutSeconds = 3;

    // Seconds to wait after each failed attempt; the length is the number of attempts.
    static const std::vector<int32_t>& DefaultRequestDelay();
    static const std::vector<int32_t>& DefaultDownloadDelay();

    // None until a routine sets its default.
    TQPCNetDelays retryDelay;
    TQPCNetProgress progressListener;
    TQPCNetRetry retryListener;

    // Start the routine on the host. A handle that was not Started() means the host refused it
    // and nothing will call back.
    engine::RoutineHandle Get(engine::Component& host, std::string url, std::shared_ptr<TQSDK::TQParam> param,
                              TQPCNetBack back);
    engine::RoutineHandle Post(engine::Component& host, std::string url, std::shared_ptr<TQSDK::TQParam> param,
                               TQPCNetBack back);
    engine::RoutineHandle Download(engine::Component& host, std::string url, std::string savePath, TQPCNetBack back);

    // A transport or HTTP error, or any status but 200.
    static bool IsRequestError(const engine::WebRequest& request);
    // The status to judge and report: a transfer that broke off (time-out, dropped, cut short)
    // counts as no answer, 0.
    static int64_t StatusOf(const engine::WebRequest& request);
    static std::shared_ptr<engine::WebRequest> SendRequest(const std::shared_ptr<engine::WebRequest>& request);
    // Takes the client's local-only key out of the param, then appends its query as
    // TQPCUtil::ToUrlFull does. A null url or param leaves the url as it is.
    static std::optional<std::string> ToUrl(std::optional<std::string_view> url, TQSDK::TQParam* param);

private:
    engine::RoutineHandle Request(engine::Component& host, int32_t type, std::string url,
                                  std::shared_ptr<TQSDK::TQParam> param, TQPCNetBack back);
    // The routines own their TQPCNet, so it lives exactly as long as its request.
    static engine::Routine RequestRoutine(std::shared_ptr<TQPCNet> self, int32_t type, std::string url,
                                          std::shared_ptr<TQSDK::TQParam> param, TQPCNetBack back);
    static engine::Routine DownloadRoutine(std::shared_ptr<TQPCNet> self, std::string url, std::string savePath,
                                           TQPCNetBack back);
    // The last attempts that a status 2..999 from the server still retries.
    static constexpr int32_t kRequestLastRetryOnAnswer = 3;
    static constexpr int32_t kDownloadLastRetryOnAnswer = 1;
    // After failed attempt `attempt` (from 0): logs it, calls the retry listener and waits as the
    // table says; sets `done` when no attempt follows.
    engine::Routine AfterFailure(std::string tag, int32_t attempt, const std::vector<int32_t>& delays,
                                 int32_t lastRetryOnAnswer, int64_t status, const std::string& error, bool& done) const;
    void NotifyRetry(int32_t attempt, int32_t total, int64_t status, const std::string& error) const;
    void NotifyProgress(int32_t percent, int64_t bytes) const;
};
