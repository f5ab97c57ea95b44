/*
 * Reads a JSON list of bundle names, hands them to AssetLoader as KEEP loads and reports through
 * the two stored callbacks. StartPreload opens a session and reads the list, and OnListRead picks
 * the names and starts the bundle loads. When neither resources nor scripts come from bundles,
 * LoadLuaList then reads the blocks of luaList one by one. Progress and Complete serve both
 * routes. Asynchronous steps carry a weak session and test it with IsCurrent before touching the
 * manager, so a replaced run falls silent.
 */
#include "resources/Loader/Preload/PreloadResMgr.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "boot/Util/SystemConfig.h"
#include "engine/web/WebRequest.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/FileUtil.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/Loader/AssetLoader.h"
#include "resources/Loader/LoaderUtil.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;
using Plugins::Scripts::Util::RoutineUtil;

namespace {

// Appends prefix + each name of the array under key. A missing key, a value that is no array and an entry that is no
// text are logged and left out: the rest of the list still loads.
void AppendNames(const nlohmann::ordered_json& list, const char* key, const std::string& prefix,
                 const std::string& path, std::vector<std::string>& names) {
    auto it = list.find(key);
    if (it == list.end() || !it->is_array()) {
        GLog::Error(std::string("preload list has no array \"") + key + "\": " + path);
        return;
    }
    for (const auto& entry : *it) {
        if (entry.is_string()) {
            names.push_back(prefix + entry.get<std::string>());
        } else {
            GLog::Error(std::string("preload list \"") + key + "\" holds a value that is no name: " + entry.dump());
        }
    }
}

}  // namespace

void PreloadResMgr::StartPreload(OnComplete complete, OnProgress progress) {
    onComplete = std::move(complete);
    onProgress = std::move(progress);
    // Replacing the manager's pointer makes the weak sessions of an earlier run expire, which is
    // what stops its callbacks.
    _session = std::make_shared<int>(0);
    // A reload counts its bundles from one again.
    loadedCount = 0;
    GLog::Info("StartPreload");
    const bool fromAb = SystemConfig::IsResFromAB || SystemConfig::IsLuaFromAb;
    const std::string path = fromAb ? Loader::LoaderUtil::GetPriorityPath(PRELOAD_PATH, true, false)
                                    : SystemConfig::GetExtCfg("ResPath") + PRELOAD_TEMPLATE_PATH;
    GLog::Info("preloadPath = " + path);
    Session session = _session;
    RoutineUtil::DoRoutine(
        FileUtil::ReadFileStrWithStandardPath(path, [this, session, path, fromAb](const std::string& text) {
            if (IsCurrent(this, session)) OnListRead(path, text, fromAb);
        }));
}

void PreloadResMgr::OnListRead(const std::string& path, const std::string& text, bool fromAb) {
    // With exceptions off, bad text gives a discarded value that is no object, so it takes the
    // same path as a missing list.
    const Json list = Json::parse(text, nullptr, false);
    const bool readable = list.is_object();
    // The reader has logged a missing file already; this line says what it means for the preload.
    if (!readable) GLog::Error("preload list is missing or no JSON object, nothing preloaded: " + path);

    std::vector<std::string> names;
    const Session session = _session;
    // The loader's own counts are ignored: Progress keeps one count across bundles and script
    // blocks.
    auto progress = [this, session](int32_t, int32_t) {
        if (IsCurrent(this, session)) Progress();
    };
    // The bundles that did not open: the preload goes on without them and names them once, at its end.
    auto failed = std::make_shared<std::vector<std::string>>();
    // Shares its list with report, and owns it jointly, so neither needs the manager. A bundle
    // reported twice is named once.
    auto fail = [failed](const std::string& abName) {
        if (std::find(failed->begin(), failed->end(), abName) == failed->end()) failed->push_back(abName);
    };
    auto report = [failed] {
        if (failed->empty()) return;
        std::string line = "preload: bundles that did not load, skipped: ";
        for (size_t i = 0; i < failed->size(); ++i) line += (i ? ", " : "") + (*failed)[i];
        GLog::Error(line);
    };
    if (fromAb) {
        luaList.clear();
        luaDict.clear();
        // The two switches are independent: with only IsLuaFromAb set, just the "lua" names are
        // taken, each below the GetLuaType folder.
        if (readable && SystemConfig::IsResFromAB) {
            for (const char* key : {"ui", "shader", "effects"}) AppendNames(list, key, "", path, names);
        }
        if (readable && SystemConfig::IsLuaFromAb) {
            AppendNames(list, "lua", SystemConfig::GetLuaType() + "/", path, names);
        }
        // Set before the load starts, because Progress reads the totals and a pooled bundle can
        // complete at once.
        abCount = static_cast<int32_t>(names.size());
        luaCount = 0;
        Loader::AssetLoader::LoadAssetList(
            names, Loader::LoadType::KEEP,
            [this, session, report] {
                if (!IsCurrent(this, session)) return;
                report();
                Complete();
            },
            progress, Loader::Priority::UI, fail);
        return;
    }
    if (readable) AppendNames(list, "ui", "", path, names);
    abCount = static_cast<int32_t>(names.size());
    // Taken now, as LoadLuaList empties luaList while it runs; a size read later would shrink the
    // total.
    luaCount = static_cast<int32_t>(luaList.size());
    Loader::AssetLoader::LoadAssetList(
        names, Loader::LoadType::KEEP,
        [this, session, report] {
            if (!IsCurrent(this, session)) return;
            report();
            // Completion is left to the routine, so it comes after the last block, or directly
            // when luaList is empty.
            RoutineUtil::DoRoutine(LoadLuaList(this, session));
        },
        progress, Loader::Priority::UI, fail);
}

