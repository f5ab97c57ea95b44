/*
 * Shares a fixed set of loaders among all requests for remote bundles and settles each download.
 * Load files a task in urlMap under its address, then joins a download already filed there, takes
 * an idle loader or queues in waitList. A loader reports back through OnDownloaded or OnFailed,
 * which take the address's tasks out of urlMap, give the loader back and only then run the
 * callbacks. That order lets a callback call Load again, even for the same bundle, and find the
 * lists consistent.
 */
#include "resources/Loader/Base/Remote/HttpMassLoader.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Application.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Util/FileUtil.h"
#include "foundation/Util/Md5Util.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/Loader/Base/Remote/GlobalRes.h"

namespace Qy::Loader {

using Assets::Plugins::Scripts::Comlib::GLog;
namespace fs = std::filesystem;

namespace {
// Each loader gets its own index, and with it its own temporary folder, so no two loaders of a
// pool write to the same file.
std::vector<std::shared_ptr<HttpLoader>> MakeLoaders() {
    std::vector<std::shared_ptr<HttpLoader>> loaders;
    // The last one is taken first: loader 0.
    for (int32_t i = HttpMassLoader::MAX_COUNT - 1; i >= 0; --i) loaders.push_back(std::make_shared<HttpLoader>(i));
    return loaders;
}
}  // namespace

std::vector<std::shared_ptr<HttpLoader>> HttpMassLoader::pool = MakeLoaders();
std::vector<std::shared_ptr<HttpLoader>> HttpMassLoader::inUse;
std::unordered_map<std::string, std::vector<std::shared_ptr<DownVo>>> HttpMassLoader::urlMap;
PriorityQueue<std::shared_ptr<DownVo>> HttpMassLoader::waitList(true);
engine::Ref<engine::Component> HttpMassLoader::mono;

namespace {

// Looks for a dot after the last slash with something behind it: "ui/main.ab" passes, while
// "v1.2/main" and "main." do not.
bool HasExtension(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot + 1 < name.size();
}

// The manifest's MD5 of a remote bundle is always required: a body that cannot be checked is not taken.
bool Md5Matches(const std::string& path, const std::string& expected) {
    // The length test must come first: std::equal below reads 32 characters from expected without
    // knowing where it ends.
    if (expected.size() != 32) return false;
    const std::string actual = Md5Util::BuildFileMd5(path);
    if (actual.size() != 32) return false;
    return std::equal(actual.begin(), actual.end(), expected.begin(), [](char a, char b) {
        // Only the manifest's side is lowered, so the computed hash has to arrive in lower case to
        // match.
        return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
    });
}

// Moves the checked body over any older file of the bundle; false (with the reason logged) when it cannot.
bool MoveIntoPlace(const std::string& from, const std::string& to) {
    // Each call overwrites ec, so only the rename decides. A folder that could not be created
    // shows up there, and again in the copy, which logs it.
    std::error_code ec;
    fs::create_directories(fs::path(to).parent_path(), ec);
    fs::remove(to, ec);
    fs::rename(from, to, ec);
    if (!ec) return true;
    // Another file system: copy, then drop the temporary file.
    std::error_code copyError;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, copyError);
    if (copyError) {
        GLog::Error("cannot move " + from + " to " + to + ": " + copyError.message(), true);
        // A copy that broke off may leave part of a file, which must not stay where a finished
        // bundle is expected.
        fs::remove(to, copyError);
        return false;
    }
    fs::remove(from, ec);
    return true;
}

}  // namespace

void HttpMassLoader::MakePool() { pool = MakeLoaders(); }

void HttpMassLoader::Init(engine::Component* host) { mono = host; }

// Failure to find a host comes back as an empty handle instead of an exception, and
// HttpLoader::Load turns that into a failed task.
engine::RoutineHandle HttpMassLoader::StartRoutine(engine::Routine routine) {
    if (mono) return mono->StartCoroutine(std::move(routine));
    try {
        return Plugins::Scripts::Util::RoutineUtil::DoRoutine(std::move(routine));
    } catch (const std::exception& e) {
        GLog::Error(e.what(), true);
        return {};
    }
}

