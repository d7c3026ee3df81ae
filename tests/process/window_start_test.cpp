// The windowed start-up: the home scene is built beside the window while it opens, and the
// first frames show it. Runs the game as a process under an X server (xvfb-run).
#include "tests/process/GameProcess.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace proctest {
namespace {

namespace fs = std::filesystem;

std::string logOf(const fs::path& data) {
    std::ifstream log(data / "sylvark.log");
    return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
}

TEST(WindowStart, TheFirstFramesShowTheHomeSceneBuiltWhileTheWindowOpened) {
    eng::test::TempDir dir;
    const fs::path data = dir.path() / "data", shot = dir.path() / "home.png";
    GameRun run = runGame({"--window", "960x540", "--frames", "5", "--screenshot", shot.string(), "--data-dir",
                           data.string()},
                          dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // Every step of the start-up is in the line, each ending after the one before it.
    const std::string log = logOf(data);
    std::smatch line;
    ASSERT_TRUE(std::regex_search(log, line, std::regex("start-up: first frame [0-9.]+ s \\(([^)]*)\\)"))) << log;
    const std::string steps = line[1];
    std::set<std::string> named;
    double last = 0.0;
    const std::regex step("([a-z]+) ([0-9.]+)");
    for (std::sregex_iterator it(steps.begin(), steps.end(), step), end; it != end; ++it) {
        named.insert((*it)[1]);
        const double at = std::stod((*it)[2]);
        EXPECT_GE(at, last) << steps;
        last = at;
    }
    EXPECT_EQ(named, (std::set<std::string>{"store", "tables", "systems", "scene", "window"})) << steps;

    // The renderer made before the window draws into it: the picture is the window's, and a
    // scene, not a cleared screen.
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << run.output;
    std::set<unsigned> colours;
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; x += 3) {
            const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
            colours.insert(static_cast<unsigned>(p[0]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[2]);
        }
    stbi_image_free(px);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 540);
    EXPECT_GT(colours.size(), 100u);
}

// A content folder like the shipped one whose level table is cut short: the helper's failure
// reaches the player with its reason, and the run ends instead of showing a half-built game.
TEST(WindowStart, ABrokenTableEndsTheWindowedRunNamingIt) {
    eng::test::TempDir dir;
    const fs::path content = dir.path() / "content";
    const fs::path table = contentWithout(SYLVARK_CONTENT_PATH, content, "LevelDispose.json");
    std::ofstream(table) << "{\"dataArray\": [";

    GameRun run = runGame({"--frames", "30", "--data-dir", (dir.path() / "data").string()}, dir.path(), 60.0,
                          {"SYLVARK_CONTENT=" + content.string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("LevelDispose.json"), std::string::npos) << run.output;
    EXPECT_EQ(logOf(dir.path() / "data").find("start-up: first frame"), std::string::npos) << "no frame was shown";
}

} // namespace
} // namespace proctest