void PreloadResMgr::Progress() {
    // With 3 bundles and 2 blocks the calls run from 1 of 5 to 5 of 5.
    ++loadedCount;
    // A copy: the callback may start another preload, which replaces the stored one.
    const OnProgress report = onProgress;
    if (report) report(loadedCount, abCount + luaCount);
}

void PreloadResMgr::Complete() {
    // Copied for the same reason as in Progress: the callback may start a new preload and
    // overwrite the member while it runs.
    const OnComplete done = onComplete;
    if (done) done();
}

// Static with an explicit self, since the routine can outlive the manager; self may be used only
// after IsCurrent has passed.
engine::Routine PreloadResMgr::LoadLuaList(PreloadResMgr* self, Session session) {
    while (IsCurrent(self, session) && !self->luaList.empty()) {
        // Copied before the erase destroys the element. The entry leaves the list before its read,
        // so a failed block is not tried again.
        const std::string name = self->luaList.front();
        self->luaList.erase(self->luaList.begin());
        const std::string path = GetResUrl(name);
        const std::string resolved = FileUtil::ResolvePackagedPath(path);
        std::optional<std::vector<uint8_t>> bytes;
        std::string failure;
        // An address with a scheme, such as one inside the package, goes through a web request; a
        // plain path is read from disk without suspending.
        if (resolved.find("://") != std::string::npos) {
            auto request = engine::WebRequest::Get(resolved);
            request->AllowFileUrls();
            request->Send();
            co_await request;
            // The manager may have gone or been restarted during the wait.
            if (!IsCurrent(self, session)) co_return;
            if (request->ResponseCode() == 200) {
                bytes = request->Data();
            } else {
                failure = "response code " + std::to_string(request->ResponseCode()) + " " + request->Error();
            }
        } else {
            try {
                bytes = FileUtil::LoadFileToByte(resolved);
                if (!bytes) failure = "no such file";
            } catch (const std::exception& e) {
                failure = e.what();
            }
        }
        // Counts a failed block too, so the total is still reached.
        self->Progress();
        // Checked again because the progress callback may itself have started another preload;
        // without this the old run would store into luaDict.
        if (!IsCurrent(self, session)) co_return;
        GLog::Info("LuaLoad:" + path);
        if (bytes) {
            self->luaDict[name] = std::move(*bytes);
        } else {
            GLog::Error("LuaLoad failed: " + path + " (" + failure + ")");
        }
    }
    if (IsCurrent(self, session)) self->Complete();
}

std::optional<std::vector<uint8_t>> PreloadResMgr::GetLuaData(const std::string& blockName) {
    auto it = luaDict.find(blockName);
    if (it == luaDict.end()) return std::nullopt;
    // Moved out before the erase frees the entry. A second call for the same block finds nothing
    // and returns nullopt.
    std::vector<uint8_t> bytes = std::move(it->second);
    luaDict.erase(it);
    return bytes;
}

std::string PreloadResMgr::GetResUrl(const std::string& resName) {
    return Loader::LoaderUtil::GetPriorityPath(resName, true, false);
}

}  // namespace Qy
