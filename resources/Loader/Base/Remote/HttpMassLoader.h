#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/Util/PriorityQueue.h"
#include "resources/Loader/Base/Remote/DownVo.h"
#include "resources/Loader/Base/Remote/HttpLoader.h"

namespace Qy::Loader {

// Downloads remote bundles with MAX_COUNT pooled loaders: one download per address however many ask for it, the
// rest waiting by priority (higher first). A finished body is checked against the manifest's MD5 and moved into the
// pack-out folder. Whatever the outcome, the loader goes back to the pool and the address leaves urlMap, so a later
// load starts afresh. Main thread only.
class HttpMassLoader {
public:
    static constexpr int32_t MAX_COUNT = 6;
    // Seconds of engine time a try may take.
    static constexpr float TIME_OUT = 180;
    static constexpr int32_t TRY_TIME = 3;

    static std::vector<std::shared_ptr<HttpLoader>> pool;   // idle
    static std::vector<std::shared_ptr<HttpLoader>> inUse;  // downloading
    // Per address, the tasks waiting for it in arrival order; the running loader's own task first.
    static std::unordered_map<std::string, std::vector<std::shared_ptr<DownVo>>> urlMap;
    static PriorityQueue<std::shared_ptr<DownVo>> waitList;
    // The routine host (the entry object); RoutineUtil's host when unset.
    static engine::Ref<engine::Component> mono;

    static void Init(engine::Component* host);

    // complete(task, null) once the bundle is in the pack-out folder; fail(task) after the last try failed or the
    // body did not pass its check. An empty name does nothing.
    static void Load(const std::string& abName, int32_t priority, DownVo::OnComplete complete,
                     DownVo::OnFail fail = nullptr, DownVo::OnProgress onProgress = nullptr);

    // Forgets every waiting task and stops the downloads in flight, calling nobody back.
    static void Clear();
    static int32_t UseCout() { return static_cast<int32_t>(inUse.size()); }

    static bool IsDataNetWork();
    static bool IsWiFi();
    // True when the network is NOT reachable.
    static bool IsNetReachable();

    // A bundle name that stays inside the folders it is put under: relative, no "." or ".." part, no empty part, no
    // backslash, no NUL (the file calls would end the path there).
    static bool IsSafeName(const std::string& abName);

    // The statics as the program starts: MAX_COUNT idle loaders, nothing waiting. Running downloads are stopped.
    static void Reset();

private:
    friend class HttpLoader;

    // On mono, else on RoutineUtil's host; a handle that is not running when neither takes it.
    static engine::RoutineHandle StartRoutine(engine::Routine routine);
    static void Start(const std::shared_ptr<HttpLoader>& loader, std::shared_ptr<DownVo> task);
    // The body is in the loader's file.
    static void OnDownloaded(const std::shared_ptr<HttpLoader>& loader);
    // Fails every task of the loader's address.
    static void OnFailed(const std::shared_ptr<HttpLoader>& loader);
    // Back to the pool (once), then the next waiting task starts.
    static void ReturnLoader(const std::shared_ptr<HttpLoader>& loader);
    static std::vector<std::shared_ptr<DownVo>> TakeTasks(const std::shared_ptr<HttpLoader>& loader);
    static void MakePool();
    static void StopAll();
};

}  // namespace Qy::Loader
