// Logs paid into an unfinished construction site survive the game being killed at any moment.
#include "tests/process/GameProcess.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace proctest {
namespace {

// From the hero's start this walk ends on the keep pad, where he stands while logs flow.
constexpr float kToKeepX = 0.6f, kToKeepY = 0.8f;
constexpr int kWalkFrames = 240;

int intOf(const std::map<std::string, std::string>& keys, const std::string& key) {
    auto it = keys.find(key);
    return it == keys.end() ? 0 : std::stoi(it->second);
}

// "2:paid:remaining" for the keep; both -1 when missing.
std::pair<int, int> keepProgress(const std::map<std::string, std::string>& keys) {
    auto it = keys.find("Sylvark_SiteProgress");
    if (it == keys.end()) return {-1, -1};
    std::string text = it->second;
    size_t at = text.find("2:");
    if (at == std::string::npos || (at > 0 && text[at - 1] != ';')) return {-1, -1};
    size_t b = text.find(':', at + 2);
    return {std::stoi(text.substr(at + 2, b - at - 2)), std::stoi(text.substr(b + 1))};
}

TEST(SiteProgressKill, HalfPaidSiteResumesAfterSigkillWithNoLogLost) {
    eng::test::TempDir dir;
    const auto data = dir.path() / "data";
    const auto store = data / "prefs.sqlite";
    const auto replay = dir.path() / "walk.txt";
    const int startLogs = 80;  // fewer than the keep costs: the site cannot finish in this run
    std::ofstream(replay) << walkReplay(kToKeepX, kToKeepY, kWalkFrames, 100000000);

    std::map<std::string, std::string> atKill;
    {
        GameProcess game({"--headless", "--fast", "--data-dir", data.string(), "--replay", replay.string(),
                          "--set-pref", "Sylvark_FirstLanding=1", "--set-pref",
                          "Sylvark_Tree=" + std::to_string(startLogs)},
                         dir.path() / "first.txt");
        ASSERT_TRUE(game.started());
        // Killed once a third of the logs has left the hero, whatever the frame is doing then.
        for (;;) {
            auto keys = readStore(store);
            if (keys && keys->count("Sylvark_Tree") && intOf(*keys, "Sylvark_Tree") <= startLogs - 50) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        GameRun killed = game.kill(SIGKILL);
        ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.output;
        auto keys = readStore(store);
        ASSERT_TRUE(keys) << "the store is readable after the kill";
        atKill = *keys;
    }
    const int logsLeft = intOf(atKill, "Sylvark_Tree");
    const auto [paid, remaining] = keepProgress(atKill);
    ASSERT_GE(paid, 50) << "the keep site's paid logs are saved with the log count";
    EXPECT_EQ(logsLeft + paid, startLogs) << "every log that left the hero is paid into the site";
    const int cost = paid + remaining;
    ASSERT_GT(cost, startLogs);

    // Relaunched with enough logs, the same walk finishes the keep charging only the rest.
    GameRun second = runGame({"--headless", "--fast", "--data-dir", data.string(), "--replay", replay.string(),
                          "--frames", "3000", "--set-pref", "Sylvark_Tree=" + std::to_string(logsLeft + 200)},
                         dir.path());
    ASSERT_EQ(second.exitCode, 0) << second.output;
    auto after = readStore(store);
    ASSERT_TRUE(after);
    EXPECT_EQ(intOf(*after, "Sylvark_BuildStage"), 1) << "the keep is built";
    EXPECT_EQ(intOf(*after, "Sylvark_Tree"), startLogs + 200 - cost);
    EXPECT_EQ(keepProgress(*after).first, -1) << "a finished site keeps no progress";
}

} // namespace
} // namespace proctest
