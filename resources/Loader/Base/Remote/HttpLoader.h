#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/web/WebRequest.h"
#include "resources/Loader/Base/Remote/DownVo.h"

namespace Qy::Loader {

// One of the pooled downloaders: runs one task's tries (the first content address three times, then the second
// once), each bounded by the task's time-out in engine time, streaming the body into the loader's own temporary
// file. Hands the outcome to HttpMassLoader. Main thread only.
class HttpLoader : public std::enable_shared_from_this<HttpLoader> {
public:
    explicit HttpLoader(int32_t index) : _index(index) {}

    std::shared_ptr<DownVo> task;
    int64_t curSize = 0;
    int64_t totalSize = 0;  // 0 while unknown
    int32_t timeoutId = 0;
    std::shared_ptr<engine::WebRequest> request;

    // Takes the task and starts its first try on the routine host.
    void Load(std::shared_ptr<DownVo> newTask);
    // Stops the download in flight; nobody is called back.
    void Dispose();

    int32_t Index() const { return _index; }
    // The address the task came in under: its key in HttpMassLoader::urlMap, kept when the task moves on to the
    // second address.
    const std::string& MapUrl() const { return _mapUrl; }

private:
    static engine::Routine Run(std::shared_ptr<HttpLoader> self, uint64_t run);
    bool Current(uint64_t run) const { return run == _run; }
    void ReportProgress();
    // The routine went without finishing (its host stopped it or died): the task still ends, as a failure.
    void OnAbandoned(uint64_t run);
    void FailLater(uint64_t run);

    int32_t _index;
    uint64_t _run = 0;  // changes with every task and every Dispose, so a stale routine or time-out does nothing
    bool _bodyRan = false;
    std::string _mapUrl;
};

}  // namespace Qy::Loader
