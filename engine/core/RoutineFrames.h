#pragma once
// The memory of routine frames, kept for the next routine: a routine started in play (a hit's
// flash, a death's fade) takes a frame a finished one gave back instead of allocating one.
// Frames come in steps of 64 bytes up to 2 KiB, one free list a size per thread (routines run
// on the thread of their scene); larger ones go to the heap as usual.
#include <cstddef>

namespace eng::detail {

void* allocateRoutineFrame(std::size_t bytes);
void freeRoutineFrame(void* frame, std::size_t bytes) noexcept;

} // namespace eng::detail
