// The console's uploads: error records and screenshot names as signed forms to the log service,
// screenshots to the image store. Every post blocks the main thread for up to its time-out, as
// the console's model is built to; all of it stays off unless the upload switches are set.

#include <exception>

#include "boot/Util/SystemConfig.h"
#include "diagnostics/DebugConsole/DebugConsole.h"
#include "engine/core/Clock.h"
#include "engine/web/WebRequest.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/Md5Util.h"
#include "foundation/Util/TimeUtil.h"
#include "net/Net/WebUtil.h"
#include "net/SendLose/GameSendLose.h"
#include "ui/Util/StringUtil.h"

namespace Assets::Script::Module::DebugConsole {

using Assets::Plugins::Scripts::Comlib::GLog;
using json = nlohmann::ordered_json;

namespace {

constexpr int32_t kRoleId = 100;
constexpr int32_t kServerId = 1;
// The image store's reply: the name sits between a 24-character head and a 4-character tail.
constexpr size_t kReplyHead = 24;
constexpr size_t kReplyTail = 4;
const char* const kPicturePath = "/v1/tfs";

// Log lines and records may hold any bytes; a bad sequence becomes U+FFFD instead of failing the record.
std::string JsonText(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Year, month and day, then with `withTime` hour, minute and second, joined by "-", without leading zeros.
std::string DateText(bool withTime) {
    const engine::LocalDateTime now = engine::LocalNow();
    std::string text = std::to_string(now.year) + "-" + std::to_string(now.month) + "-" + std::to_string(now.day);
    if (withTime) {
        text += "-" + std::to_string(now.hour) + "-" + std::to_string(now.minute) + "-" + std::to_string(now.second);
    }
    return text;
}

std::string SignedForm(const json& record, const char* logType) {
    return DebugConsole::FormatListParamToStr({{"log_data", JsonText(record)}, {"log_type", logType}});
}

}  // namespace

void DebugConsole::InitJsonHeader() { _headerJson = Qy::GameSendLose::Headers("log_client_file"); }

bool DebugConsole::IsOwnPostWarning(const DebugConsoleMsg& msg) {
    return msg.type == LogLevel::Warning && msg.msg.find(kPostWarning) != std::string::npos;
}

// ---- records and forms

std::string DebugConsole::CreateJsonErrorRts(int32_t level, const std::string& errorTitle,
                                             const std::string& errorDetail) const {
    json record = json::object();
    record["detail"] = errorDetail;
    record["level"] = level;
    record["mtime"] = DateText(true);
    record["role_id"] = kRoleId;
    record["summary"] = StringUtil::ChangeToLimitStr(errorTitle, static_cast<int32_t>(kSummaryLength), "");
    return SignedForm(record, "client_log");
}

std::string DebugConsole::CreateJsonPicNameRts(const std::string& picName) const {
    json record = json::object();
    record["file_id"] = picName;
    record["role_id"] = kRoleId;
    return SignedForm(record, "client_file");
}

json DebugConsole::CreateJsonSave(const std::string& picName) const {
    json record = json::object();
    record["role_id"] = kRoleId;
    record["file_id"] = picName;
    record["mtime"] = Qy::TimeUtil::TimeStamp();
    record["agent_id"] = Qy::SystemConfig::GetAllCfg("PfNum");
    record["server_id"] = kServerId;
    record["dt"] = DateText(false);
    json envelope = json::object();
    envelope["headers"] = _headerJson;
    envelope["logs"] = json::array({std::move(record)});
    return envelope;
}

std::string DebugConsole::FormatListParamToStr(const FormPairs& pairs) {
    const std::string time = Qy::TimeUtil::TimeStamp();
    std::string sign = "Router:CLIENT_API:" + Qy::WebUtil::SignKey() + "#" + time;
    std::string body;
    for (const auto& [key, value] : pairs) {
        if (!body.empty()) body += '&';
        // Escaped, or a "&", "=", "+" or "%" in a record would break the fields apart; the sign
        // text keeps the values as they are, as the server checks them after unescaping.
        body += Qy::WebUtil::EscapeQueryComponent(key);
        body += '=';
        body += Qy::WebUtil::EscapeQueryComponent(value);
        sign += "#" + key + "|" + value;
    }
    return body + "&time=" + time + "&md5=" + Qy::Md5Util::CreateMd5(sign);
}

// ---- posts

bool DebugConsole::SendExclusive(engine::WebRequest& request) {
    if (_posting) return false;
    _posting = true;
    struct Lower {
        bool& flag;
        ~Lower() { flag = false; }
    } lower{_posting};
    request.SendBlocking(kPostTimeoutSeconds);
    return true;
}

void DebugConsole::PostForm(const std::string& param) {
    const std::string url = Qy::SystemConfig::GetSysCfg(kLogUrlSetting);
    if (url.empty()) return;
    try {
        const auto request = engine::WebRequest::Post(url, param, "application/x-www-form-urlencoded");
        request->SetTimeout(kPostTimeoutSeconds);
        if (!SendExclusive(*request)) return;
        // Only a failure to deliver counts: the service's answer, whatever it is, is not read.
        const engine::WebResult result = request->Result();
        if (result == engine::WebResult::ConnectionError || result == engine::WebResult::DataProcessingError) {
            GLog::Warning(std::string(kPostWarning) + request->Error(), true);
        }
        request->Dispose();
    } catch (...) {
        GLog::Warning(std::string(kPostWarning) + Qy::ExceptionMessage(std::current_exception()), true);
    }
}

void DebugConsole::PostErrorLog(const std::string& param, bool picUse) {
    if (!PostGateOpen(picUse)) return;
    PostForm(param);
}

void DebugConsole::PostPicName(const std::string& param) { PostForm(param); }

void DebugConsole::AsynPicturePost(const std::vector<uint8_t>& bytes) {
    if (pictureHandOver) pictureHandOver(bytes);
}

bool DebugConsole::PicturePostProcess(const std::vector<uint8_t>& bytes) {
    const std::string store = Qy::SystemConfig::GetSysCfg(kPicUrlSetting);
    if (store.empty()) return false;
    std::string name;
    try {
        const auto request =
            engine::WebRequest::Post(store + kPicturePath + "?suffix=.jpg&simple_name=0", bytes, "application/json");
        request->SetTimeout(kPostTimeoutSeconds);
        if (!SendExclusive(*request)) return false;
        const std::string reply = request->Text();
        if (request->Result() != engine::WebResult::Success || request->ResponseCode() != 200) {
            GLog::Warning(
                "DebugConsole picture post failed: " + std::to_string(request->ResponseCode()) + " " + request->Error(),
                true);
            return false;
        }
        if (reply.size() < kReplyHead + kReplyTail) {
            GLog::Warning("DebugConsole picture post failed: no name in the reply \"" + reply + "\"", true);
            return false;
        }
        name = reply.substr(kReplyHead, reply.size() - kReplyHead - kReplyTail);
        request->Dispose();
    } catch (...) {
        GLog::Warning("DebugConsole picture post failed: " + Qy::ExceptionMessage(std::current_exception()), true);
        return false;
    }
    picReturnName = name;
    PostPicName(JsonText(CreateJsonSave(name)));
    // The name form goes whatever the switch says; the switch is the user's and comes back as it was.
    const bool infoUpload = infoUpLoadTag;
    infoUpLoadTag = true;
    PostErrorLog(CreateJsonPicNameRts(name), true);
    infoUpLoadTag = infoUpload;
    GLog::Info("图片已上传  质量：" + std::to_string(picQuaValue) + "  链接：" + store + kPicturePath + "/" + name +
               "  可在控制台修改截屏图片质量1-100");
    return true;
}

}  // namespace Assets::Script::Module::DebugConsole
