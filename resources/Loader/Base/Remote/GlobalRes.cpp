/*
 * Decides which bundles must come from the server and fetches them in the background. Init reads
 * the manifest into the dictionary and list and installs the hook through which the need test is
 * asked. initRemoteDown then walks the list over several frames to fill the queue, and StartLoad
 * begins a chain in which each finished or failed download starts the next. The state is static
 * and unlocked, and asynchronous steps compare a generation number so that work begun before Reset
 * is dropped.
 */
#include "resources/Loader/Base/Remote/GlobalRes.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Util/FileUtil.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/Loader/Base/Remote/HttpMassLoader.h"
#include "resources/Loader/LoaderUtil.h"
#include "resources/Loader/RemoteResHook.h"
#include "resources/Loader/Vo/ResType.h"

namespace Qy::Loader {

using Assets::Plugins::Scripts::Comlib::GLog;
using Plugins::Scripts::Util::RoutineUtil;
using json = nlohmann::ordered_json;

std::unordered_map<std::string, std::shared_ptr<ResInfoVo>> GlobalRes::remoteResDict;
std::vector<std::shared_ptr<ResInfoVo>> GlobalRes::remoteResList;
// The need test's remembered answers by bundle name. While a name is here, CheckNeedRemote looks
// at neither the disk nor the stored version.
std::unordered_map<std::string, int32_t> GlobalRes::finishStateDict;
bool GlobalRes::inited = false;
// Set by Init for a remote build, then narrowed by BuildQueue to whether anything was queued.
bool GlobalRes::isRemote = false;
std::string GlobalRes::appResVer;
int32_t GlobalRes::remoteResCount = 0;
// Null until Init takes the remote branch and again after Reset, so it is tested before use.
std::unique_ptr<std::deque<std::shared_ptr<ResInfoVo>>> GlobalRes::downQueue;
// True once BuildQueue has filled the queue; distinct from inited, which is set as soon as Init is
// entered.
bool GlobalRes::isInited = false;
bool GlobalRes::isPause = false;
std::unordered_map<std::string, int32_t> GlobalRes::resInfoDic;
GlobalRes::Callback GlobalRes::_callBack;
GlobalRes::Callback GlobalRes::_finshCallBack;
GlobalRes::ProcessCallback GlobalRes::_processCallBack;
std::vector<GlobalRes::Callback> GlobalRes::_buildWaiters;
bool GlobalRes::_building = false;
int32_t GlobalRes::_downing = 0;
// Failed bundles waiting for their timer. They are in neither the queue nor _downing, so the end
// of the work cannot be judged without this count.
int32_t GlobalRes::_retryPending = 0;
std::unordered_map<std::string, int32_t> GlobalRes::_failures;
uint32_t GlobalRes::_generation = 0;

namespace {

int32_t ToVersion(const json& value) {
    // A version that is no integer counts as 0, as does a negative one; 3000000000 becomes
    // 2147483647.
    if (!value.is_number_integer()) return 0;
    // Above the signed range a version only reads as the largest one, never wrapped below zero.
    if (value.is_number_unsigned()) {
        return static_cast<int32_t>(std::min<uint64_t>(value.get<uint64_t>(), std::numeric_limits<int32_t>::max()));
    }
    const int64_t v = value.get<int64_t>();
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}

// Starts a routine on the shared host; false, with the reason logged, when there is none.
bool StartOnHost(engine::Routine routine) {
    try {
        RoutineUtil::DoRoutine(std::move(routine));
        return true;
    } catch (const std::exception& e) {
        GLog::Error(e.what(), true);
        return false;
    }
}

}  // namespace

bool GlobalRes::RemoteTestOff() {
    return engine::Application::IsEditor() && SystemConfig::GetExtCfg("isRemoteTest") != "true";
}

void GlobalRes::RunCallback(Callback& callBack) {
    // Moved out before the call, so the callback runs once at most and may itself set a new one or
    // call Reset without being overwritten afterwards.
    Callback pending = std::move(callBack);
    callBack = nullptr;
    if (pending) pending();
}

// ---- manifest and need test

void GlobalRes::Init(Callback callBack) {
    GLog::Info("=== GlobalRes Inti === ");
    if (inited) {
        if (callBack) callBack();
        return;
    }
    inited = true;
    const bool remote =
        SystemConfig::GetSysCfg("AppType") == "2" || SystemConfig::GetExtCfg("isRemoteTest") == "true";
    if (!remote) {
        if (callBack) callBack();
        return;
    }
    isRemote = true;
    appResVer = std::to_string(SystemConfig::ResVersion);
    remoteResDict.clear();
    remoteResList.clear();
    finishStateDict.clear();
    downQueue = std::make_unique<std::deque<std::shared_ptr<ResInfoVo>>>();
    _callBack = std::move(callBack);
    // Installed before the manifest is read; until its entries arrive, the need test finds no name
    // and answers false.
    Install();

    const std::string path = LoaderUtil::GetPriorityPath(REMOTE_RES_NAME, true, false);
    GLog::Info("remoteres = " + path);
    // Captured by value: if Reset runs before the text arrives, the numbers differ and the old
    // text is ignored.
    const uint32_t generation = _generation;
    const bool started = StartOnHost(FileUtil::ReadFileStrWithStandardPath(path, [generation](const std::string& text) {
        if (generation != _generation) return;
        // A manifest that is empty or malformed only leaves the dictionary without entries; the
        // callback below still runs and start-up goes on.
        ParseManifest(text);
        GLog::Info("remoteres finish ");
        RunCallback(_callBack);
    }));
    // Without a host the start-up still goes on, with no remote bundle known.
    if (!started) RunCallback(_callBack);
}

void GlobalRes::ParseManifest(const std::string& text) {
    if (text.empty()) return;  // the reader has said why
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        GLog::Error(REMOTE_RES_NAME + " is not a JSON object", true);
        return;
    }
    for (const auto& [name, value] : document.items()) {
        if (!value.is_object()) {
            GLog::Error(REMOTE_RES_NAME + ": the entry of " + name + " is not an object");
            continue;
        }
        // The name later becomes part of a file path and of a url, so it is checked before it is
        // recorded.
        if (!HttpMassLoader::IsSafeName(name)) {
            GLog::Error(REMOTE_RES_NAME + ": bad bundle name " + name);
            continue;
        }
        auto vo = std::make_shared<ResInfoVo>();
        vo->abName = name;
        if (const auto version = value.find("version"); version != value.end()) vo->v = ToVersion(*version);
        if (const auto md5 = value.find("md5"); md5 != value.end() && md5->is_string()) vo->md5 = md5->get<std::string>();
        // Dictionary and list share one object per bundle, and a name already known is not listed
        // again, which keeps the count and the queue free of duplicates.
        if (!remoteResDict.emplace(name, vo).second) continue;
        remoteResList.push_back(std::move(vo));
    }
    // The total for progress covers the whole manifest, bundles already held locally included.
    remoteResCount = static_cast<int32_t>(remoteResList.size());
}

