/*
 * Starts the work on its own std::thread; helperThreads() never drops below 0.
 */
#include "engine/core/Worker.h"

#include <algorithm>

namespace eng {

int helperThreads() { return std::max(0, static_cast<int>(std::thread::hardware_concurrency()) - 1); }

Worker::Worker(std::function<void()> work) : thread_(std::move(work)) {}

} // namespace eng
