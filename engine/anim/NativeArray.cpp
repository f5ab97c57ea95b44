/*
 * Keeps the count of undisposed arrays that the header's template raises and lowers, and builds
 * the messages for its throws. The count is shared, so arrays that outlive the tracker can still
 * lower it.
 */
#include "engine/anim/NativeArray.h"

#include <string>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"

namespace engine {

namespace detail {

std::shared_ptr<NativeAllocationCount> CurrentNativeAllocations() {
    Engine* engine = Engine::Current();
    // Off the main thread an array gets no count: it works the same but is missing from the report
    // at quit.
    if (!engine || !engine->IsMainThread()) return nullptr;
    return engine->Service<NativeAllocationTracker>().Count();
}

void ThrowNativeArrayDisposed() {
    throw ObjectDisposedError("the NativeArray has been disposed (or was never created) but is still being accessed");
}

void ThrowNativeArrayIndex(int32_t index, int32_t length) {
    throw std::out_of_range("NativeArray index " + std::to_string(index) + " is out of range of length " +
                            std::to_string(length));
}

}  // namespace detail

NativeAllocationTracker::NativeAllocationTracker(Engine&) {}

NativeAllocationTracker::~NativeAllocationTracker() {
    const int32_t live = Live();
    if (live > 0) {
        Console::Error("Leak detected: " + std::to_string(live) +
                       " NativeArray allocation(s) were not disposed before quit");
    }
}

}  // namespace engine
