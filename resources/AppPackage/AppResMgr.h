#pragma once

#include <functional>
#include <string>

#include "foundation/Util/Single.h"

namespace Assets::Plugins::Scripts::AppMgr {

// The purge before the update: when a new full package was installed (the built-in install id
// "OID" differs from the per-install one), the downloaded resources go, with everything that
// recorded them. Main thread only.
class AppResMgr : public Qy::Single<AppResMgr> {
    friend class Qy::Single<AppResMgr>;

public:
    std::function<void(const std::string&)> complete;

    // Runs the purge at once, then callback("资源检查完毕."). A failing purge throws to the
    // caller (the start-up chain reports it) without calling back.
    void DelOldRes(const std::function<void(const std::string&)>& callback);

private:
    AppResMgr() = default;
    // Deletes the downloaded resources, the per-entry versions of the archives unpacked there,
    // and sets the saved resource and patch versions back to the built-in ones.
    static void Purge(const std::string& sysOid);
};

}  // namespace Assets::Plugins::Scripts::AppMgr
