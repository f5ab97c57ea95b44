#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Routine.h"
#include "resources/Loader/Base/Remote/DownVo.h"
#include "resources/Loader/Base/Remote/ResInfoVo.h"

namespace Qy::Loader {

// The remote bundles of builds that ship without them: the manifest "config/remoteres.json", whether a bundle must
// be downloaded before the loader may open it, and the background queue that fetches, ahead of need, every remote
// bundle the device still lacks. Downloads go through HttpMassLoader. Main thread only.
class GlobalRes {
public:
    using Callback = std::function<void()>;
    using ProcessCallback = std::function<void(float)>;

    // Need states.
    static constexpr int32_t STATE_REMOTE = 1;  // must be downloaded
    static constexpr int32_t STATE_LOCAL = 2;   // present at the manifest's version
    // A bundle of the background queue that failed every try waits this long (doubling per failure, up to the
    // maximum, in engine time) before it goes back into the queue.
    static constexpr float RETRY_DELAY_MIN = 5;
    static constexpr float RETRY_DELAY_MAX = 300;
    static inline const std::string REMOTE_RES_NAME = "config/remoteres.json";

    // Manifest entries by bundle name; remoteResList holds them in manifest order.
    static std::unordered_map<std::string, std::shared_ptr<ResInfoVo>> remoteResDict;
    static std::vector<std::shared_ptr<ResInfoVo>> remoteResList;
    static std::unordered_map<std::string, int32_t> finishStateDict;
    static bool inited;
    static bool isRemote;
    static std::string appResVer;
    static int32_t remoteResCount;

    // The background queue: entries still to fetch, built once by initRemoteDown.
    static std::unique_ptr<std::deque<std::shared_ptr<ResInfoVo>>> downQueue;
    static bool isInited;
    static bool isPause;
    // Versions from the second address's "resInfo" file, filled only by LoadResInfoJson.
    static std::unordered_map<std::string, int32_t> resInfoDic;

    // Reads the manifest in remote builds (built-in "AppType" "2", or per-install "isRemoteTest" "true") and installs
    // the loader's remote hooks; callBack runs once, when that is done (at once otherwise).
    static void Init(Callback callBack);
    // Makes the bundle loader ask this class which bundles to download, and download them here.
    static void Install();

    static bool CheckNeedRemote(const std::string& abName);
    static std::shared_ptr<ResInfoVo> GetResVo(const std::string& abName);
    // A file at the pack-out folder + "/" + name.
    static bool IsExists(const std::string& abName);
    static std::string GetAbFilePath(const std::string& abName);
    // Records the state; STATE_LOCAL also stores the version now held in the key-value store under the name.
    static void SetFinishState(const std::string& abName, int32_t state);
    static std::string GetRemoteUrl(const std::string& abName);
    static std::string GetRemoteUrl2(const std::string& abName);

    // Builds the background queue (over frames); callBack runs when it is built, at once when there is nothing to
    // build.
    static void initRemoteDown(Callback callBack);
    static void StartLoad(Callback finshCallBack, ProcessCallback OnProcess);
    static void LoadNext();
    static bool IsPause() { return isPause; }
    static void PauseDown() { isPause = true; }
    static void RestartDown();

    static std::string GetRemoteUrlNew(const std::string& fileName, const std::string& ext);
    // "name.ab" -> "name_<version>.ab".
    static std::string GetResNewVersion(const std::string& abName, bool forceNew);
    static void LoadResInfoJson();

    // The background downloads' callbacks.
    static void OnComplete(const std::shared_ptr<DownVo>& task, const std::shared_ptr<engine::AssetBundle>& bundle);
    static void OnFail(const std::shared_ptr<DownVo>& task);
    static void OnProcess(float progressPercentage, int64_t bytesReceived, int64_t totalBytesToReceive);

    // The fraction done, rounded to 4 places, a midpoint to the even digit.
    static float Progress(int64_t done, int64_t total);
    // The pause before the failed bundle's next turn, after its n-th failure in a row.
    static float RetryDelay(int32_t failures);
    // Failed bundles waiting out their pause before they go back into the queue.
    static int32_t RetryPendingCount() { return _retryPending; }

    // The statics as the program starts; for tests.
    static void Reset();
    // Adds the manifest's entries to remoteResDict and remoteResList (the first of a repeated name wins) and sets
    // remoteResCount. A text that is not a JSON object adds nothing; an entry that is not an object, or whose name is
    // not a safe bundle name, is logged and left out. Init reads the shipped manifest through it.
    static void ParseManifest(const std::string& text);

private:
    static bool RemoteTestOff();
    static engine::Routine BuildQueue();
    static void RunCallback(Callback& callBack);

    static Callback _callBack;
    static Callback _finshCallBack;
    static ProcessCallback _processCallBack;
    static std::vector<Callback> _buildWaiters;
    static bool _building;
    static int32_t _downing;       // background downloads in flight
    static int32_t _retryPending;  // failed entries waiting out their pause
    static std::unordered_map<std::string, int32_t> _failures;
    static uint32_t _generation;  // bumped by Reset, so pauses armed before it do nothing
};

}  // namespace Qy::Loader
