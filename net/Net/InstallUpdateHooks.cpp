#include "net/Net/InstallUpdateHooks.h"

#include <string>
#include <utility>

#include "net/Net/WebUtil.h"
#include "resources/AppPackage/UpdateHooks.h"

namespace Qy {

void InstallUpdateHooks() {
    using Assets::Plugins::Scripts::AppMgr::UpdateHooks;
    UpdateHooks::InstallGet([](const std::string& url, UpdateHooks::OnJson onJson, UpdateHooks::OnError onError) {
        // Without a routine host the request would be dropped unanswered; the update must hear back.
        if (!WebUtil::mono.Get()) {
            if (onError) onError();
            return;
        }
        WebUtil::AsynGet(url, std::move(onJson), std::move(onError));
    });
}

}  // namespace Qy
