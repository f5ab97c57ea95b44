#include "platform_sdk/JxSdk/Tool/JxToolHandle.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/java/JavaRegistry.h"
#include "engine/web/WebRequest.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Util/JsonUtil.h"
#include "foundation/Util/LogRedact.h"
#include "foundation/Util/Md5Util.h"
#include "net/Net/WebUtil.h"

namespace Jx::SDK::Interface {

namespace {

constexpr const char* kPutSignature = "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;";

// The keys of the test login's request and reply, and of the platform's login text, whose values
// a log line may show: outcome, ids of the game and of the platform's user, and login kind. Device
// ids, names, the request id (the sign key is its digest), signs, tokens and anything new stay out.
constexpr std::string_view kLogSafeKeys[] = {
    "code",      "message",   "msg",         "status",    "responseId",     "version",
    "timestamp", "loginType", "accountType", "userId",    "identityStatus", "newUser",
    "bindPhone", "gameId",    "childGameId", "channelId", "versionCode",    "versionName"};

}  // namespace

std::string JxRedactForLog(std::string_view text) {
    if (text.empty()) return "";
    return Qy::LogRedact::JsonAllowing(text, kLogSafeKeys);
}

engine::AndroidJavaObject JxToolHandle::DictionaryToMap(const JxStringMap& map) {
    engine::AndroidJavaObject javaMap(engine::kJavaHashMapClass);
    for (const auto& [key, value] : map) javaMap.CallBySignature("put", kPutSignature, key, value);
    return javaMap;
}

std::string JxToolHandle::GetMD5WithString(std::string_view input) {
    std::string digest = Qy::Md5Util::CreateMd5(input);
    std::transform(digest.begin(), digest.end(), digest.begin(), [](unsigned char c) { return std::toupper(c); });
    return digest;
}

std::string JxToolHandle::GetSomeStr(int32_t n) {
    std::random_device seed;
    std::mt19937 generator(seed());
    std::uniform_int_distribution<int> digit(0, 9);
    std::string digits;
    digits.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int32_t i = 0; i < n; ++i) digits.push_back(static_cast<char>('0' + digit(generator)));
    engine::Console::Log("getSomeStr:" + digits);
    return digits;
}

std::string JxToolHandle::GetDeviceIdentifier() { return engine::SystemInfo::DeviceUniqueIdentifier(); }

std::string JxToolHandle::GetTimeStamp() const { return std::to_string(engine::NowUnixMs()); }

std::string JxToolHandle::ObjectToString(const Json& o) const { return o.dump(); }

JxToolHandle::Json JxToolHandle::DeserializeStringToDictionary(std::string_view json) const {
    if (json.empty()) return Json::object();
    Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw Qy::FormatException("not a JSON object: " + std::string(json));
    return doc;
}

std::string JxToolHandle::CreateSignStringWithKey(const std::string& signKey, const Json& postData) const {
    std::string text = "signKey=" + signKey + "&timestamp=" + Qy::JsonUtil::TextOf(postData.value("timestamp", Json()));
    const auto data = postData.find("data");
    if (data != postData.end() && data->is_object()) {
        std::vector<std::pair<std::string, const Json*>> entries;
        for (auto it = data->begin(); it != data->end(); ++it) entries.emplace_back(it.key(), &it.value());
        // The service orders the keys as the platform's string comparison does.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return Qy::WebUtil::CompareKeys(a.first, b.first) < 0; });
        for (const auto& [key, value] : entries) text += "&" + key + "=" + Qy::JsonUtil::TextOf(*value);
    }
    return GetMD5WithString(text);
}

std::shared_ptr<engine::WebRequest> JxToolHandle::Post(const std::string& signKey, const std::string& url,
                                                       Json postData, ReplyCallback onReply,
                                                       ErrorCallback onError) const {
    if (url.empty()) throw Qy::ArgumentException("the test-login address is empty", "url");
    postData["sign"] = CreateSignStringWithKey(signKey, postData);
    const std::string body = ObjectToString(postData);
    const std::string shown = JxRedactForLog(body);
    engine::Console::Log("createOrderData:" + shown);
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Post(url, body, kPostContentType);
    request->SetTimeout(postTimeoutSeconds);
    request->OnCompleted(
        [shown, onReply = std::move(onReply), onError = std::move(onError)](engine::AsyncOperation& op) {
            auto& done = static_cast<engine::WebRequest&>(op);
            if (done.Result() != engine::WebResult::Success) {
                if (onError) onError(done.Error().empty() ? "request failed" : done.Error());
                return;
            }
            const std::string reply = done.Text();
            engine::Console::Log("responseString:" + JxRedactForLog(reply));
            engine::Console::Log("responseString post:" + shown);
            if (onReply) onReply(reply);
        });
    request->Send();
    return request;
}

}  // namespace Jx::SDK::Interface
