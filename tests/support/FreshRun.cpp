#include "tests/support/FreshRun.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <optional>

namespace eng::test {
namespace {

class FreshRunPerTest : public ::testing::EmptyTestEventListener {
public:
    explicit FreshRunPerTest(void (*reset)()) : reset_(reset) {}
    // Before the fixture is made, so its members already live in the new run.
    void OnTestStart(const ::testing::TestInfo&) override {
        if (reset_) reset_();
        Log::clearCaptured();
        Random::seed(0);
        run_.emplace();
    }
    // After the fixture is gone.
    void OnTestEnd(const ::testing::TestInfo&) override {
        run_.reset();
        if (reset_) reset_();
    }

private:
    void (*reset_)();
    std::optional<Runtime> run_;
};

} // namespace

int runTestsInFreshRuns(int argc, char** argv, void (*reset)()) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRunPerTest(reset));
    return RUN_ALL_TESTS();
}

} // namespace eng::test