void GlobalRes::Install() {
    RemoteResHook::Install(RemoteResHook::Handlers{
        [](const std::string& abName) { return CheckNeedRemote(abName); },
        [](const std::string& resName) { return GetRemoteUrl(resName); },
        [](const std::string& abName, int32_t priority, RemoteResHook::Complete complete) {
            // The bundle is opened from the pack-out folder by the loader; either way it gets no bundle here and
            // tells success from failure by asking the need test again.
            auto shared = std::make_shared<RemoteResHook::Complete>(std::move(complete));
            HttpMassLoader::Load(
                abName, priority,
                [shared](const std::shared_ptr<DownVo>&, const std::shared_ptr<engine::AssetBundle>&) {
                    if (*shared) (*shared)(nullptr);
                },
                [shared](const std::shared_ptr<DownVo>&) {
                    if (*shared) (*shared)(nullptr);
                });
        }});
}

bool GlobalRes::CheckNeedRemote(const std::string& abName) {
    if (RemoteTestOff()) return false;
    const auto entry = remoteResDict.find(abName);
    if (entry == remoteResDict.end()) return false;
    if (const auto known = finishStateDict.find(abName); known != finishStateDict.end()) {
        return known->second == STATE_REMOTE;
    }
    int32_t state = STATE_REMOTE;
    // With manifest version 12, a file on disk and a stored 10 means remote, a stored 12 means
    // local. Without the file the answer is remote whatever is stored, since the stored number
    // alone proves nothing about the disk.
    if (IsExists(abName)) state = engine::Prefs::GetInt(abName, 0) < entry->second->v ? STATE_REMOTE : STATE_LOCAL;
    finishStateDict[abName] = state;
    return state == STATE_REMOTE;
}

