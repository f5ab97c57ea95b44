#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine {

// A fixed set of worker threads serving one queue in posting order.
class ThreadPool {
public:
    explicit ThreadPool(size_t threads);
    // Runs every task already queued, then joins the workers.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // An exception from the task is written to the console and the worker goes on.
    void Post(std::function<void()> task);

    // The future carries the task's result or its exception.
    template <class F>
    auto Submit(F&& f) -> std::future<std::invoke_result_t<std::decay_t<F>>> {
        using Result = std::invoke_result_t<std::decay_t<F>>;
        // std::function needs a copyable callable; the packaged task is shared to get one.
        auto task = std::make_shared<std::packaged_task<Result()>>(std::forward<F>(f));
        std::future<Result> future = task->get_future();
        Post([task] { (*task)(); });
        return future;
    }

    size_t Size() const { return _workers.size(); }

    // Process-wide pool of hardware_concurrency() threads (at least 2), made on first use.
    static ThreadPool& Shared();

private:
    void Work();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _queue;
    bool _stopping = false;
    std::vector<std::thread> _workers;
};

}  // namespace engine
