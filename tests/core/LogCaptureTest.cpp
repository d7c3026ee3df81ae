// The log's capture keeps the newest lines, whole and oldest first, within its line and text
// room.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string numbered(int n, size_t width) {
    std::string s = "line " + std::to_string(n) + " ";
    s.resize(width, static_cast<char>('a' + n % 26));
    return s;
}

class LogCapture : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::clearCaptured(); }
    void TearDown() override { eng::Log::clearCaptured(); }
};

TEST_F(LogCapture, LinesComeBackOldestFirstAndClearingForgetsThem) {
    eng::Log::info("first {}", 1);
    eng::Log::warn("second");
    eng::Log::error("third {}", "line");
    EXPECT_EQ(eng::Log::captured(), (std::vector<std::string>{"first 1", "second", "third line"}));
    EXPECT_EQ(eng::Log::count("line"), 1);
    eng::Log::clearCaptured();
    EXPECT_TRUE(eng::Log::captured().empty());
    eng::Log::info("after");
    EXPECT_EQ(eng::Log::captured(), std::vector<std::string>{"after"});
}

// Short lines run out of line room first, long ones out of text room; either way the newest
// lines stay, whole and in order, and the oldest go.
struct Case {
    const char* name;
    int lines;
    size_t width;
};
class LogCaptureRoom : public LogCapture, public ::testing::WithParamInterface<Case> {};

TEST_P(LogCaptureRoom, KeepsTheNewestLinesWhole) {
    const Case c = GetParam();
    for (int i = 0; i < c.lines; ++i) eng::Log::info("{}", numbered(i, c.width));
    const std::vector<std::string> kept = eng::Log::captured();
    ASSERT_FALSE(kept.empty());
    EXPECT_LT(static_cast<int>(kept.size()), c.lines) << "the oldest went";
    const int first = c.lines - static_cast<int>(kept.size());
    for (size_t k = 0; k < kept.size(); ++k)
        ASSERT_EQ(kept[k], numbered(first + static_cast<int>(k), c.width)) << "line " << k << " of those kept";
}

INSTANTIATE_TEST_SUITE_P(Cases, LogCaptureRoom,
                         ::testing::Values(Case{"short_lines", 20100, 16}, Case{"long_lines", 70, 100000},
                                           Case{"lines_leaving_a_tail_at_the_wrap", 9000, 997}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
