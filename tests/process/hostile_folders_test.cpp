// The game started where its folders are not what it expects.
#include "tests/process/GameProcess.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace proctest {
namespace {

// Counts occurrences of part rather than lines: two matches on one line add two. The search
// resumes one character after the last hit, so overlapping matches count as well ("aa" in "aaa"
// gives 2).
size_t lineCount(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(HostileFolders, UncreatableDataFolderPlaysInMemoryWithOneClearLine) {
    eng::test::TempDir dir;
    // The parent of the data folder is a regular file, so creating the folder fails whatever the
    // user's permissions. The temporary stream closes at the end of this statement, before the
    // game starts.
    std::ofstream(dir.path() / "a-file") << "x";
    const fs::path data = dir.path() / "a-file" / "data";
    GameRun run = runGame({"--headless", "--fast", "--frames", "120", "--data-dir", data.string(), "--set-pref",
                           "Sylvark_Tree=7", "--print-prefs"},
                          dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Exactly one prefixed message may appear, so a second complaint from a later failed save
    // would fail here.
    EXPECT_EQ(lineCount(run.output, "sylvark: "), 1u) << run.output;
    EXPECT_NE(run.output.find("sylvark: cannot create the data directory " + data.string()), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("playing in memory, nothing will be saved"), std::string::npos);
    EXPECT_NE(run.output.find("Sylvark_Tree=7"), std::string::npos) << "the store works in memory";

    // This run has no preference options, so plain play is checked on its own.
    GameRun played = runGame({"--headless", "--fast", "--frames", "120", "--data-dir", data.string()}, dir.path());
    EXPECT_EQ(played.exitCode, 0) << played.output;
}

// A content folder like the shipped one, with one data asset replaced by a FIFO nobody writes.
TEST(HostileFolders, FifoWhereADataAssetShouldBeFailsFastNamingIt) {
    eng::test::TempDir dir;
    const fs::path content = dir.path() / "content";
    const fs::path asset = contentWithout(SYLVARK_CONTENT_PATH, content, "LevelDispose.json");
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that opened
    // it unchecked would hang. mkfifo also fails if the path already exists, which is why the
    // asset is left out first.
    ASSERT_EQ(mkfifo(asset.c_str(), 0644), 0);

    GameRun run = runGame({"--headless", "--fast", "--frames", "60", "--data-dir", (dir.path() / "data").string()},
                          dir.path(), 20.0, {"SYLVARK_CONTENT=" + content.string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("LevelDispose.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("not a regular file"), std::string::npos) << run.output;
}

} // namespace
} // namespace proctest
