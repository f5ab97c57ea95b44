#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Work that finishes over later frames: asset loads, web requests, scene loads. Services derive
// from it and call Complete when done; routines await it and callers register completion callbacks.
// Held through std::shared_ptr. Main thread only: a worker reports back through the engine's
// message queue and the service completes the operation on the main thread.
class AsyncOperation {
public:
    AsyncOperation() = default;
    virtual ~AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool IsDone() const { return _done; }
    float Progress() const { return _progress; }
    // Clamped to [0, 1]; ignored once done.
    void SetProgress(float progress);
    // Marks the operation done with progress 1 and calls the completion callbacks once, in
    // registration order. Later calls do nothing.
    void Complete();
    // Called at once when the operation is already done.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    int32_t priority = 0;
    bool allowSceneActivation = true;

private:
    void Notify(const std::function<void(AsyncOperation&)>& callback);

    bool _done = false;
    float _progress = 0;
    std::vector<std::function<void(AsyncOperation&)>> _callbacks;
};

}  // namespace engine
