// sylvark-import as a designer runs it.
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace sylvark_test;

namespace {

// Names are sorted because directory_iterator yields them in no fixed order. Comparing the whole
// list also catches a file that should not be there, which a look-up by name would miss.
std::vector<std::string> folderEntries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A copy of the committed spreadsheets whose level sheet is rewritten by EDIT (as text cells).
void levelSheetWith(const std::filesystem::path& excels, const std::function<void(std::vector<std::vector<XCell>>&)>& edit) {
    std::filesystem::create_directories(excels);
    // The enemy workbook stays as committed, so a failure in these tests comes from the level
    // sheet alone.
    std::filesystem::copy_file(committedExcels() / "EnemyDispose.xlsx", excels / "EnemyDispose.xlsx");
    std::vector<std::vector<XCell>> rows;
    // The header sits at index 0, so rows[n] holds level n and appears in the spreadsheet as row n
    // + 1.
    rows.push_back({T("Level"), T("WaveNumber_1"), T("S1"), T("S2"), T("S3"), T("WaveNumber_2"), T("S1"), T("S2"), T("S3"), T("EnemyNum")});
    for (int n = 1; n <= 30; ++n) rows.push_back({N(n), N(1), T("20,1"), T("0"), T("0"), N(2), T("15,2"), T("0"), T("0"), N(7)});
    // The edit runs on a complete 30-level sheet, so a test has to spoil just the one thing it is
    // about.
    edit(rows);
    writeXlsx(excels / "LevelDispose.xlsx", {{"LevelDispose", rows}});
}

TEST(ImportTool, WritesAssetsIdenticalToTheCommittedOnes) {
    TempDir out;
    const RunResult r = runImportTool({"--excels", committedExcels().string(), "--assets", (out / "assets").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The exact folder listing also proves that no temporary or extra file remains after a
    // successful import.
    EXPECT_EQ(folderEntries(out / "assets"), (std::vector<std::string>{"EnemyDispose.json", "LevelDispose.json"}));
    EXPECT_EQ(readFile(out / "assets/LevelDispose.json"), readFile(committedAssets() / "LevelDispose.json"));
    EXPECT_EQ(readFile(out / "assets/EnemyDispose.json"), readFile(committedAssets() / "EnemyDispose.json"));
}

TEST(ImportTool, CheckModeFindsStaleAssetsAndWritesNothing) {
    TempDir out;
    std::filesystem::copy(committedAssets(), out.path() / "assets");
    // The untouched copy must pass first; otherwise the exit code 1 below could come from
    // something other than the stale file.
    EXPECT_EQ(runImportTool({"--excels", committedExcels().string(), "--assets", (out / "assets").string(), "--check"}).exitCode, 0);

    writeFile(out / "assets/LevelDispose.json", "{}");
    const RunResult r = runImportTool({"--excels", committedExcels().string(), "--assets", (out / "assets").string(), "--check"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("LevelDispose.json does not match"), std::string::npos) << r.err;
    // The stale text has to survive: check mode reports the difference but does not repair it.
    EXPECT_EQ(readFile(out / "assets/LevelDispose.json"), "{}");
}

TEST(ImportTool, ANonIntegerCellFailsWithOneLineAndWritesNothing) {
    TempDir dir;
    // Index [4][2] is the fifth row and third column, which is the cell C5 that the message must
    // name.
    levelSheetWith(dir / "excels", [](auto& rows) { rows[4][2] = T("20,x"); });
    std::filesystem::create_directories(dir / "assets");
    // An older asset is put in place so that the test can tell a file left alone from one that was
    // rewritten.
    writeFile(dir / "assets/LevelDispose.json", "previous level asset");
    const RunResult r = runImportTool({"--excels", (dir / "excels").string(), "--assets", (dir / "assets").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("LevelDispose.xlsx: cell C5"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\"20,x\""), std::string::npos) << r.err;
    // EnemyDispose.json must be missing too, although its workbook is valid: one bad sheet stops
    // both files from being written.
    EXPECT_EQ(folderEntries(dir / "assets"), std::vector<std::string>{"LevelDispose.json"});
    EXPECT_EQ(readFile(dir / "assets/LevelDispose.json"), "previous level asset");
}

TEST(ImportTool, ABirthRowBeyondTheEnemyTableFailsNamingSheetRowAndField) {
    TempDir dir;
    // Index [9][7] is spreadsheet row 10, level 9, under the S2 heading of the second wave. This
    // matches the row, the record and the first two numbers of the field in the message.
    levelSheetWith(dir / "excels", [](auto& rows) { rows[9][7] = T("30,999"); });
    const RunResult r = runImportTool({"--excels", (dir / "excels").string(), "--assets", (dir / "assets").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("LevelDispose.xlsx: row 10 (record 9), field Birth_2_2_1"), std::string::npos) << r.err;
    // The test never creates the assets folder, so its absence shows that the tool validates
    // before it creates any output.
    EXPECT_FALSE(std::filesystem::exists(dir / "assets"));
}

TEST(ImportTool, TooFewLevelsFail) {
    TempDir dir;
    // The 29 rows that remain are unchanged, so only their count can be refused.
    levelSheetWith(dir / "excels", [](auto& rows) { rows.pop_back(); });
    const RunResult r = runImportTool({"--excels", (dir / "excels").string(), "--assets", (dir / "assets").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("29 level rows"), std::string::npos) << r.err;
}

TEST(ImportTool, UsageErrorsExitWithTwoAndMissingFoldersWithOne) {
    // Exit code 2 stands for a command line that cannot be understood: an unknown flag, a stray
    // argument or a flag without its value. Code 1 means that the arguments were fine but the work
    // failed.
    EXPECT_EQ(runImportTool({"--no-such-flag"}).exitCode, 2);
    EXPECT_EQ(runImportTool({"stray-argument"}).exitCode, 2);
    EXPECT_EQ(runImportTool({"--excels"}).exitCode, 2);
    EXPECT_EQ(runImportTool({"--help"}).exitCode, 0);
    TempDir dir;
    const RunResult r = runImportTool({"--excels", (dir / "nowhere").string(), "--assets", (dir / "assets").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("nowhere"), std::string::npos);
}

TEST(ImportTool, ContentFlagSetsBothDefaultFolders) {
    TempDir content;
    std::filesystem::create_directories(content / "Games/Sylvark");
    // The parent folder is created above because filesystem::copy makes only the last folder of
    // the target path.
    std::filesystem::copy(committedExcels(), content / "Games/Sylvark/Excels");
    const RunResult r = runImportTool({"--content", content.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The two defaults lie in different branches of the content folder: spreadsheets are read from
    // Games/Sylvark/Excels and assets are written to Sylvark/DataAssets.
    EXPECT_EQ(readFile(content / "Sylvark/DataAssets/LevelDispose.json"), readFile(committedAssets() / "LevelDispose.json"));
}

} // namespace