bool HttpMassLoader::IsSafeName(const std::string& abName) {
    // The explicit length 2 keeps the NUL in the search set; built from the bare literal, the view
    // would stop after the backslash.
    if (abName.empty() || abName.front() == '/' ||
        abName.find_first_of(std::string_view("\\\0", 2)) != std::string::npos) {
        return false;
    }
    size_t start = 0;
    for (;;) {
        // Walks the parts between slashes. "ui/../a.ab" passes "ui" and is refused at "..", and
        // "ui/" is refused for the empty part after its last slash.
        const size_t end = abName.find('/', start);
        const std::string_view part =
            std::string_view(abName).substr(start, end == std::string::npos ? end : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

void HttpMassLoader::Load(const std::string& abName, int32_t priority, DownVo::OnComplete complete, DownVo::OnFail fail,
                          DownVo::OnProgress onProgress) {
    if (abName.empty()) return;
    // Only logged: a name without an extension is still downloaded.
    if (!HasExtension(abName)) GLog::Error("加载" + abName + "没有后缀名", true);
    if (!IsSafeName(abName)) {
        // The name becomes a path under the download and pack-out folders: one that climbs out is refused.
        GLog::Error("remote bundle name refused: " + abName, true);
        if (fail) {
            auto refused = std::make_shared<DownVo>();
            refused->abName = abName;
            refused->priority = priority;
            // Posted rather than called, so fail does not run inside Load. The task it receives
            // carries just the name and the priority.
            LoopManager::RunOnMainThread([fail = std::move(fail), refused] { fail(refused); });
        }
        return;
    }

    auto task = std::make_shared<DownVo>();
    task->url = GlobalRes::GetRemoteUrl(abName);
    task->abName = abName;
    task->priority = priority;
    task->onComplete = std::move(complete);
    task->onFail = std::move(fail);
    task->onProgress = std::move(onProgress);
    task->timeout = TIME_OUT;
    task->tryTime = TRY_TIME;

    // Joins the download already filed for this address, whether running or queued. The newcomer's
    // priority does not move a queued download, and its own try count and progress callback go
    // unused.
    if (auto joined = urlMap.find(task->url); joined != urlMap.end()) {
        joined->second.push_back(std::move(task));
        return;
    }
    // Filed before the loader starts, since the outcome is delivered to the tasks found under this
    // address.
    urlMap[task->url].push_back(task);
    if (pool.empty()) {
        waitList.Enqueue(std::move(task), priority);
        return;
    }
    const std::shared_ptr<HttpLoader> loader = pool.back();
    pool.pop_back();
    Start(loader, std::move(task));
}

void HttpMassLoader::Start(const std::shared_ptr<HttpLoader>& loader, std::shared_ptr<DownVo> task) {
    // Listed before Load runs, because ReturnLoader ignores a loader it cannot find in inUse.
    inUse.push_back(loader);
    loader->Load(std::move(task));
}

// Looks up by MapUrl, as the task's own url may have changed by now. Erasing the entry makes a
// later Load of the address start a new download; after a clear the result is empty.
std::vector<std::shared_ptr<DownVo>> HttpMassLoader::TakeTasks(const std::shared_ptr<HttpLoader>& loader) {
    std::vector<std::shared_ptr<DownVo>> tasks;
    if (auto it = urlMap.find(loader->MapUrl()); it != urlMap.end()) {
        tasks = std::move(it->second);
        urlMap.erase(it);
    }
    return tasks;
}

void HttpMassLoader::OnFailed(const std::shared_ptr<HttpLoader>& loader) {
    const std::vector<std::shared_ptr<DownVo>> tasks = TakeTasks(loader);
    // Given back before the callbacks, so the loader may already be busy with another task while
    // they run. The local list keeps the failed tasks alive.
    ReturnLoader(loader);
    for (const std::shared_ptr<DownVo>& task : tasks) {
        if (!task->onFail) continue;
        // Caught per task, so one throwing callback does not keep the others from being told.
        try {
            task->onFail(task);
        } catch (const std::exception& e) {
            GLog::Error(std::string("下载回调报错") + e.what(), true);
        }
    }
}

void HttpMassLoader::OnDownloaded(const std::shared_ptr<HttpLoader>& loader) {
    // This copy keeps the task, and the name referring into it, alive after ReturnLoader drops the
    // loader's own pointer.
    const std::shared_ptr<DownVo> task = loader->task;
    const std::string& name = task->abName;
    const std::shared_ptr<ResInfoVo> entry = GlobalRes::GetResVo(name);
    std::error_code ec;
    // With ec passed in, a file system error counts as a missing file instead of throwing out of
    // the routine.
    if (!entry || !fs::is_regular_file(task->downPath, ec)) {
        // Nothing to check the body against, or no body: the download has failed.
        GLog::Error("remote bundle " + name + (entry ? " was not saved" : " is not in " + GlobalRes::REMOTE_RES_NAME),
                    true);
        FileUtil::DelFile(task->downPath);
        OnFailed(loader);
        return;
    }
    if (!Md5Matches(task->downPath, entry->md5)) {
        GLog::Error("删除下载的文件：" + name);
        FileUtil::DelFile(task->downPath);
        OnFailed(loader);
        return;
    }
    if (!MoveIntoPlace(task->downPath, GlobalRes::GetAbFilePath(name))) {
        FileUtil::DelFile(task->downPath);
        OnFailed(loader);
        return;
    }
    // Recorded once the file is in place and before the callbacks, so they run with the bundle
    // already marked as local.
    GlobalRes::SetFinishState(name, GlobalRes::STATE_LOCAL);

    const std::vector<std::shared_ptr<DownVo>> tasks = TakeTasks(loader);
    ReturnLoader(loader);
    for (const std::shared_ptr<DownVo>& waiting : tasks) {
        if (!waiting->onComplete) continue;
        try {
            waiting->onComplete(waiting, nullptr);
        } catch (const std::exception& e) {
            GLog::Error(std::string("下载回调报错") + e.what(), true);
        }
    }
}

void HttpMassLoader::ReturnLoader(const std::shared_ptr<HttpLoader>& loader) {
    const auto it = std::find(inUse.begin(), inUse.end(), loader);
    if (it == inUse.end()) return;  // already given back (Clear, Reset)
    inUse.erase(it);
    loader->task = nullptr;
    loader->request = nullptr;
    pool.push_back(loader);
    // The loader just given back is itself available here. Both conditions are read afresh each
    // round, as Start may change the pool and the queue.
    while (!pool.empty() && waitList.Count() > 0) {
        std::shared_ptr<DownVo> next = waitList.Dequeue();
        // A task whose address was cleared meanwhile never starts.
        if (urlMap.find(next->url) == urlMap.end()) continue;
        const std::shared_ptr<HttpLoader> idle = pool.back();
        pool.pop_back();
        Start(idle, std::move(next));
    }
}

void HttpMassLoader::Clear() {
    GLog::Info("清除下载");
    StopAll();
}

// Empties the lists before stopping the loaders, so nothing queued can start and no task is left
// to call back. Dispose then cancels each loader's run, and the loader returns to the pool
// directly, bypassing ReturnLoader.
void HttpMassLoader::StopAll() {
    urlMap.clear();
    waitList.Clear();
    const std::vector<std::shared_ptr<HttpLoader>> busy = std::move(inUse);
    inUse.clear();
    for (const std::shared_ptr<HttpLoader>& loader : busy) {
        loader->Dispose();
        pool.push_back(loader);
    }
}

void HttpMassLoader::Reset() {
    // Has to precede MakePool, which replaces the pool: the loaders in flight must be stopped
    // while inUse still lists them.
    StopAll();
    mono = nullptr;
    MakePool();
}

// With no network at all both this and IsWiFi are false, so one being false does not imply the
// other.
bool HttpMassLoader::IsDataNetWork() {
    return engine::Application::InternetReachability() == engine::NetworkReachability::ReachableViaCarrierDataNetwork;
}

bool HttpMassLoader::IsWiFi() {
    return engine::Application::InternetReachability() == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool HttpMassLoader::IsNetReachable() {
    return engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable;
}

}  // namespace Qy::Loader
