/*
 * Runs queued tasks on detached threads, started when too few are idle. One mutex guards the queue
 * and the counts; the destructor waits for the thread count to reach zero.
 */
#include "lib/task_pool.h"

namespace scoreharbour {

TaskPool::TaskPool(std::size_t resident_threads, std::chrono::milliseconds idle_timeout)
    : resident_(resident_threads == 0 ? 1 : resident_threads), idle_timeout_(idle_timeout) {}

TaskPool::~TaskPool() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
    all_stopped_.wait(lock, [this] { return threads_ == 0; });
}

void TaskPool::submit(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
    // A notified thread counts as idle until it wakes, so the whole queue is compared: with one
    // idle thread, a second quick submit finds 2 queued and starts another.
    if (idle_ >= queue_.size()) {
        wake_.notify_one();
        return;
    }
    bool resident = threads_ < resident_;
    ++threads_;
    std::thread([this, resident] { work(resident); }).detach();
}

std::size_t TaskPool::thread_count() const {
    std::lock_guard lock(mutex_);
    return threads_;
}

void TaskPool::work(bool resident) {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        bool woke = true;
        if (resident) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        } else {
            woke = wake_.wait_for(lock, idle_timeout_, [this] { return stopping_ || !queue_.empty(); });
        }
        --idle_;
        // Stopping ends a thread only once the queue is empty, so tasks already queued still run.
        if (queue_.empty() && (stopping_ || !woke)) break;
        if (queue_.empty()) continue;
        auto task = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        task();  // tasks catch their own exceptions
        lock.lock();
    }
    --threads_;
    if (threads_ == 0) all_stopped_.notify_all();
}

}  // namespace scoreharbour
