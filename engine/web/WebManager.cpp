/*
 * Runs asynchronous web requests on one curl multi handle. Start puts a prepared request into
 * _running, which keeps it alive while curl holds a raw pointer to it. Pump advances the transfers
 * and moves finished ones to _completing, while cancelled requests and failed starts pass through
 * _toComplete; requests are completed in Pump alone. An easy handle has to leave the multi handle
 * before its request frees it, and that fixes the order of steps in the destructor, Cancel and
 * Pump.
 */
#include "engine/web/WebManager.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/web/WebRequest.h"

namespace engine {

WebManager::WebManager(Engine& engine) : _engine(engine) {
    // Process-wide and never undone: the transfers of later engines reuse it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _multi = curl_multi_init();
    if (!_multi) throw std::runtime_error("could not make the web transfer pool");
    curl_multi_setopt(_multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(_maxConnectionsPerHost));
    _hookId = engine.AddFrameHook(FramePhase::Pump, [this] { Pump(); });
}

WebManager::~WebManager() {
    // The hook captures this, so it goes before anything Pump uses is torn down.
    _engine.RemoveFrameHook(_hookId);
    for (auto& [raw, request] : _running) {
        curl_multi_remove_handle(_multi, request->EasyHandle());
        request->AbandonByManager();
    }
    for (const std::shared_ptr<WebRequest>& request : _toComplete) request->AbandonByManager();
    for (const std::shared_ptr<WebRequest>& request : _completing) request->AbandonByManager();
    _running.clear();
    _toComplete.clear();
    _completing.clear();
    curl_multi_cleanup(_multi);
}

WebManager& WebManager::Of(Engine& engine) { return engine.Service<WebManager>(); }

void WebManager::SetMaxConnectionsPerHost(int32_t count) {
    // At least 1, because curl reads 0 as no limit.
    _maxConnectionsPerHost = std::max<int32_t>(count, 1);
    curl_multi_setopt(_multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(_maxConnectionsPerHost));
}

void WebManager::Start(std::shared_ptr<WebRequest> request) {
    request->_manager = this;
    request->_state = WebRequest::State::Running;
    if (!request->Prepare(0, _trustedCaFile)) {
        // Prepare has already recorded the failure. Queuing the request keeps its completion out
        // of the caller's Send.
        _toComplete.push_back(std::move(request));
        return;
    }
    if (const CURLMcode code = curl_multi_add_handle(_multi, request->EasyHandle()); code != CURLM_OK) {
        request->Fail(WebResult::ConnectionError, curl_multi_strerror(code));
        _toComplete.push_back(std::move(request));
        return;
    }
    // The same pointer Prepare stores as curl's private data, which lets Pump find the entry from
    // a bare easy handle.
    WebRequest* key = request.get();
    _running.emplace(key, std::move(request));
}

void WebManager::Cancel(WebRequest& request) {
    const auto it = _running.find(&request);
    if (it == _running.end()) return;
    // Done before Abort goes on to fail the request, since that frees the easy handle.
    curl_multi_remove_handle(_multi, request.EasyHandle());
    _toComplete.push_back(std::move(it->second));
    _running.erase(it);
}

void WebManager::Pump() {
    // Requests that stopped since the last pump complete first, then those curl finished now.
    _completing.swap(_toComplete);
    if (!_running.empty()) {
        int stillRunning = 0;
        if (const CURLMcode code = curl_multi_perform(_multi, &stillRunning); code != CURLM_OK) {
            Console::Error(std::string("web transfers failed to advance: ") + curl_multi_strerror(code));
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // The message dies with the handle's removal: read it first.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            char* owner = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
            curl_multi_remove_handle(_multi, easy);
            const auto it = _running.find(reinterpret_cast<WebRequest*>(owner));
            if (it == _running.end()) continue;
            it->second->Finish(result);
            _completing.push_back(std::move(it->second));
            _running.erase(it);
        }
    }
    if (_completing.empty()) return;
    // A callback may quit the engine, which lets go of this manager: keep it until the pass ends.
    std::shared_ptr<WebManager> keepAlive = shared_from_this();
    // Requests started or cancelled by a callback go to _running or _toComplete and wait for the
    // next pump, so this list does not change under the loop.
    for (size_t i = 0; i < _completing.size(); ++i) {
        // Once the engine has quit, its objects are gone: no callback may run against them.
        if (_engine.HasQuit()) break;
        std::shared_ptr<WebRequest> request = _completing[i];
        request->_manager = nullptr;
        request->Complete();
    }
    // After a break the rest were not completed. Their link is cut as well, since this manager may
    // be destroyed when the pass ends.
    for (const std::shared_ptr<WebRequest>& request : _completing) request->_manager = nullptr;
    _completing.clear();
}

}  // namespace engine
