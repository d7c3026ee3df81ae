/*
 * Keeps the start-up marks of several threads in one list and formats them as a single log line,
 * with times counted from the static clock reading below.
 */
#include "app/StartupTimes.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {
// Taken while the executable's statics are set up, before main runs.
const StartupTimes::Clock::time_point g_processStart = StartupTimes::Clock::now();
} // namespace

StartupTimes::Clock::time_point StartupTimes::processStart() { return g_processStart; }

void StartupTimes::merge(const StartupTimes& other) {
    marks_.insert(marks_.end(), other.marks_.begin(), other.marks_.end());
    // The helper's steps overlap the main thread's: store 0.004 and window 0.041 merged with
    // tables 0.012 read store, tables, window. Equal times keep their order.
    std::stable_sort(marks_.begin(), marks_.end(), [](const Mark& a, const Mark& b) { return a.at < b.at; });
}

std::string StartupTimes::firstFrameLine() const {
    auto since = [this](Clock::time_point t) { return std::chrono::duration<double>(t - start_).count(); };
    std::string line = fmt::format("start-up: first frame {:.3f} s (", secondsSinceStart());
    for (size_t i = 0; i < marks_.size(); ++i)
        line += fmt::format("{}{} {:.3f}", i ? ", " : "", marks_[i].step, since(marks_[i].at));
    return line + ")";
}

} // namespace app
