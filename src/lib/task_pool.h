#pragma once

// The pool the async commands run on. A task may block for as long as the
// user keeps a dialog open, so the pool grows a thread whenever every thread
// is busy: a waiting dialog never holds back another command.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace scoreharbour {

class TaskPool {
public:
    explicit TaskPool(std::size_t resident_threads = 4, std::chrono::milliseconds idle_timeout = std::chrono::seconds(30));
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    void submit(std::function<void()> task);

    std::size_t thread_count() const;

private:
    void work(bool resident);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable all_stopped_;
    std::deque<std::function<void()>> queue_;
    std::size_t threads_ = 0;
    std::size_t idle_ = 0;
    std::size_t resident_;
    std::chrono::milliseconds idle_timeout_;
    bool stopping_ = false;
};

}  // namespace scoreharbour