std::shared_ptr<ResInfoVo> GlobalRes::GetResVo(const std::string& abName) {
    const auto it = remoteResDict.find(abName);
    return it == remoteResDict.end() ? nullptr : it->second;
}

bool GlobalRes::IsExists(const std::string& abName) {
    std::error_code ec;
    // The error_code form reports an unreadable path as false instead of throwing.
    return std::filesystem::is_regular_file(GetAbFilePath(abName), ec);
}

std::string GlobalRes::GetAbFilePath(const std::string& abName) { return SystemConfig::ResPathPackOut + "/" + abName; }

void GlobalRes::SetFinishState(const std::string& abName, int32_t state) {
    finishStateDict[abName] = state;
    // Any other state changes only the remembered answer and leaves the stored version alone.
    if (state != STATE_LOCAL) return;
    // The version held must reach the manifest's, or the next start would fetch the bundle again.
    int32_t version = SystemConfig::ResVersion;
    // With ResVersion 100 and a manifest entry at 120, 120 is stored; a name outside the manifest
    // gets 100.
    if (const std::shared_ptr<ResInfoVo> entry = GetResVo(abName)) version = std::max(version, entry->v);
    engine::Prefs::SetInt(abName, version);
    engine::Prefs::Save();
}

std::string GlobalRes::GetRemoteUrl(const std::string& abName) {
    return SystemConfig::resStaticAddr + "/" + abName + "?v=" + appResVer;
}

std::string GlobalRes::GetRemoteUrl2(const std::string& abName) {
    return SystemConfig::resStaticAddr2 + "/" + abName + "?v=" + appResVer;
}

// ---- background queue

void GlobalRes::initRemoteDown(Callback callBack) {
    if (isInited || !isRemote || !downQueue || RemoteTestOff()) {
        if (callBack) callBack();
        return;
    }
    // Callers arriving during the walk join the same list and are released together, so only one
    // walk runs at a time.
    _buildWaiters.push_back(std::move(callBack));
    if (_building) return;
    _building = true;
    if (!StartOnHost(BuildQueue())) {
        _building = false;
        // Taken out of the member first: a waiter that calls initRemoteDown again adds to a fresh
        // list, not to the one being iterated.
        std::vector<Callback> waiters = std::move(_buildWaiters);
        _buildWaiters.clear();
        for (Callback& waiter : waiters) {
            if (waiter) waiter();
        }
    }
}

engine::Routine GlobalRes::BuildQueue() {
    const uint32_t generation = _generation;
    // Clears the flag however the routine ends, even if it is destroyed while suspended. The
    // generation test keeps an old walk from clearing the flag of one started after Reset.
    struct Building {
        uint32_t generation;
        ~Building() {
            if (generation == _generation) _building = false;
        }
    } building{generation};
    // The walk spans frames: it goes over the list as it was when it started.
    const std::vector<std::shared_ptr<ResInfoVo>> entries = remoteResList;
    int32_t i = 0;
    for (const std::shared_ptr<ResInfoVo>& entry : entries) {
        if (CheckNeedRemote(entry->abName)) downQueue->push_back(entry);
        // Yields at entries 0, 2000, 4000 and so on, which spreads the disk checks over frames.
        if (i % 2000 == 0) {
            co_await engine::NextFrame{};
            // Must come before the queue is touched again, because Reset has set it to null.
            if (generation != _generation) co_return;
        }
        ++i;
    }
    isInited = true;
    isRemote = !downQueue->empty();
    GLog::Info("initRemoteDown finish ");
    std::vector<Callback> waiters = std::move(_buildWaiters);
    _buildWaiters.clear();
    for (Callback& waiter : waiters) {
        if (!waiter) continue;
        // Caught one by one, so that a waiter's exception does not keep the others from being
        // called.
        try {
            waiter();
        } catch (const std::exception& e) {
            GLog::Error(e.what(), true);
        }
    }
}

