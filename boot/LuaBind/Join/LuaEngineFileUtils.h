#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Script::LuaBind::Join {

class LuaRemoteSocket;

// The one reader of every script a Lua runtime loads ("Main", "Modules/Bag/BagView": the module
// name with "." as "/"), from the source fixed at creation: the developer script server (debug
// builds with "LuaRemoteIP" set), the script bundles, or loose ".lua" files in the script folder.
// It lives as long as its runtime. Main thread only.
class LuaEngineFileUtils {
public:
    LuaEngineFileUtils();
    ~LuaEngineFileUtils();
    LuaEngineFileUtils(const LuaEngineFileUtils&) = delete;
    LuaEngineFileUtils& operator=(const LuaEngineFileUtils&) = delete;

    // The script's bytes; none when the source has no such script. A bundle or file that cannot be
    // read raises (logged first); a failed developer server clears "LuaRemoteIP" and gives none.
    std::optional<std::string> ReadFile(const std::string& fileName);
    std::string FindFileError(const std::string& fileName) const { return FindFile(fileName); }
    std::string FindFile(const std::string& fileName) const;
    // The bundle's scripts are copied out at its first read and the bundle released; each script is
    // given once, later reads of it give none. A new runtime finds the bundle again only once the
    // preload has loaded it again (LuaUtil's reload and relogin do).
    std::optional<std::string> GetFileByte(const std::string& abName, const std::string& fileName);
    void Dispose();

    // The bundle path of a script name: "<luascript64|luascript32>/<bundle>.ab" (see the .cpp).
    static std::string BundlePathOf(const std::string& fileName);

    // The developer source needs its package before the scripts run: Prepare starts the connection,
    // and the host waits (frames go on) while IsWaitingForSource.
    bool IsReadRemote() const { return _isReadRemote; }
    void PrepareSource();
    bool IsWaitingForSource() const;

private:
    std::optional<std::string> ReadRemote(const std::string& fileName);

    bool _isReadRemote = false;
    bool _isReadLuaFile = false;
    std::string _luaFileRootDir;
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> luaMaps;
    std::unique_ptr<LuaRemoteSocket> _remoteSocket;
};

}  // namespace Script::LuaBind::Join
