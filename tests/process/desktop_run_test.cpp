// The game as a desktop program: Quit on the pause panel saves and ends the run with exit code
// 0, and every program answers --version.
#include "tests/process/GameProcess.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace proctest {
namespace {

TEST(DesktopRun, QuitOnThePausePanelSavesAndExitsZero) {
    eng::test::TempDir dir;
    // Each key is released one frame after its press, so the Downs at 210 and 220 are two separate
    // moves before the Return at 230.
    const auto replay = dir.path() / "quit.txt";
    // PLAY, Escape, down to Quit, Return; the recording would go on to frame 900.
    std::ofstream(replay) << "SYLVARK-REPLAY 1\nseed 3\nfps 60\nscreen 1280 720\n"
                             "5 key Return down\n6 key Return up\n"
                             "200 key Escape down\n201 key Escape up\n"
                             "210 key Down down\n211 key Down up\n220 key Down down\n221 key Down up\n"
                             "230 key Return down\n231 key Return up\nend 900\n";
    const auto data = dir.path() / "data";
    // The data folder lies inside the temporary one, so the log and store read below come from
    // this run alone. runGame returns after the process has ended, so both files are final by
    // then.
    GameRun run = runGame({"--headless", "--fast", "--data-dir", data.string(), "--replay", replay.string()}, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream log(data / "sylvark.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("quit from the pause panel"), std::string::npos) << text;
    const size_t stopped = text.find("sylvark stopped after ");
    ASSERT_NE(stopped, std::string::npos);
    // The searched phrase is 22 characters long, so stoi starts at the frame count and stops after
    // its digits. Quit comes at about frame 230; the limit of 300 leaves room for shutting down
    // and is far from 900.
    EXPECT_LT(std::stoi(text.substr(stopped + 22)), 300) << "the run ended at Quit, not at the recording's end";
    auto store = readStore(data / "prefs.sqlite");
    ASSERT_TRUE(store) << "the store is whole";
    EXPECT_FALSE(store->empty()) << "the first launch's progress was saved";
}

struct Program {
    const char* name;
    const char* path;
};
// GoogleTest finds this through the namespace of Program and shows the name in reports instead of
// the raw bytes.
void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

class Version : public ::testing::TestWithParam<Program> {};

TEST_P(Version, PrintsItsNameAndVersionAndExitsZero) {
    // stderr is merged in, so a stray warning also breaks the exact comparison below.
    const std::string cmd = std::string(GetParam().path) + " --version 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose waits for the program and returns a wait status, from which the exit code still has
    // to be extracted.
    const int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_EQ(out, std::string(GetParam().name) + " " + SYLVARK_VERSION + "\n");
}

INSTANTIATE_TEST_SUITE_P(Programs, Version,
                         ::testing::Values(Program{"sylvark", SYLVARK_GAME_PATH},
                                           Program{"sylvark-import", SYLVARK_IMPORT_PATH},
                                           Program{"sylvark-promo-server", SYLVARK_PROMO_SERVER_PATH}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names: "sylvark-promo-server" becomes "sylvark_promo_server".
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

} // namespace
} // namespace proctest
