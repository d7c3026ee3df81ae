/*
 * Runs the work to its end on the calling thread.
 */
#include "engine/core/Worker.h"

namespace eng {

int helperThreads() { return 0; }

Worker::Worker(std::function<void()> work) { work(); }

} // namespace eng
