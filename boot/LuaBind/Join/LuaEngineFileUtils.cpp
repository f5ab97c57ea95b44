/*
 * Finds the source text of a Lua script in one of three places: a remote socket, loose files under
 * a folder, or script bundles. The choice is made from SystemConfig at construction and holds for
 * the reader's life, with the remote source taking precedence. ReadFile returns nothing when a
 * script is not found and throws when a local source fails. For the remote source, PrepareSource
 * opens the connection and IsWaitingForSource tells the client when to go on. Bundle scripts are
 * copied into luaMaps on first use and handed out from there.
 */
#include "boot/LuaBind/Join/LuaEngineFileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "boot/LuaBind/Join/LuaHostHooks.h"
#include "boot/LuaBind/Join/LuaRemoteSocket.h"
#include "boot/Util/SystemConfig.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"

namespace Script::LuaBind::Join {

using Assets::Plugins::Scripts::Comlib::GLog;
using Qy::SystemConfig;

namespace {

// "a//b" gives "a", "" and "b". Even an empty text gives one part, so callers may read parts[0]
// without a check.
std::vector<std::string> SplitKeepingEmpty(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // Changes ASCII letters only, whatever the locale; the bytes of other characters pass
        // through as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

void SetBottomTips(const std::string& text) {
    if (const auto& tips = LuaHostHooks::Slots().setLoadingBottomTips) tips(text);
}

}  // namespace

// The remote source needs both its setting and a debug configuration; otherwise IsLuaFromAb
// decides between bundles and loose files.
LuaEngineFileUtils::LuaEngineFileUtils()
    : _isReadRemote(SystemConfig::IsUseRemoteLua() && SystemConfig::IsDebug),
      _isReadLuaFile(!SystemConfig::IsLuaFromAb),
      _luaFileRootDir(SystemConfig::LuaFilePath) {}

// Disposing a second time is harmless: it finds no socket and an empty map.
LuaEngineFileUtils::~LuaEngineFileUtils() { Dispose(); }

std::string LuaEngineFileUtils::FindFile(const std::string& fileName) const {
    return _luaFileRootDir + "/" + fileName + ".lua";
}

// "Main" -> lua.ab; "Modules/Bag/BagView" -> modules_bag.ab; any other "Folder/.../Name" ->
// folder.ab (so "Modules/Util", two parts, is modules.ab). The asset is the last part.
std::string LuaEngineFileUtils::BundlePathOf(const std::string& fileName) {
    const std::vector<std::string> parts = SplitKeepingEmpty(fileName, '/');
    std::string bundle;
    if (parts.size() == 1) {
        bundle = "lua.ab";
    } else if (parts[0] == "Modules" && parts.size() >= 3) {
        bundle = "modules_" + Lower(parts[1]) + ".ab";
    } else {
        bundle = Lower(parts[0]) + ".ab";
    }
    return SystemConfig::GetLuaType() + "/" + bundle;
}

// Takes a name with slashes and no extension, such as "Modules/Bag/BagView". A local failure is
// logged with the bundle and script name, then thrown on to the caller.
std::optional<std::string> LuaEngineFileUtils::ReadFile(const std::string& fileName) {
    if (_isReadRemote) return ReadRemote(fileName);
    std::string abName;
    try {
        if (!_isReadLuaFile) {
            abName = BundlePathOf(fileName);
            // The bundle knows its scripts by their last part alone: "Modules/Bag/BagView" is
            // asked for as "BagView", while "Main" has no slash and is used whole.
            const size_t slash = fileName.rfind('/');
            return GetFileByte(abName, slash == std::string::npos ? fileName : fileName.substr(slash + 1));
        }
        if (_luaFileRootDir.empty()) {
            // Without a folder the name would be read from the filesystem's root.
            GLog::Error("loose script " + fileName + " not read: no script folder is configured", false);
            return std::nullopt;
        }
        const std::filesystem::path path(FindFile(fileName));
        std::error_code ec;
        // With the error code, a path that cannot be examined counts as not found instead of
        // throwing.
        if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
        // Binary mode keeps the bytes as they are, without line-end translation.
        std::ifstream in(path, std::ios::binary);
        if (!in) throw Qy::IOException("cannot open " + path.string());
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) throw Qy::IOException("cannot read " + path.string());
        return bytes;
    } catch (const std::exception& e) {
        GLog::Error(
            "\n.abName = " + abName + "\n.luaFileName = " + fileName + "\n.vo = " + "\n.Exception = " + e.what(), true);
        throw;
    }
}

std::optional<std::string> LuaEngineFileUtils::ReadRemote(const std::string& fileName) {
    const std::string ip = SystemConfig::LuaRemoteIP();
    SetBottomTips("加载远程Lua代码中 ip=" + ip);
    try {
        // The socket is usually there already from PrepareSource; a read without that step creates
        // it here, and later reads share it.
        if (!_remoteSocket) _remoteSocket = std::make_unique<LuaRemoteSocket>(std::nullopt);
        return _remoteSocket->ReadRemoteLuaFile(fileName);
    } catch (const std::exception& remoteError) {
        // A failed remote read ends in an empty result with a warning. Only a failure while
        // showing the tip or saving the setting is thrown on.
        try {
            SetBottomTips("加载远程Lua代码出现错误#请重启游戏：ip=" + ip);
            // The next start reads the ordinary sources.
            SystemConfig::SaveExtCfg("LuaRemoteIP", "");
            SystemConfig::SaveExtCfg();
        } catch (const std::exception& e) {
            GLog::Error("\n.abName = \n.luaFileName = " + fileName + "\n.vo = " + "\n.Exception = " + e.what(), true);
            throw;
        }
        GLog::Warning(std::string("remote Lua: ") + remoteError.what());
        return std::nullopt;
    }
}

// The first request for a bundle copies all its text assets into luaMaps; later requests for that
// bundle are answered from the map without asking the host again.
std::optional<std::string> LuaEngineFileUtils::GetFileByte(const std::string& abName, const std::string& fileName) {
    auto bundleScripts = luaMaps.find(abName);
    if (bundleScripts == luaMaps.end()) {
        const LuaHostHooks& hooks = LuaHostHooks::Slots();
        std::shared_ptr<engine::AssetBundle> bundle = hooks.getLuaBundle ? hooks.getLuaBundle(abName) : nullptr;
        // The reader does not load bundles itself: the host's hook must return one that is already
        // loaded.
        if (!bundle || !bundle->IsLoaded())
            throw Qy::InvalidOperationException("the script bundle " + abName + " is not loaded");
        std::unordered_map<std::string, std::string> scripts;
        for (const std::shared_ptr<engine::Asset>& asset : bundle->LoadAllAssets(engine::AssetKind::Text)) {
            const auto* text = dynamic_cast<const engine::TextAsset*>(asset.get());
            if (!text) continue;
            const std::vector<uint8_t>& bytes = text->Bytes();
            // Scripts are keyed by bare name, so two of the same name in a bundle would hide each
            // other. The throw comes before anything is stored in luaMaps.
            if (!scripts.emplace(text->Name(), std::string(bytes.begin(), bytes.end())).second) {
                throw Qy::ArgumentException("the script bundle " + abName + " holds two scripts named " + text->Name());
            }
        }
        bundleScripts = luaMaps.emplace(abName, std::move(scripts)).first;
        // The map holds its own copies by now, so the bundle can be given back.
        if (hooks.releaseLuaBundle) hooks.releaseLuaBundle(abName);
    }
    const auto script = bundleScripts->second.find(fileName);
    if (script == bundleScripts->second.end()) return std::nullopt;
    // Each script is handed out once and its memory leaves the map with it. A second request for
    // the same name returns nothing, because the emptied bundle entry stays and prevents a new
    // load.
    std::string bytes = std::move(script->second);
    bundleScripts->second.erase(script);
    return bytes;
}

void LuaEngineFileUtils::PrepareSource() {
    if (!_isReadRemote) return;
    SetBottomTips("加载远程Lua代码中 ip=" + SystemConfig::LuaRemoteIP());
    // The socket must exist before the client asks IsWaitingForSource, which answers false without
    // one.
    if (!_remoteSocket) _remoteSocket = std::make_unique<LuaRemoteSocket>(std::nullopt);
    _remoteSocket->Connect();
}

bool LuaEngineFileUtils::IsWaitingForSource() const {
    // Also false after Dispose, which lets a routine still waiting on this reader finish.
    return _isReadRemote && _remoteSocket && !_remoteSocket->IsSettled();
}

void LuaEngineFileUtils::Dispose() {
    if (_remoteSocket) {
        _remoteSocket->Close();
        _remoteSocket.reset();
    }
    luaMaps.clear();
}

}  // namespace Script::LuaBind::Join
