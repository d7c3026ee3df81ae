#pragma once
// Where the time from the process's start to its first frame on screen goes: each step of the
// start-up marks its end, and the first frame writes one log line with all of them, e.g.
//     start-up: first frame 0.093 s (store 0.004, tables 0.012, window 0.041, ...)
#include <chrono>
#include <string>
#include <vector>

namespace app {

class StartupTimes {
public:
    using Clock = std::chrono::steady_clock;
    explicit StartupTimes(Clock::time_point start = processStart()) : start_(start) {}

    // The step that just ended, in seconds since the start.
    void mark(const char* step) { marks_.push_back({step, Clock::now()}); }
    // Takes in the steps another thread marked (on its own copy), keeping all in time order.
    void merge(const StartupTimes& other);
    // The log line of the first frame, which has just been shown.
    std::string firstFrameLine() const;
    double secondsSinceStart() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

    // When the process started (as near as its static initialisation).
    static Clock::time_point processStart();

private:
    struct Mark {
        const char* step;
        Clock::time_point at;
    };
    Clock::time_point start_;
    std::vector<Mark> marks_;
};

} // namespace app
