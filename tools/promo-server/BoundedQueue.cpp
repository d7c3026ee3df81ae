/*
 * Hands jobs to a fixed set of threads through one mutex-guarded queue. A worker sleeps on ready_
 * until a job arrives, and enqueue sleeps on room_ until a worker takes one out. Shutdown sets
 * stopping_, wakes both sides and joins the threads.
 */
#include "tools/promo-server/BoundedQueue.h"

namespace promo {

BoundedQueue::BoundedQueue(size_t workers, size_t queued) : maxQueued_(queued) {
    for (size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

BoundedQueue::~BoundedQueue() { shutdown(); }

void BoundedQueue::enqueue(std::function<void()> fn) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return stopping_ || jobs_.size() < maxQueued_; });
    // Run even when stopping: the job owns an accepted socket and closes it.
    jobs_.push_back(std::move(fn));
    ready_.notify_one();
}

void BoundedQueue::shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && threads_.empty()) return;
        stopping_ = true;
    }
    ready_.notify_all();
    room_.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
    threads_.clear();
}

void BoundedQueue::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // The queue can be empty here only when stopping, so jobs already waiting still run
            // before the workers exit.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        room_.notify_one();
        job();
    }
}

} // namespace promo
