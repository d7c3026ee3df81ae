/*
 * Runs the game's tests, resetting its shared state around each.
 */
#include "game/SharedState.h"
#include "tests/support/FreshRun.h"

int main(int argc, char** argv) { return eng::test::runTestsInFreshRuns(argc, argv, &Sylvark::resetSharedState); }
