#include "engine/core/ThreadPool.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Console.h"

namespace engine {

ThreadPool::ThreadPool(size_t threads) {
    if (threads == 0) throw std::invalid_argument("a thread pool needs at least one thread");
    _workers.reserve(threads);
    for (size_t i = 0; i < threads; ++i) _workers.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& worker : _workers) worker.join();
}

void ThreadPool::Post(std::function<void()> task) {
    {
        // Accepted while the destructor drains too, so a task may still queue its follow-up.
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(task));
    }
    _wake.notify_one();
}

void ThreadPool::Work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            // Stopping only ends a worker once the queue is drained.
            if (_queue.empty()) return;
            task = std::move(_queue.front());
            _queue.pop_front();
        }
        try {
            task();
        } catch (const std::exception& e) {
            Console::Error(std::string("thread pool task failed: ") + e.what());
        } catch (...) {
            Console::Error("thread pool task failed: unknown exception");
        }
    }
}

ThreadPool& ThreadPool::Shared() {
    // Never destroyed: its workers may still be busy while static destructors run at exit.
    static ThreadPool* pool = new ThreadPool(std::max(2u, std::thread::hardware_concurrency()));
    return *pool;
}

}  // namespace engine
