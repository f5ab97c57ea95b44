/*
 * Prepares text for the log by cutting out what should not appear there. Values registered through
 * AddSecret are replaced by the mask, addresses are reduced to their shape, and JSON documents
 * keep only the values under allowed keys. In verbose mode Url and Reply show the full text with
 * the registered secrets masked. Readers take the current list from an atomic pointer without
 * locking, while AddSecret publishes an extended copy under a mutex.
 */
#include "foundation/Util/LogRedact.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace Qy {

namespace {

using Json = nlohmann::ordered_json;
using SecretList = std::vector<std::string>;

// Copied on write: every log line of every thread reads the list, and it changes a few times per
// run. A reader may still hold any list once published, so each is kept to the end of the process;
// there are as many as there were distinct secrets.
struct Secrets {
    std::mutex writeMutex;
    std::vector<std::unique_ptr<const SecretList>> published;
    // Stays null until the first AddSecret, which readers take to mean that there is nothing to
    // mask.
    std::atomic<const SecretList*> current{nullptr};
};

// Never destroyed: threads may still log while static destructors run.
Secrets& TheSecrets() {
    static auto* secrets = new Secrets;
    return *secrets;
}

void MaskAll(std::string& text, const SecretList& secrets) {
    for (const std::string& secret : secrets) {
        // The search resumes behind the inserted mask, so the loop ends even if the mask contains
        // the secret. An empty secret would match without end; AddSecret keeps those out.
        for (size_t at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + LogRedact::kMask.size())) {
            text.replace(at, secret.size(), LogRedact::kMask);
        }
    }
}

bool IsSafe(std::string_view key, LogRedact::SafeKeys safeKeys) {
    return std::find(safeKeys.begin(), safeKeys.end(), key) != safeKeys.end();
}

// The safe flag is the verdict on the value at hand: object members are judged by their own key,
// array items inherit the array's verdict. With "id" allowed, {"id":[1,2],"x":3} keeps 1 and 2 and
// masks 3, but an object under "id" is again judged key by key.
void KeepSafe(Json& node, bool safe, LogRedact::SafeKeys safeKeys) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) KeepSafe(it.value(), IsSafe(it.key(), safeKeys), safeKeys);
    } else if (node.is_array()) {
        for (Json& item : node) KeepSafe(item, safe, safeKeys);
    } else if (!safe) {
        node = LogRedact::kMask;
    }
}

std::string SizeText(size_t size) { return "<" + std::to_string(size) + " bytes>"; }

}  // namespace

bool LogRedact::Verbose() { return engine::Engine::Current() && engine::Application::IsDevelopmentBuild(); }

void LogRedact::AddSecret(std::string_view value) {
    if (value.empty()) return;
    Secrets& s = TheSecrets();
    std::lock_guard lock(s.writeMutex);
    // A relaxed load is enough, because current is stored only under this mutex.
    const SecretList* old = s.current.load(std::memory_order_relaxed);
    if (old && std::find(old->begin(), old->end(), value) != old->end()) return;
    auto next = old ? std::make_unique<SecretList>(*old) : std::make_unique<SecretList>();
    next->emplace_back(value);
    // Longest first, so a secret that holds a shorter one is masked whole.
    std::stable_sort(next->begin(), next->end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    // The release pairs with the readers' acquire loads, so a thread that sees the new pointer
    // also sees the finished list. Moving the unique_ptr below does not move the list itself.
    s.current.store(next.get(), std::memory_order_release);
    s.published.push_back(std::move(next));
}

bool LogRedact::HasSecrets() { return TheSecrets().current.load(std::memory_order_acquire) != nullptr; }

bool LogRedact::MaskSecretsInto(std::string_view text, std::string& out) {
    const SecretList* secrets = TheSecrets().current.load(std::memory_order_acquire);
    if (!secrets) return false;
    const auto found = std::find_if(secrets->begin(), secrets->end(),
                                    [text](const std::string& s) { return text.find(s) != std::string_view::npos; });
    // Without a match nothing is copied and out stays untouched, so the caller must go on with its
    // own text.
    if (found == secrets->end()) return false;
    out.assign(text);
    MaskAll(out, *secrets);
    return true;
}

std::string LogRedact::MaskSecrets(std::string_view text) {
    std::string masked;
    if (!MaskSecretsInto(text, masked)) masked.assign(text);
    return masked;
}

std::string LogRedact::UrlShape(std::string_view url) {
    url = url.substr(0, url.find('#'));
    const size_t question = url.find('?');
    std::string_view base = url.substr(0, question);
    std::string shape;
    shape.reserve(url.size());
    // User information before the host ("user:password@") is a credential.
    const size_t scheme = base.find("://");
    if (scheme != std::string_view::npos) {
        const size_t hostStart = scheme + 3;
        const size_t authorityEnd = std::min(base.find('/', hostStart), base.size());
        // The last "@" before the first slash ends the user information, as a password may hold
        // one itself: "user:p@ss@host/x" after the scheme leaves "host/x". An "@" later in the
        // path is not touched.
        const size_t at = base.substr(0, authorityEnd).rfind('@');
        shape.append(base.substr(0, hostStart));
        base.remove_prefix(at != std::string_view::npos && at >= hostStart ? at + 1 : hostStart);
    }
    shape.append(base);
    if (question == std::string_view::npos) return shape;

    std::string_view query = url.substr(question + 1);
    char separator = '?';
    while (!query.empty()) {
        const size_t end = std::min(query.find('&'), query.size());
        // Names are kept and values dropped: "?a=1&b&=2" becomes "?a&b". Taking the smaller
        // position stops "b" from running on to the "=" of the next parameter.
        const std::string_view key = query.substr(0, std::min(query.find('='), end));
        if (!key.empty()) {
            shape += separator;
            shape.append(key);
            separator = '&';
        }
        // For the last parameter end is already the query's size, and the limit keeps
        // remove_prefix within the view.
        query.remove_prefix(std::min(end + 1, query.size()));
    }
    return shape;
}

std::string LogRedact::Url(std::string_view url) { return Verbose() ? MaskSecrets(url) : UrlShape(url); }

std::string LogRedact::Reply(int64_t status, std::string_view body) {
    std::string text = "status:" + std::to_string(status) + " size:" + std::to_string(body.size()) + " bytes";
    if (Verbose()) {
        text += '\n';
        text += MaskSecrets(body);
    }
    return text;
}

std::string LogRedact::JsonAllowing(std::string_view text, SafeKeys safeKeys) {
    Json doc = Json::parse(text, nullptr, false);
    // A bare string or number has no key to judge it by, so like unparsable text it is reduced to
    // its size.
    if (doc.is_discarded() || !doc.is_structured()) return SizeText(text.size());
    KeepSafe(doc, false, safeKeys);
    // The replace handler keeps dump from throwing on invalid UTF-8. Masking still follows, since
    // a key or an allowed value may contain a registered secret.
    return MaskSecrets(doc.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace Qy