void GlobalRes::StartLoad(Callback finshCallBack, ProcessCallback OnProcess) {
    _finshCallBack = std::move(finshCallBack);
    _processCallBack = std::move(OnProcess);
    isPause = false;
    // Needs the queue to be built: while isInited is false, LoadNext returns at once and neither
    // callback runs. With nothing remote, the finish callback runs directly.
    if (isRemote && !RemoteTestOff()) {
        LoadNext();
    } else if (_finshCallBack) {
        _finshCallBack();
    }
}

void GlobalRes::LoadNext() {
    // Starts one download at most; OnComplete and OnFail call back here to carry the chain on. A
    // pause lets the running download end but starts no other.
    if (isPause || !isInited || !downQueue) return;
    while (!downQueue->empty()) {
        const std::shared_ptr<ResInfoVo> entry = downQueue->front();
        downQueue->pop_front();
        // Fetched meanwhile by the loader.
        if (!CheckNeedRemote(entry->abName)) continue;
        // Counted before the call, so a callback that came at once would already find it in the
        // count.
        ++_downing;
        HttpMassLoader::Load(entry->abName, Priority::SILENT, OnComplete, OnFail, OnProcess);
        return;
    }
    // Failed bundles still to come back: their return starts the chain again.
    if (_retryPending > 0) return;
    // The null task says that no download ended: the queue is drained, so this only reports
    // progress and finish.
    OnComplete(nullptr, nullptr);
}

void GlobalRes::RestartDown() {
    isPause = false;
    LoadNext();
}

void GlobalRes::OnComplete(const std::shared_ptr<DownVo>& task, const std::shared_ptr<engine::AssetBundle>&) {
    if (task) {
        // Held at zero, because a download begun before Reset would report after the count was
        // cleared.
        _downing = std::max(0, _downing - 1);
        // A success ends the run of failures, so a later failure starts again from the shortest
        // delay.
        _failures.erase(task->abName);
    }
    // With 200 bundles in the manifest, 48 queued and 2 waiting to be retried, 50 are left and the
    // progress is 150/200, or 0.75.
    const int64_t left = static_cast<int64_t>(downQueue ? downQueue->size() : 0) + _retryPending;
    if (_processCallBack) _processCallBack(Progress(remoteResCount - left, remoteResCount));
    if (downQueue && !downQueue->empty()) {
        LoadNext();
    } else if (_retryPending == 0 && _finshCallBack) {
        _finshCallBack();
    }
}

void GlobalRes::OnFail(const std::shared_ptr<DownVo>& task) {
    if (!task) return;
    _downing = std::max(0, _downing - 1);
    if (const std::shared_ptr<ResInfoVo> entry = GetResVo(task->abName)) {
        // Back of the queue, after a pause that grows with each failure in a row, so a dead server is not asked
        // again at once.
        const float delay = RetryDelay(++_failures[task->abName]);
        // Raised before the LoadNext at the end, which would otherwise find an empty queue and
        // report the work as finished.
        ++_retryPending;
        const uint32_t generation = _generation;
        LoopManager::SetTimeout(
            [entry, generation] {
                if (generation != _generation) return;
                _retryPending = std::max(0, _retryPending - 1);
                if (downQueue) downQueue->push_back(entry);
                // While another download runs, its own completion will reach the entry; starting
                // here as well would open a second chain.
                if (_downing == 0) LoadNext();
            },
            delay);
    }
    LoadNext();
}

void GlobalRes::OnProcess(float, int64_t, int64_t) {}

float GlobalRes::Progress(int64_t done, int64_t total) {
    // Nothing to fetch is all fetched.
    if (total <= 0) return 1.0f;
    done = std::clamp<int64_t>(done, 0, total);
    // Exact: ten-thousandths, the remainder deciding the rounding.
    int64_t units = done * 10000 / total;
    const int64_t twice = 2 * (done * 10000 % total);
    if (twice > total || (twice == total && units % 2 != 0)) ++units;
    return static_cast<float>(static_cast<double>(units) / 10000.0);
}

