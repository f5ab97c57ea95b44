/*
 * Drives the update step from the router request to entering the game. CheckUpdate asks the
 * router; OnRouterInfo stores the settings and CheckAndDoStep builds the file list, checks what is
 * already on disk, and then downloads, processes the files or enters directly. Finished downloads
 * lead to HandleFiles, which unpacks archives one after another or passes a package to the
 * installer. Workers do the hashing and unpacking on copies and post results to the main thread,
 * where the members are used. A session number shared by the callbacks silences those left over
 * from an earlier step.
 */
#include "resources/AppPackage/AppUpdateMgr.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <limits>
#include <system_error>
#include <tuple>
#include <utility>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Comlib/LoseReportHook.h"
#include "foundation/Comlib/Tools/Zip.h"
#include "foundation/Util/FileUtil.h"
#include "foundation/Util/LangUtil.h"
#include "foundation/Util/LogRedact.h"
#include "resources/ApkUpdate/DownTask.h"
#include "resources/ApkUpdate/PackDownload.h"
#include "resources/AppPackage/UpdateHooks.h"

namespace Assets::Plugins::Scripts::AppMgr {

namespace fs = std::filesystem;
using Comlib::GLog;
using Qy::LogRedact;
using Qy::LoopManager;
using Qy::SystemConfig;

// Holds the action given to CheckUpdate until EnterGame takes it out and runs it.
std::function<void()> AppUpdateMgr::enterGame;

namespace {

// The loss codes of this step (the reporting layer's CheckPoint table).
constexpr const char* FOR_NEWEST_DIFF = "10202";
constexpr const char* FOR_NEWEST_NONE = "10203";
constexpr const char* FOR_NEWEST_ALL = "10204";
constexpr const char* FOR_NEWEST_CONNECT_FAIL = "10206";
constexpr const char* CHECK_NET_WIFI = "10402";
constexpr const char* CHECK_NET_NOT_WIFI = "10403";
constexpr const char* CHECK_DIFF_LIST = "10404";
constexpr const char* DOWN_DIFF = "10405";
constexpr const char* SAVE_APP_VER = "10406";
constexpr const char* DOWN_DIFF_ERROR = "10408";
constexpr const char* DOWN_DIFF_CDN1_ERROR = "10409";

// The SDK events around the download.
constexpr int32_t SDK_EVENT_DOWNLOAD_START = 320;
constexpr int32_t SDK_EVENT_UPDATE_DONE = 321;

// AddToFrame and RemoveFromFrame must use the same key, otherwise the per-frame check would
// outlive the step.
constexpr const char* FRAME_KEY = "AppUpdateMgr";
constexpr const char* DOWN_FAIL_QUESTION = "下载差异包失败，是否重新下载";
constexpr const char* UNZIP_FAIL_TIPS = "解压游戏数据失败，请检查存储空间后重启游戏";

// Raised by every new step and by OnDestroy; callbacks of an older step see a different value.
std::atomic<uint64_t> s_session{0};

void SendLose(const char* code) { Qy::LoseReportHook::Send(code, nullptr, "loseCode"); }

bool HasNetwork() { return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable; }

// Adds a separator only where one is needed: "down" and "down/" both give "down/a.zip". An empty
// folder returns the bare name.
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool FileExists(const std::string& path) {
    // The overload with an error code does not throw for an unreachable path; that counts as
    // absent, as does a directory.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Archives are applied oldest first: by the app, res and patch numbers of their names, as
// numbers ("patch1_0_9" before "patch1_0_10"); a name that does not read goes first, by version.
std::tuple<int64_t, int64_t, int64_t> UnzipOrder(const std::string& path, int32_t version) {
    const auto parsed = AppConst::ParseArchiveVersion(fs::path(path).filename().string());
    // Parsed numbers are never negative, so the leading -1 puts unreadable names before all
    // readable ones.
    if (!parsed) return {-1, -1, version};
    return {(*parsed)[0], (*parsed)[1], (*parsed)[2]};
}

// The check of a file against its sign, to run on a worker. CheckFileMd5 reads the settings only for a
// sign it cannot check, and the settings belong to the main thread: that case is decided here.
std::function<bool()> Md5Check(const std::string& path, const std::string& sign, const std::string& url) {
    if (!Qy::DownTask::IsMd5Sign(sign)) {
        // Evaluated at once on the calling thread, and the worker only returns the stored answer.
        // Md5Check itself must therefore be called on the main thread.
        const bool ok = Qy::DownTask::CheckFileMd5(path, sign, url);
        return [ok] { return ok; };
    }
    return [path, sign, url] { return Qy::DownTask::CheckFileMd5(path, sign, url); };
}

std::string ListLines(const char* when, const std::vector<std::string>& paths) {
    std::string text = std::string("打印列表(") + when + ")：";
    for (const std::string& path : paths) text += "\n" + path;
    return text;
}

}  // namespace

std::function<void()> AppUpdateMgr::Guard(std::function<void(AppUpdateMgr&)> action) {
    // The session is captured when the guard is made, not when it runs, so guards have to be made
    // after the session was raised. One made in session 4 does nothing once the number is 5.
    return [session = s_session.load(), action = std::move(action)] {
        if (s_session.load() == session) action(Instance());
    };
}

void AppUpdateMgr::CheckUpdate(std::function<void()> enterGameAction) {
    // Raised before anything is reset, so results still on their way from an older step cannot
    // write into the cleared members.
    ++s_session;
    Qy::PackDownload::Clear();
    enterGame = std::move(enterGameAction);
    routerInfo = nullptr;
    allNeedFiles.clear();
    needDownloadFiles.clear();
    needDownSize = 0;
    appFilePath.clear();
    allDiffFiles.clear();
    diffDictUnzip.clear();
    maxVersion = 0;

    // Stays true until EnterGame, so the back key is looked at only while the step is running.
    needCheckQuit = true;
    LoopManager::AddToFrame(FRAME_KEY, Guard([](AppUpdateMgr& self) {
                                if (self.needCheckQuit && UpdateHooks::BackKeyPressed()) {
                                    GLog::Info("确定停止更新，马上退出游戏？");
                                }
                            }));

    const engine::NetworkReachability reach = engine::Application::InternetReachability();
    // Without a network no request is sent. The enter action stays stored but is not run, and a
    // later CheckUpdate starts over.
    if (reach == engine::NetworkReachability::NotReachable) {
        GLog::Info("网络异常,请检查网络");
        return;
    }
    // Everything other than a local area connection is reported as not Wi-Fi, since the
    // unreachable case has already returned.
    SendLose(reach == engine::NetworkReachability::ReachableViaLocalAreaNetwork ? CHECK_NET_WIFI : CHECK_NET_NOT_WIFI);

    UpdateHooks::ShowMainInfo("正在检查更新", 0.2f, 0, true);
    const std::string url = SystemConfig::GetSysCfg("Router");
    GLog::Warning("请求Router信息：\n" + LogRedact::Url(url));
    if (!UpdateHooks::HasGet()) GLog::Error("没有安装Router请求的实现，无法检查更新", true);
    UpdateHooks::AsynGet(
        url,
        [session = s_session.load()](const Json& json) {
            // The session is compared by hand because the functions made by Guard take no argument
            // and this one has to pass the reply on.
            if (s_session.load() == session) Instance().OnRouterInfo(json);
        },
        Guard([](AppUpdateMgr& self) { self.OnRouterInfoError(); }));
}

void AppUpdateMgr::OnDestroy() {
    // Running workers are not stopped by this. They finish their file work, and what they post is
    // then dropped by the session test.
    ++s_session;
    LoopManager::RemoveFromFrame(FRAME_KEY);
    Qy::PackDownload::Clear();
}

void AppUpdateMgr::OnRouterInfoError() { RouterFailed(); }

void AppUpdateMgr::RouterFailed() {
    SendLose(FOR_NEWEST_CONNECT_FAIL);
    // The network is looked at again, because it may have dropped after the request was sent, and
    // the question shown depends on it.
    const std::string question = HasNetwork() ? "连接不到服务器，是否重新连接" : "检测到本地网络不稳定，是否重新连接";
    GLog::Info(question);
    UpdateHooks::SetTxtBottomTips(question);
}

void AppUpdateMgr::OnRouterInfo(const Json& json) {
    // Reading the reply has its own try block: an unreadable reply is treated like a failed
    // connection, while an error in the later steps is only logged. After a failed read routerInfo
    // stays as CheckUpdate left it, null.
    try {
        routerInfo = AppConst::ExplainRouterInfo(json);
    } catch (const std::exception& e) {
        GLog::Error(std::string("Router信息无法解析：") + e.what(), true);
        RouterFailed();
        return;
    }
    try {
        // The settings must be stored first, because CheckAndDoStep may run the enter action
        // before it returns, and the game would otherwise start with the old addresses.
        InitRouterCfg();
        CheckAndDoStep();
    } catch (const std::exception& e) {
        // A disk failure while deciding; the HTTP utility's routine must not be the one to hear it.
        GLog::Error(std::string("更新流程出错：") + e.what(), true);
    }
}

void AppUpdateMgr::InitRouterCfg() {
    GLog::Info("=====================initRouterCfg=====================");
    // Needs a reply that was read successfully, as routerInfo is used without a null test.
    const AppConst::RouterInfo& info = *routerInfo;
    SystemConfig::clientIp = info.srcIp;
    SystemConfig::resStaticAddr = info.resStatic;
    SystemConfig::resStaticAddr2 = info.resStatic2;
    SystemConfig::SaveExtCfg("srcIp", info.srcIp);
    SystemConfig::SaveExtCfg("Om_PfNum", std::to_string(info.pfId));
    SystemConfig::SaveExtCfg("Om_PfName", info.pfName);
    SystemConfig::SaveExtCfg("Om_AgentName", info.agentName);
    SystemConfig::SaveExtCfg("Om_AgentId", std::to_string(info.agentId));
    SystemConfig::SaveExtCfg("upfNum", std::to_string(info.upf));
    SystemConfig::SaveExtCfg("imgStaticUrl", info.imgStaticUrl);
    SystemConfig::SaveExtCfg("imgUploadUrl", info.imgUploadUrl);
    SystemConfig::SaveExtCfg("loginInfo", info.loginInfo);
    SystemConfig::SaveExtCfg("adult", std::to_string(info.inLying));
    SystemConfig::SaveExtCfg("enterType", std::to_string(info.enterType));
    SystemConfig::SaveExtCfg("whiteType", std::to_string(info.whiteType));
    // Exactly one of the two flags is set here: enterType 2 sets IS_CHECKING_PRE, any other value
    // sets IS_IOS_CHECKING. When inLying is not 1 both keep their earlier values.
    if (info.inLying == 1) {
        SystemConfig::IS_IOS_CHECKING = info.enterType != 2;
        SystemConfig::IS_CHECKING_PRE = info.enterType == 2;
    }
}

void AppUpdateMgr::CheckAndDoStep() {
    UpdateHooks::SetProgressTxt("正在检查资源情况");
    allNeedFiles.clear();
    needDownloadFiles.clear();
    needDownSize = 0;
    const int32_t code = routerInfo->code;
    // Each branch only fills allNeedFiles. What happens next is decided once, below, from that
    // list and the result of the local checks.
    if (code == AppConst::CODE_DIFF) {
        SendLose(FOR_NEWEST_DIFF);
        for (const AppConst::ResZipVO& zip : routerInfo->AllUpdateList()) {
            auto vo = std::make_shared<DownVO>();
            vo->fileName = AppConst::GetUrlFileName(zip.url);
            // Scripts may have added archives after the reply was read; the name check holds for them too.
            if (!AppConst::IsPlainFileName(vo->fileName)) {
                GLog::Error("更新包地址中的文件名不合法，已拒绝：" + LogRedact::Url(zip.url), true);
                continue;
            }
            vo->filePath = JoinPath(SystemConfig::DownPath, vo->fileName);
            vo->isDiffRes = true;
            vo->version = zip.version;
            vo->sign = zip.sign;
            vo->size = zip.size;
            vo->url = zip.url;
            vo->url2 = zip.url2;
            allNeedFiles.push_back(std::move(vo));
        }
        SendLose(CHECK_DIFF_LIST);
    } else if (code == AppConst::CODE_APP) {
        SendLose(FOR_NEWEST_ALL);
        // In the editor no package is listed, so the empty list leads straight into the game.
        if (!SystemConfig::IsEditor()) {
            const std::string fileName = AppConst::GetUrlFileName(routerInfo->newPacket);
            if (!AppConst::IsPlainFileName(fileName)) {
                // Entering with the old package is not an option either: the step stops here.
                GLog::Error("安装包地址中的文件名不合法，已拒绝：" + LogRedact::Url(routerInfo->newPacket), true);
                return;
            }
            // Kept in a member because InstallApp needs the path after the download has ended.
            appFilePath = JoinPath(SystemConfig::DownPath, fileName);
            auto vo = std::make_shared<DownVO>();
            vo->isDiffRes = false;
            // A package carries no patch version. With 0 it cannot raise LargestVersion, so
            // CompleteDiff would save nothing for it.
            vo->version = 0;
            vo->sign = routerInfo->sign;
            vo->size = routerInfo->size;
            vo->url = routerInfo->newPacket;
            vo->url2 = routerInfo->newPacket2;
            vo->fileName = fileName;
            vo->filePath = appFilePath;
            allNeedFiles.push_back(std::move(vo));
        }
    } else {
        SendLose(FOR_NEWEST_NONE);
    }

    // Runs before the decision below, since it fills needDownloadFiles and marks the files that
    // OnDownComplete has to wait for.
    for (const std::shared_ptr<DownVO>& vo : allNeedFiles) CheckLocalFile(vo);

    if (allNeedFiles.empty()) {
        // Also reached with CODE_DIFF when every archive was left out as already installed or
        // refused for its name.
        GLog::Info("无需下载任何文件，直接进入游戏");
        EnterGame();
    } else if (engine::Application::Platform() == engine::RuntimePlatform::WebGLPlayer) {
        // On this platform nothing is downloaded or unpacked; the version is saved and the game is
        // entered.
        GLog::Info("webgl 保存版本号");
        CompleteDiff();
    } else if (!needDownloadFiles.empty()) {
        // Counted by files, not bytes: a listed size of 0 must not skip a missing file.
        GLog::Info("有文件需要下载，进入下载阶段");
        if (code == AppConst::CODE_DIFF || code == AppConst::CODE_APP) SendLose(DOWN_DIFF);
        StartDownload();
    } else {
        GLog::Info("全部文件都下载完成，进入文件处理阶段");
        HandleFiles();
    }
}

void AppUpdateMgr::CheckLocalFile(const std::shared_ptr<DownVO>& vo) {
    // Works out what is still to fetch. For a listed size of 10240, a file of 4096 bytes that
    // fails the check is kept and needs 6144 more, one of 10240 bytes that fails is deleted and
    // fetched whole, and one of 12000 bytes is deleted before any check.
    bool present = FileExists(vo->filePath);
    int64_t length = present ? Qy::FileUtil::GetFileSize(vo->filePath) : 0;
    if (present && length > vo->size) {
        GLog::Warning("差异包居然下载的量比原文件还要大，肯定是有问题的，需要删除：" + vo->fileName);
        // Downloads append to the local file, so one that is already too long could never become
        // right and has to go first.
        Qy::FileUtil::DelFile(vo->filePath);
        present = false;
        length = 0;
    }
    int64_t toFetch = 0;
    if (!present) {
        GLog::Warning("差异包未下载：" + vo->fileName);
        toFetch = vo->size;
    } else if (Qy::DownTask::CheckFileMd5(vo->filePath, vo->sign, vo->url)) {
        // The check comes before the comparison of lengths, so a file that passes is accepted even
        // when it is shorter than the listed size.
        GLog::Info("差异包存在，并通过校验：" + vo->fileName);
        return;
    } else if (length == vo->size) {
        GLog::Error("差异包存在，文件大小一致，但不能过校验，需要删除：" + vo->fileName, true);
        // At full length there is nothing left to append, so the content itself is wrong and only
        // a fresh download can help.
        Qy::FileUtil::DelFile(vo->filePath);
        toFetch = vo->size;
    } else {
        GLog::Warning("差异包存在，但不能过校验，应该是未下载完的，需要续传：" + vo->fileName);
        toFetch = vo->size - length;
    }
    // OnDownComplete clears this mark, and the next stage starts when no file carries it any more.
    vo->needDownload = true;
    needDownloadFiles.push_back(vo);
    needDownSize += toFetch;
}

void AppUpdateMgr::StartDownload() {
    UpdateHooks::SubmitEvent(SDK_EVENT_DOWNLOAD_START);
    // The folder may be gone, since EnterGame deletes it at the end of each completed step.
    Qy::FileUtil::CreateDirectory(SystemConfig::DownPath);
    UpdateHooks::ShowMainInfo("正在下载资源", 0, 0, false);
    // AddTask ignores a task whose url is already queued, so a leftover task would keep its old
    // callbacks and displace the new one.
    Qy::PackDownload::Clear();
    const uint64_t session = s_session.load();
    for (const std::shared_ptr<DownVO>& vo : needDownloadFiles) {
        auto task = std::make_shared<Qy::DownTask>(vo->url, vo->filePath, vo->sign);
        // The callbacks hold only the session number and fetch the instance when they run, so a
        // task outliving this step reports nothing.
        task->progress = [session](float rate, const std::string& text) {
            if (s_session.load() != session) return;
            UpdateHooks::ShowMainInfo(::Plugins::Scripts::Util::LangUtil::GetTranslate("正在下载资源：") + text, rate,
                                      0, false);
        };
        task->complete = [session](Qy::DownTask& done) {
            if (s_session.load() == session) Instance().OnDownComplete(done);
        };
        task->fail = [session](Qy::DownTask&) {
            if (s_session.load() == session) Instance().OnDownFail();
        };
        Qy::PackDownload::AddTask(std::move(task));
    }
    // No queue-wide actions are needed, because each task reports its own success or failure
    // through the callbacks set above.
    Qy::PackDownload::StartDownload(nullptr, nullptr);
}

void AppUpdateMgr::OnDownComplete(const Qy::DownTask& task) {
    // StartDownload gives each task the full path, which is what matches here; a bare file name is
    // accepted as well.
    const auto it = std::find_if(allNeedFiles.begin(), allNeedFiles.end(), [&task](const auto& vo) {
        return vo->fileName == task.localPath || vo->filePath == task.localPath;
    });
    if (it == allNeedFiles.end()) {
        GLog::Error("流程出错了！找不到想要修改的DownVO：" + task.localPath, true);
    } else {
        (*it)->needDownload = false;
    }
    // Files that were already complete were never marked, so they do not hold this back. With
    // three marked files the first two completions end here and the third one starts HandleFiles.
    const bool pending =
        std::any_of(allNeedFiles.begin(), allNeedFiles.end(), [](const auto& vo) { return vo->needDownload; });
    if (!pending) HandleFiles();
}

void AppUpdateMgr::OnDownFail() {
    // Besides failed downloads, this also handles files rejected by the check in InstallApp or
    // UnzipNext. The first code is sent only for archives, the second one for packages too.
    if (routerInfo && routerInfo->code == AppConst::CODE_DIFF) SendLose(DOWN_DIFF_ERROR);
    SendLose(DOWN_DIFF_CDN1_ERROR);
    GLog::Info(DOWN_FAIL_QUESTION);
}

void AppUpdateMgr::HandleFiles() {
    const int32_t code = routerInfo->code;
    if (code == AppConst::CODE_DIFF) {
        UnzipDiffFiles();
    } else if (code == AppConst::CODE_APP) {
        InstallApp();
    }
}

void AppUpdateMgr::InstallApp() {
    // On iOS the app cannot install a package itself, so the step ends with a message and the game
    // is not entered.
    if (engine::Application::Platform() == engine::RuntimePlatform::IPhonePlayer) {
        GLog::Info("开始安装ipa：" + LogRedact::Url(routerInfo->appResourceUrl));
        GLog::Info(SystemConfig::IsDebug ? "iOS需要更新完整包，请到发版页面下载安装"
                                         : "检测到有新版本，请前往商店进行更新！");
        return;
    }
    // The package is checked again just before the installer gets it, on a worker: it is large.
    const std::string path = appFilePath;
    // Copied here on the main thread, because the worker must not read the members or the router
    // record.
    const std::string sign = routerInfo->sign;
    const std::string url = routerInfo->newPacket;
    // Runs on the worker and does nothing there but post. The session is tested on the main
    // thread, right before the result is used.
    auto done = [session = s_session.load(), path](bool ok) {
        LoopManager::RunOnMainThread([session, path, ok] {
            if (s_session.load() != session) return;
            if (!ok) {
                GLog::Error("安装包校验失败，已删除：" + path, true);
                // Deleted so that the next check finds no file and downloads it whole, instead of
                // finding the same bad content again.
                Qy::FileUtil::DelFile(path);
                Instance().OnDownFail();
                return;
            }
            GLog::Info("开始安装apk：" + path);
            // EnterGame is not called on this path, which also leaves the package in the download
            // folder for the installer to read.
            UpdateHooks::SdkDoAction("InstallAPK", path);
        });
    };
    // Md5Check is evaluated in the capture list, so it still runs on the main thread; only the
    // returned function runs on the worker.
    LoopManager::RunAsync([check = Md5Check(path, sign, url), done] { done(check()); });
}

int32_t AppUpdateMgr::LargestVersion() const {
    // Starting from 0 makes an empty list, or one holding only a package, give 0, which
    // CompleteDiff takes as nothing to save.
    int32_t largest = 0;
    for (const auto& vo : allNeedFiles) largest = std::max(largest, vo->version);
    return largest;
}

void AppUpdateMgr::UnzipDiffFiles() {
    maxVersion = LargestVersion();
    allDiffFiles.clear();
    diffDictUnzip.clear();
    std::map<std::string, int32_t> versions;
    for (const auto& vo : allNeedFiles) {
        if (!vo->isDiffRes) continue;
        allDiffFiles.push_back(vo->filePath);
        // False means still to be unpacked. Entries with the same path share one flag, so such an
        // archive is unpacked only once.
        diffDictUnzip[vo->filePath] = false;
        versions[vo->filePath] = vo->version;
    }
    GLog::Info(ListLines("排序前", allDiffFiles));
    // The sort is stable, so archives with equal numbers keep the order of the reply. Every path
    // was entered in versions above, so the lookups add nothing to the map.
    std::stable_sort(allDiffFiles.begin(), allDiffFiles.end(), [&versions](const std::string& a, const std::string& b) {
        return UnzipOrder(a, versions[a]) < UnzipOrder(b, versions[b]);
    });
    GLog::Info(ListLines("排序后", allDiffFiles));
    UnzipNext();
}

void AppUpdateMgr::UnzipNext() {
    // One archive per call: the worker's result comes back through OnUnzipComplete, which sets the
    // flag and calls this again. Unpacking one at a time keeps the sorted order on disk.
    const auto next = std::find_if(allDiffFiles.begin(), allDiffFiles.end(),
                                   [this](const std::string& path) { return !diffDictUnzip[path]; });
    // No flag is left at false, so all archives are in place and the version may be saved.
    if (next == allDiffFiles.end()) {
        CompleteDiff();
        return;
    }
    const std::string path = *next;
    // The file may have disappeared since it was downloaded or checked. The chain stops here and
    // no version is saved.
    if (!FileExists(path)) {
        GLog::Error("下载异常：文件下载完毕后本地却找不到：" + path, true);
        GLog::Info(DOWN_FAIL_QUESTION);
        return;
    }
    const auto vo = std::find_if(allNeedFiles.begin(), allNeedFiles.end(),
                                 [&path](const auto& file) { return file->filePath == path; });
    const std::string sign = vo != allNeedFiles.end() ? (*vo)->sign : std::string();
    const std::string url = vo != allNeedFiles.end() ? (*vo)->url : path;
    const std::string folder = SystemConfig::ResPathPackOut;

    UpdateHooks::SetTxtBottomTips("正在解压游戏数据");
    Qy::FileUtil::CreateDirectory(folder);
    GLog::Info("开始解压单个文件：" + path);
    GLog::Info("解压到目录：" + folder);

    const uint64_t session = s_session.load();
    // Like Guard, but it also moves the action to the main thread. The session is compared when
    // the action runs, so a step that ended while it was waiting in the queue is noticed.
    auto post = [session](std::function<void(AppUpdateMgr&)> action) {
        LoopManager::RunOnMainThread([session, action = std::move(action)] {
            if (s_session.load() == session) action(Instance());
        });
    };
    // The worker touches no member: it works on copies and posts what it found.
    LoopManager::RunAsync([path, folder, check = Md5Check(path, sign, url), post] {
        // Whatever road the archive took to the disk, it is unpacked only when it matches its sign.
        if (!check()) {
            post([path](AppUpdateMgr& self) {
                GLog::Error("差异包校验失败，已删除：" + path, true);
                // Without the file, the next step downloads the archive from the beginning instead
                // of meeting the same mismatch again.
                Qy::FileUtil::DelFile(path);
                self.OnDownFail();
            });
            return;
        }
        Comlib::Tools::Zip::UnZip(
            path, folder,
            [post](int64_t count, int64_t index) {
                // The text is built on the worker and handed over by value, for example "3/120"
                // for the third of 120 entries.
                post([text = std::to_string(index) + "/" + std::to_string(count)](AppUpdateMgr&) {
                    UpdateHooks::SetProgressTxt(text);
                });
            },
            [path, post](const std::vector<std::string>& entries) {
                GLog::Info("解压完毕，Zip里的文件数量：" + std::to_string(entries.size()));
                // The list is copied into the posted action, because the reference is not to be
                // relied on after this callback has returned.
                post([path, entries](AppUpdateMgr& self) { self.OnUnzipComplete(path, entries); });
            },
            [path, post](const std::string& message) {
                post([path, message](AppUpdateMgr& self) { self.OnUnzipFail(path, message); });
            });
    });
}

// The installed files are as they were (the archive unpacks whole or not at all) and no version is
// saved, so the next start unpacks the archive, still in the download folder, again.
void AppUpdateMgr::OnUnzipFail(const std::string& path, const std::string& message) {
    // The flag stays false and UnzipNext is not called, so later archives are not applied on top
    // of a missing one.
    GLog::Error("解压资源失败: " + message, true);
    const nlohmann::ordered_json record = {{"file", fs::path(path).filename().string()}, {"error", message}};
    // The code is the same as for a failed download; the attached record with the file name and
    // message tells the two apart.
    Qy::LoseReportHook::Send(DOWN_DIFF_ERROR, &record, "loseCode");
    UpdateHooks::SetTxtBottomTips(UNZIP_FAIL_TIPS);
}

void AppUpdateMgr::OnUnzipComplete(const std::string& path, const std::vector<std::string>& entries) {
    diffDictUnzip[path] = true;
    // Each entry gets the highest version of the whole batch, not that of its own archive: with
    // archives 3 and 5, the entries of both are recorded as 5. The entry name is the key, and
    // AppResMgr::Purge later removes these keys by the files' relative paths.
    for (const std::string& entry : entries) engine::Prefs::SetInt(entry, maxVersion);
    // Saved now: a crash before quitting must not lose which version each entry holds.
    engine::Prefs::Save();
    // Called only after the flag is set, otherwise the same archive would be picked again.
    UnzipNext();
}

void AppUpdateMgr::CompleteDiff() {
    GLog::Info("差异包全部解压完成");
    // Computed anew instead of using maxVersion, which is still 0 when CheckAndDoStep comes here
    // directly without unpacking.
    const int32_t v = LargestVersion();
    if (v <= 0) {
        GLog::Info("--->此次未保存版本号：" + std::to_string(v));
    } else {
        try {
            // Saved before EnterGame deletes the archives, so they are not thrown away while the
            // installed version still looks old.
            SystemConfig::SavePatchVersion(std::to_string(v));
        } catch (const std::exception& e) {
            // The archives are in place; the next start only fetches them again.
            GLog::Error(std::string("保存版本号失败：") + e.what(), true);
        }
        SendLose(SAVE_APP_VER);
        GLog::Info("--->保存版本号：" + std::to_string(v));
    }
    UpdateHooks::SubmitEvent(SDK_EVENT_UPDATE_DONE);
    EnterGame();
}

void AppUpdateMgr::EnterGame() {
    std::error_code ec;
    // The archives are no longer needed at this point. A failed clean-up is logged and does not
    // keep the player out of the game.
    if (fs::is_directory(SystemConfig::DownPath, ec)) {
        try {
            Qy::FileUtil::Delete(SystemConfig::DownPath, std::nullopt, true);
        } catch (const std::exception& e) {
            GLog::Error(std::string("清理下载目录失败：") + e.what(), true);
        }
    }
    needCheckQuit = false;
    LoopManager::RemoveFromFrame(FRAME_KEY);
    UpdateHooks::ShowMainInfo("资源处理完毕", 0.3f, 0, true);
    // Once: the action is given up before it runs.
    std::function<void()> action = std::move(enterGame);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. Doing this
    // before the call matters too: if the action starts a new CheckUpdate, the action stored there
    // must not be wiped afterwards.
    enterGame = nullptr;
    if (action) action();
}

}  // namespace Assets::Plugins::Scripts::AppMgr
