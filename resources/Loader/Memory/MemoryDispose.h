#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "resources/Loader/Vo/AssetVo.h"

namespace Assets::Script::Com::Memory {

// The memory service of the bundle loader, idle in this client: nothing fills its wait list and its
// checks do nothing; HandleGC is the one working call. Static; main thread only.
class MemoryDispose {
public:
    static constexpr int32_t CHECK_INTERVAL = 4;

    MemoryDispose() = delete;

    static std::optional<std::vector<std::shared_ptr<Qy::Loader::AssetVo>>> waitList;

    // Empties the wait list when there is one.
    static void Dispose();
    // Asks the engine to unload the assets nothing uses.
    static void HandleGC();
    static void Open(bool open);
    static void Loop();
    static void LoopCheckNormal();
    static void DisposeAllAB();
};

}  // namespace Assets::Script::Com::Memory
