// The shipped game played by its bot from a fresh data directory: progress shows in the saved
// keys, the same seed plays the same game, and a recording of the bot's run replays to the
// same end state.
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

struct Outcome {
    int code = -1;
    std::string out;
};

Outcome sylvark(const std::string& args) {
    Outcome r;
    const std::string cmd = std::string(SYLVARK_EXE) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The saved progress, without the wall-clock stamp the yards keep.
std::map<std::string, std::string> prefs(const std::filesystem::path& dir) {
    std::map<std::string, std::string> m;
    std::istringstream in(sylvark("--data-dir " + dir.string() + " --print-prefs").out);
    for (std::string line; std::getline(in, line);)
        if (auto eq = line.find('='); eq != std::string::npos && line.rfind("Sylvark_TimeNowData", 0) != 0)
            m[line.substr(0, eq)] = line.substr(eq + 1);
    return m;
}

int intOf(const std::map<std::string, std::string>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? -1 : std::stoi(it->second);
}

std::string botRun(const eng::test::TempDir& dir, int seed, long frames, const std::string& extra = "") {
    return "--headless --fast --autoplay --seed " + std::to_string(seed) + " --frames " + std::to_string(frames) +
           " --data-dir " + dir.path().string() + " " + extra;
}

TEST(AutoplayRun, FromAFreshInstallTheBotRaisesTheKeepAndTheLoggingYard) {
    eng::test::TempDir dir;
    const Outcome r = sylvark(botRun(dir, 3, 60 * 330));
    ASSERT_EQ(r.code, 0) << r.out;
    const auto p = prefs(dir.path());
    EXPECT_EQ(intOf(p, "Sylvark_FirstLanding"), 1) << "the login was played through";
    EXPECT_GE(intOf(p, "Sylvark_BuildStage"), 2) << "keep and logging yard stand within five and a half minutes";
    EXPECT_NE(r.out.find("| bot "), std::string::npos) << "the status line shows the bot's progress";
    EXPECT_NE(r.out.find("| hp "), std::string::npos);
    EXPECT_NE(r.out.find("| monsters "), std::string::npos);
}

TEST(AutoplayRun, TheSameSeedPlaysTheSameGameAndItsRecordingReplaysToTheSameEndState) {
    eng::test::TempDir played, again, replayed;
    const std::string rec = (played.path() / "bot.replay").string();
    const long frames = 60 * 180;  // past the keep
    ASSERT_EQ(sylvark(botRun(played, 5, frames, "--record " + rec)).code, 0);
    ASSERT_EQ(sylvark(botRun(again, 5, frames)).code, 0);
    const Outcome r = sylvark("--headless --fast --replay " + rec + " --data-dir " + replayed.path().string());
    ASSERT_EQ(r.code, 0) << r.out;

    const auto a = prefs(played.path());
    EXPECT_GE(intOf(a, "Sylvark_BuildStage"), 1) << "the keep was built";
    EXPECT_EQ(prefs(again.path()), a);
    EXPECT_EQ(prefs(replayed.path()), a);
}

// A finished base with a little gear, as a player has it when the portal opens: the bot goes
// through the portal, fights, comes home to spend the reward and goes on to the next level.
TEST(AutoplayRun, FromAFinishedBaseTheBotWinsTheFirstLevelsOneAfterAnother) {
    eng::test::TempDir dir;
    const Outcome r = sylvark(botRun(dir, 7, 60 * 60 * 8,
                                     "--set-pref Sylvark_FirstLanding=1 --set-pref Sylvark_BuildStage=8 "
                                     "--set-pref Sylvark_ArmsData=5 --set-pref Sylvark_ShieldData=4"));
    ASSERT_EQ(r.code, 0) << r.out;
    const auto p = prefs(dir.path());
    EXPECT_GE(intOf(p, "Sylvark_Level"), 4) << "levels 1 to 3 won within eight minutes";
    EXPECT_EQ(intOf(p, "Sylvark_BuildStage"), 8);
    EXPECT_GT(intOf(p, "Sylvark_ArmsData") + intOf(p, "Sylvark_ShieldData"), 9) << "the rewards went into gear";

    // Each level was begun and completed in order, none failed on the way.
    std::ifstream in(dir.path() / "analytics.jsonl");
    std::string missions, line;
    while (std::getline(in, line))
        if (line.find("\"type\":\"mission\"") != std::string::npos) {
            const auto state = line.find("\"state\":\""), name = line.find("\"mission\":\"");
            ASSERT_NE(state, std::string::npos);
            ASSERT_NE(name, std::string::npos);
            missions += line.substr(state + 9, line.find('"', state + 9) - state - 9) + " " +
                        line.substr(name + 11, line.find('"', name + 11) - name - 11) + "; ";
        }
    EXPECT_EQ(missions.rfind("begin 关卡1; completed 关卡1; begin 关卡2; completed 关卡2; begin 关卡3; completed 关卡3; ", 0), 0u)
        << missions;
}

TEST(AutoplayRun, TheBotDoesNotPlayOverARecording) {
    eng::test::TempDir dir;
    const Outcome r = sylvark("--headless --autoplay --replay " + (dir.path() / "x").string());
    EXPECT_EQ(r.code, 2) << r.out;
}

} // namespace
