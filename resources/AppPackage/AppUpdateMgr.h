#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Util/Single.h"
#include "resources/AppPackage/AppConst.h"

namespace Qy {
class DownTask;
}

namespace Assets::Plugins::Scripts::AppMgr {

// The boot's update step: asks the router what to do, fetches what is missing into the download
// folder (PackDownload), checks it against its MD5, unpacks the update archives one by one into
// the pack-out folder on a worker thread, records the versions and calls the entry action; or
// hands a new application package to the installer. Every stop leaves the loading screen
// showing. Main thread only; the unpacking comes back through LoopManager::RunOnMainThread.
class AppUpdateMgr : public Qy::Single<AppUpdateMgr> {
    friend class Qy::Single<AppUpdateMgr>;

public:
    using Json = AppConst::Json;
    using DownVO = AppConst::DownVO;

    // Called once when the client may enter the game.
    static std::function<void()> enterGame;

    std::shared_ptr<AppConst::RouterInfo> routerInfo;
    std::vector<std::shared_ptr<DownVO>> allNeedFiles;
    std::vector<std::shared_ptr<DownVO>> needDownloadFiles;
    // Bytes still to fetch.
    int64_t needDownSize = 0;
    std::string appFilePath;
    bool needCheckQuit = false;
    // Archive paths, in the order they are unpacked once sorted.
    std::vector<std::string> allDiffFiles;
    // Archive path -> unpacked.
    std::map<std::string, bool> diffDictUnzip;
    int32_t maxVersion = 0;

    // Starts the update step; a second call abandons the first (its callbacks do nothing).
    void CheckUpdate(std::function<void()> enterGameAction);

    // Abandons a running step.
    void OnDestroy();

private:
    AppUpdateMgr() = default;

    void OnRouterInfo(const Json& json);
    void OnRouterInfoError();
    // The router could not be asked or its reply is unusable: loss code, log and message line.
    void RouterFailed();
    void InitRouterCfg();
    void CheckAndDoStep();
    void CheckLocalFile(const std::shared_ptr<DownVO>& vo);
    void StartDownload();
    void OnDownComplete(const Qy::DownTask& task);
    void OnDownFail();
    void HandleFiles();
    void InstallApp();
    void UnzipDiffFiles();
    void UnzipNext();
    void OnUnzipFail(const std::string& path, const std::string& message);
    void OnUnzipComplete(const std::string& path, const std::vector<std::string>& entries);
    void CompleteDiff();
    void EnterGame();
    // The largest archive version of allNeedFiles, 0 when none.
    int32_t LargestVersion() const;

    // Runs action on the main thread later only while the step that made it is still current.
    static std::function<void()> Guard(std::function<void(AppUpdateMgr&)> action);
};

}  // namespace Assets::Plugins::Scripts::AppMgr