float GlobalRes::RetryDelay(int32_t failures) {
    float delay = RETRY_DELAY_MIN;
    // The first failure waits the minimum, the second twice and the third four times that, up to
    // the maximum. The loop stops at the maximum, so a high count cannot overflow the delay.
    for (int32_t i = 1; i < failures && delay < RETRY_DELAY_MAX; ++i) delay *= 2;
    return std::min(delay, RETRY_DELAY_MAX);
}

// ---- versioned names and the second address's version file

std::string GlobalRes::GetRemoteUrlNew(const std::string& fileName, const std::string& ext) {
    // appResVer is filled by Init's remote branch, so that must have run first. With "12" in it,
    // "resInfo" and "json" end in "/resInfo_12.json".
    return SystemConfig::resStaticAddr2 + "/" + fileName + "_" + appResVer + "." + ext;
}

std::string GlobalRes::GetResNewVersion(const std::string& abName, bool forceNew) {
    int32_t version = SystemConfig::ResVersion;
    if (!forceNew) {
        const int32_t stored = engine::Prefs::GetInt(abName, 0);
        // The stored version is used only when resInfoDic lists the name at 1 or more and the
        // stored number is higher: 130 against a listed 120 gives 130. In other cases, and with
        // forceNew, ResVersion is used.
        if (const auto known = resInfoDic.find(abName); known != resInfoDic.end() && known->second >= 1 &&
                                                         stored > known->second) {
            version = stored;
        }
    }
    const size_t dot = abName.find('.');
    if (dot == std::string::npos) return abName + "_" + std::to_string(version);
    const size_t second = abName.find('.', dot + 1);
    // For version 130, "ui/login.ab" becomes "ui/login_130.ab". Only the part between the first
    // and second dot is kept as the extension, so "a.b.c" becomes "a_130.b".
    const std::string ext = abName.substr(dot + 1, second == std::string::npos ? second : second - dot - 1);
    return abName.substr(0, dot) + "_" + std::to_string(version) + "." + ext;
}

void GlobalRes::LoadResInfoJson() {
    const std::string url = GetRemoteUrlNew("resInfo", "json");
    GLog::Info("resInfoPath = " + url);
    const uint32_t generation = _generation;
    StartOnHost(FileUtil::ReadFileStrWithStandardPath(url, [generation, url](const std::string& text) {
        if (generation != _generation) return;
        const json document = json::parse(text, nullptr, false);
        if (document.is_discarded() || !document.is_object()) {
            GLog::Error("resInfo is not a JSON object: " + url, true);
            return;
        }
        for (const auto& [name, value] : document.items()) {
            const auto version = value.is_object() ? value.find("version") : value.end();
            // The iterator is read only after the object and end tests, in this order. A bad entry
            // stops the reading: names before it stay recorded and the callback is not run.
            if (!value.is_object() || version == value.end() || !version->is_number_integer()) {
                GLog::Error("resInfo: no integer version for " + name, true);
                return;
            }
            if (!resInfoDic.emplace(name, ToVersion(*version)).second) {
                GLog::Error("resInfo: " + name + " is listed twice", true);
                return;
            }
        }
        GLog::Info("resInfoPath finish ");
        // Does nothing if Init's manifest read has already used the callback up.
        RunCallback(_callBack);
    }));
}

void GlobalRes::Reset() {
    // Makes pending file reads, a suspended queue walk and retry timers drop their results when
    // they resume. The hook's handlers stay installed, but with the dictionary empty the need test
    // answers false.
    ++_generation;
    remoteResDict.clear();
    remoteResList.clear();
    finishStateDict.clear();
    inited = false;
    isRemote = false;
    appResVer.clear();
    remoteResCount = 0;
    downQueue.reset();
    isInited = false;
    isPause = false;
    resInfoDic.clear();
    _callBack = nullptr;
    _finshCallBack = nullptr;
    _processCallBack = nullptr;
    _buildWaiters.clear();
    _building = false;
    _downing = 0;
    _retryPending = 0;
    _failures.clear();
}

}  // namespace Qy::Loader
