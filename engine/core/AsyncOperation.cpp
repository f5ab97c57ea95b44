#include "engine/core/AsyncOperation.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Console.h"

namespace engine {

AsyncOperation::~AsyncOperation() = default;

void AsyncOperation::SetProgress(float progress) {
    if (_done) return;
    // NaN fails both comparisons and would otherwise stick.
    _progress = progress >= 0 ? std::min(progress, 1.0f) : 0.0f;
}

void AsyncOperation::Complete() {
    if (_done) return;
    _done = true;
    _progress = 1;
    // Callbacks registered from inside a callback run at once (the operation is done), so the
    // list cannot grow while it is walked; moving it out also frees the callbacks' captures.
    std::vector<std::function<void(AsyncOperation&)>> callbacks;
    callbacks.swap(_callbacks);
    for (const auto& callback : callbacks) Notify(callback);
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (_done) {
        Notify(callback);
    } else {
        _callbacks.push_back(std::move(callback));
    }
}

void AsyncOperation::Notify(const std::function<void(AsyncOperation&)>& callback) {
    // One failing listener must not keep the others from hearing of the completion.
    try {
        callback(*this);
    } catch (const std::exception& e) {
        Console::Error(std::string("Exception in an async operation's completion callback: ") + e.what());
    } catch (...) {
        Console::Error("Exception in an async operation's completion callback: unknown exception");
    }
}

}  // namespace engine
