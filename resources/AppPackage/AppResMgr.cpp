#include "resources/AppPackage/AppResMgr.h"

#include <filesystem>
#include <system_error>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Prefs.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"

namespace Assets::Plugins::Scripts::AppMgr {

namespace fs = std::filesystem;
using Comlib::GLog;
using Qy::SystemConfig;

void AppResMgr::DelOldRes(const std::function<void(const std::string&)>& callback) {
    complete = callback;
    const std::string sys = SystemConfig::GetSysCfg("OID");
    const std::string ext = SystemConfig::GetExtCfg("OID");
    GLog::Info("sysOID = " + sys);
    GLog::Info("extOID = " + ext);
    if (!sys.empty() && !SystemConfig::IsEditor() && sys != ext) {
        GLog::Info("检查出新的整包，准备删除外部资源");
        Purge(sys);
    }
    if (complete) complete("资源检查完毕.");
}

void AppResMgr::Purge(const std::string& sysOid) {
    const fs::path packOut(SystemConfig::ResPathPackOut);
    std::error_code ec;
    if (!packOut.empty() && fs::is_directory(packOut, ec)) {
        // Each unpacked archive entry (and each remote bundle) kept its version under its path
        // below the folder; with the files gone those versions would claim what is not there.
        for (auto it = fs::recursive_directory_iterator(packOut, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const std::string key = it->path().lexically_relative(packOut).generic_string();
            if (engine::Prefs::HasKey(key)) engine::Prefs::DeleteKey(key);
        }
        if (ec) throw Qy::IOException("无法遍历外部资源目录：" + packOut.string() + " " + ec.message());
        fs::remove_all(packOut, ec);
        if (ec) throw Qy::IOException("无法删除外部资源目录：" + packOut.string() + " " + ec.message());
    }
    if (!packOut.empty()) {
        fs::create_directories(packOut, ec);
        if (ec) throw Qy::IOException("无法创建外部资源目录：" + packOut.string() + " " + ec.message());
    }
    engine::Prefs::Save();

    SystemConfig::SaveExtCfg("OID", sysOid);
    SystemConfig::SaveExtCfg("ResVersion", SystemConfig::GetSysCfg("ResVersion"));
    // The patches of the old package are gone with its resources: start again from the built-in
    // patch level, or the new package's patches would look installed.
    SystemConfig::SaveExtCfg("PatchVersion", SystemConfig::GetSysCfg("PatchVersion"));
    SystemConfig::InitResVersion();
    SystemConfig::InitPatchVersion();
    SystemConfig::SaveExtCfg();
}

}  // namespace Assets::Plugins::Scripts::AppMgr
