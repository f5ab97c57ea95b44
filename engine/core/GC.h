#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// The managed collection a debug screen asks for. No managed runtime stands behind it here: a
// collection runs the hooks added to the running engine, in the order added, and is counted.
// Main thread only.
class GC {
public:
    static void Collect();
    // The collections the running engine has run.
    static int32_t CollectionCount();
    // Removed by the returned id.
    static int32_t AddCollectHook(std::function<void()> hook);
    static void RemoveCollectHook(int32_t id);
};

}  // namespace engine
