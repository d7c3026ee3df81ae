#pragma once
// Work beside the main thread, where the platform has threads. The browser build has one
// thread: there the work runs at once, inside the constructor, and join() has nothing to wait for.
#include <functional>
#include <thread>

namespace eng {

// How many threads may work beside the main one (none in the browser).
int helperThreads();

class Worker {
public:
    Worker() = default;
    explicit Worker(std::function<void()> work);
    Worker(Worker&&) = default;
    Worker& operator=(Worker&&) = default;
    ~Worker() { join(); }

    // Still to be joined: the work may be running.
    bool joinable() const { return thread_.joinable(); }
    void join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

} // namespace eng
