#pragma once
// The server's connection workers: a fixed number of threads and a bounded queue of accepted
// connections. When the queue is full the accept loop waits, so further clients wait in the
// kernel's backlog instead of costing a thread or memory each.
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace promo {

class BoundedQueue : public httplib::TaskQueue {
public:
    BoundedQueue(size_t workers, size_t queued);
    ~BoundedQueue() override;
    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

private:
    void work();
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::deque<std::function<void()>> jobs_;
    size_t maxQueued_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace promo
