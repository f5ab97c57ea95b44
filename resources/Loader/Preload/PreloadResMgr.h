#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "foundation/Util/Single.h"

namespace Qy {

// Loads the bundles of the preload list between the update and the scripts (and again on a script reload) and keeps
// them for the process. A missing or unreadable list, or a list without one of the keys read, is logged as an error
// and counts as empty; a bundle that does not open counts as loaded, and one error line at the end of the bundles
// names every such bundle. So the preload always completes. Main thread only.
class PreloadResMgr : public Single<PreloadResMgr> {
    friend class Single<PreloadResMgr>;

public:
    using OnComplete = std::function<void()>;
    using OnProgress = std::function<void(int32_t loaded, int32_t total)>;

    static constexpr const char* PRELOAD_PATH = "config/preload.json";
    // Below the per-install "ResPath" when neither resources nor scripts come from bundles.
    static constexpr const char* PRELOAD_TEMPLATE_PATH = "pf_common/preload_template.json";

    OnComplete onComplete;
    OnProgress onProgress;
    // Script blocks read one by one after the "ui" bundles of a developer build, stored in luaDict by name.
    std::vector<std::string> luaList;
    std::unordered_map<std::string, std::vector<uint8_t>> luaDict;
    int32_t abCount = 0;
    int32_t luaCount = 0;
    int32_t loadedCount = 0;

    // A call while an earlier preload runs replaces it: the earlier one's callbacks are not called any more.
    void StartPreload(OnComplete complete, OnProgress progress);
    // The stored bytes, given up (the entry is removed); null when none are stored under the name.
    std::optional<std::vector<uint8_t>> GetLuaData(const std::string& blockName);
    // The downloaded copy of the lower-cased name when it exists, else the package's.
    static std::string GetResUrl(const std::string& resName);

private:
    using Json = nlohmann::ordered_json;
    // Tells the callbacks of a replaced preload, or of a destroyed manager, to do nothing.
    using Session = std::weak_ptr<int>;

    PreloadResMgr() = default;

    // Checks the session before touching self, which may be gone.
    static bool IsCurrent(const PreloadResMgr* self, const Session& session) {
        return !session.expired() && session.lock() == self->_session;
    }
    void OnListRead(const std::string& path, const std::string& text, bool fromAb);
    void Progress();
    void Complete();
    static engine::Routine LoadLuaList(PreloadResMgr* self, Session session);

    std::shared_ptr<int> _session;
};

}  // namespace Qy
