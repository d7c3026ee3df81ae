// The real window remembers itself: a run in a window of a size the player chose saves that size,
// and the next launch without --window opens at it. Runs the game as a process under an X
// server (xvfb-run), so the size is the one SDL and the X server agreed on, not the request.
#include "tests/process/GameProcess.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace proctest {
namespace {

std::string logOf(const std::filesystem::path& data) {
    std::ifstream log(data / "sylvark.log");
    return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
}

TEST(WindowMemory, TheNextLaunchOpensAtTheSizeTheLastOneHad) {
    eng::test::TempDir dir;
    const auto data = dir.path() / "data";
    GameRun first = runGame({"--window", "900x600", "--frames", "30", "--data-dir", data.string()}, dir.path());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_NE(logOf(data).find("window 900x600"), std::string::npos) << logOf(data);
    auto store = readStore(data / "prefs.sqlite");
    ASSERT_TRUE(store);
    EXPECT_EQ((*store)["Window_Width"], "900");
    EXPECT_EQ((*store)["Window_Height"], "600");
    EXPECT_EQ((*store)["Window_Fullscreen"], "0");

    std::filesystem::remove(data / "sylvark.log");
    GameRun second = runGame({"--frames", "30", "--data-dir", data.string()}, dir.path());
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(logOf(data).find("window 900x600"), std::string::npos) << "opened as it was left:\n" << logOf(data);
}

} // namespace
} // namespace proctest
