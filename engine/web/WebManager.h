#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;
class WebRequest;

// The engine's web transfers: one curl multi handle, advanced once a frame in the Pump phase
// without ever waiting on the network, so connections are shared and reused across requests.
// Made by the engine on first use (Of); when it goes at quit, requests still running fail with
// ConnectionError and never complete. Main thread only.
class WebManager : public std::enable_shared_from_this<WebManager> {
public:
    static constexpr int32_t kDefaultMaxConnectionsPerHost = 6;

    explicit WebManager(Engine& engine);
    ~WebManager();
    WebManager(const WebManager&) = delete;
    WebManager& operator=(const WebManager&) = delete;

    static WebManager& Of(Engine& engine);

    // Requests beyond the limit wait for a connection to the host to come free.
    void SetMaxConnectionsPerHost(int32_t count);
    int32_t MaxConnectionsPerHost() const { return _maxConnectionsPerHost; }
    // A CA bundle trusted besides the system's, for requests that name none themselves.
    void SetTrustedCaFile(std::string path) { _trustedCaFile = std::move(path); }
    const std::string& TrustedCaFile() const { return _trustedCaFile; }

    // Requests sent and not yet completed.
    size_t PendingCount() const { return _running.size() + _toComplete.size(); }

private:
    friend class WebRequest;

    void Start(std::shared_ptr<WebRequest> request);
    // Takes a running request off the network; it completes at the next pump.
    void Cancel(WebRequest& request);
    void Pump();

    Engine& _engine;
    int32_t _hookId = 0;
    void* _multi = nullptr;
    int32_t _maxConnectionsPerHost = kDefaultMaxConnectionsPerHost;
    std::string _trustedCaFile;
    std::unordered_map<WebRequest*, std::shared_ptr<WebRequest>> _running;
    // Finished off the network (aborted, or failed before starting), completed at the next pump
    // so completion callbacks always run there.
    std::vector<std::shared_ptr<WebRequest>> _toComplete;
    std::vector<std::shared_ptr<WebRequest>> _completing;  // spare, reused each pump
};

}  // namespace engine
