#pragma once
// Every test of a binary runs in a fresh eng::Runtime, with the log capture empty and the
// random generator seeded as at process start; `reset` (the game's resetSharedState, in game
// test binaries) runs before and after each test. The test mains call this, so a test passes
// the same alone, shuffled or after any other in one process, and no fixture resets shared
// state by hand.
namespace eng::test {

int runTestsInFreshRuns(int argc, char** argv, void (*reset)());

} // namespace eng::test
