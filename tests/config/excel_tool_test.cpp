// Level and enemy-mix sheets -> records.
#include "TestSupport.h"

#include "game/config/ExcelTool.h"
#include "game/config/SpawnGroups.h"

#include <gtest/gtest.h>

using namespace sylvark_test;
using namespace Sylvark;

namespace {

// Ten columns, A to J. The seats of wave 1 are in C to E and those of wave 2 in G to I, each block
// after its wave number. The column numbers used by the tests below depend on this order.
std::vector<XCell> levelHeader() {
    return {T("Level"), T("WaveNumber_1"), T("W1S1"), T("W1S2"), T("W1S3"), T("WaveNumber_2"), T("W2S1"), T("W2S2"), T("W2S3"), T("EnemyNum")};
}

// A valid row with groups at wave 1, seat 1 alone. The other seats hold "0", the way to write a
// seat without groups; a blank cell there is an error.
std::vector<XCell> levelRow(int level, const std::string& w1s1, int enemyNum = 0) {
    return {N(level), N(1), T(w1s1), T("0"), T("0"), N(2), T("0"), T("0"), T("0"), N(enemyNum)};
}

// The text of one seat cell and the two time and birth pairs it must give.
struct GroupCase {
    const char* cell;
    float time1;
    int32_t birth1;
    float time2;
    int32_t birth2;
};

TEST(ExcelTool, GroupCellsFillTheSeatsFields) {
    const std::vector<GroupCase> cases = {
        {"5;2,12;3", 5, 2, 12, 3},      // either separator, in any mix
        {"0", 0, 0, 0, 0},              // a seat without groups
        {"1,2,3,4,5,6", 1, 2, 3, 4},    // pieces after the fourth are ignored
        {"7,1", 7, 1, 0, 0},            // fields without a piece stay 0
        {" 8 , 2 ; 30 , 4 ", 8, 2, 30, 4},
        {"9", 9, 0, 0, 0},
    };
    TempDir dir;
    XSheet sheet{"Levels", {levelHeader()}};
    // Case i becomes level i + 1, and records come back in sheet order, so items[i] can be
    // compared with cases[i].
    for (std::size_t i = 0; i < cases.size(); ++i) sheet.rows.push_back(levelRow(static_cast<int>(i + 1), cases[i].cell));
    writeXlsx(dir / "levels.xlsx", {sheet});
    ExcelError error;
    const std::vector<Item> items = ExcelTool::CreateLevelArrayWithExcel((dir / "levels.xlsx").string(), &error);
    ASSERT_FALSE(error.failed) << error.ToString();
    ASSERT_EQ(items.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].cell);
        EXPECT_EQ(items[i].Time_1_1, cases[i].time1);
        EXPECT_EQ(items[i].Birth_1_1, cases[i].birth1);
        EXPECT_EQ(items[i].Time_1_2, cases[i].time2);
        EXPECT_EQ(items[i].Birth_1_2, cases[i].birth2);
    }
}

// Every field of every row gets a value of its own, so a cell read into the wrong field,
// seat, wave or row shows.
TEST(ExcelTool, ThirtyRowsMapEveryCellToItsField) {
    // The digits spell out the place. Level 3, wave 2, seat 1 and group 1 give 3211 as the time,
    // and the birth is 4 higher at 3215. That offset keeps a birth from equalling the time of the
    // seat's other group.
    auto timeOf = [](int level, const SpawnGroup& g) { return level * 1000 + g.wave * 100 + g.seat * 10 + g.group; };
    auto birthOf = [](int level, const SpawnGroup& g) { return level * 1000 + g.wave * 100 + g.seat * 10 + g.group + 4; };
    TempDir dir;
    XSheet sheet{"Levels", {levelHeader()}};
    for (int level = 1; level <= 30; ++level) {
        // Ten empty cells. The seat cells must start empty because the loop below uses that to
        // recognise a seat's first group.
        std::vector<XCell> row(10);
        row[0] = N(level);
        // The wave numbers are far from the usual 1 and 2 and differ by row, so the test shows
        // them being copied from the sheet and not filled in by the reader.
        row[1] = N(level + 500);
        row[5] = N(level + 600);
        row[9] = N(level + 700);
        for (const SpawnGroup& g : SpawnGroups()) {
            // Seats count from 1: wave 1, seat 1 is index 2 (column C), and wave 2, seat 1 is
            // index 6 (column G).
            const std::size_t column = static_cast<std::size_t>(g.wave == 1 ? 1 + g.seat : 5 + g.seat);
            // Index 1 of the variant is the text alternative, so the cell already holds a group
            // and the next one is added after a semicolon. This relies on SpawnGroups() listing a
            // seat's first group before its second.
            std::string cell = row[column].index() == 1 ? std::get<std::string>(row[column]) + ";" : "";
            cell += std::to_string(timeOf(level, g)) + "," + std::to_string(birthOf(level, g));
            row[column] = T(cell);
        }
        sheet.rows.push_back(row);
    }
    writeXlsx(dir / "levels.xlsx", {sheet});
    ExcelError error;
    const std::vector<Item> items = ExcelTool::CreateLevelArrayWithExcel((dir / "levels.xlsx").string(), &error);
    ASSERT_FALSE(error.failed) << error.ToString();
    ASSERT_EQ(items.size(), 30u);
    for (int level = 1; level <= 30; ++level) {
        const Item& item = items[static_cast<std::size_t>(level - 1)];
        SCOPED_TRACE(level);
        EXPECT_EQ(item.Level, level);
        EXPECT_EQ(item.WaveNumber_1, level + 500);
        EXPECT_EQ(item.WaveNumber_2, level + 600);
        EXPECT_EQ(item.EnemyNum, level + 700);
        for (const SpawnGroup& g : SpawnGroups()) {
            // Exact comparison works here because a float holds whole numbers of this size without
            // rounding.
            EXPECT_EQ(item.*g.time, static_cast<float>(timeOf(level, g))) << g.timeName;
            EXPECT_EQ(item.*g.birth, birthOf(level, g)) << g.birthName;
        }
    }
}

TEST(ExcelTool, HeaderOnlySheetGivesNoRecordsAndEmptySheetFails) {
    TempDir dir;
    writeXlsx(dir / "header.xlsx", {{"Levels", {levelHeader()}}});
    writeXlsx(dir / "empty.xlsx", {{"Levels", {}}});
    ExcelError error;
    EXPECT_TRUE(ExcelTool::CreateLevelArrayWithExcel((dir / "header.xlsx").string(), &error).empty());
    EXPECT_FALSE(error.failed) << error.ToString();
    // The same file, with its ten level headings, is read as an enemy sheet. With no data rows it
    // gives no records and no error, so the headings are not checked against the twelve counts.
    EXPECT_TRUE(ExcelTool::CreateEnemyArrayWithExcel((dir / "header.xlsx").string(), &error).empty());
    EXPECT_FALSE(error.failed) << error.ToString();

    EXPECT_TRUE(ExcelTool::CreateLevelArrayWithExcel((dir / "empty.xlsx").string(), &error).empty());
    EXPECT_TRUE(error.failed);
    EXPECT_NE(error.ToString().find("no rows"), std::string::npos) << error.ToString();
}

// A faulty value for one cell of an otherwise valid sheet. The column counts from 0, so 0 is A and
// 9 is J.
struct BadCell {
    const char* name;
    std::size_t column;
    XCell value;
    const char* cell; // reference in the message
    const char* text; // text quoted in the message
};

class ExcelToolBadCell : public ::testing::TestWithParam<BadCell> {};

TEST_P(ExcelToolBadCell, FailsTheWholeSheetNamingFileCellAndText) {
    const BadCell& c = GetParam();
    TempDir dir;
    // The fault goes into the last of three data rows. Two good records come before it, and they
    // must be dropped with the rest.
    XSheet sheet{"Levels", {levelHeader(), levelRow(1, "20,1", 3), levelRow(2, "20,1", 3), levelRow(3, "20,1", 3)}};
    sheet.rows[3][c.column] = c.value; // spreadsheet row 4
    const auto file = (dir / "LevelDispose.xlsx").string();
    writeXlsx(file, {sheet});
    ExcelError error;
    const std::vector<Item> items = ExcelTool::CreateLevelArrayWithExcel(file, &error);
    EXPECT_TRUE(items.empty()) << "nothing from a failed sheet";
    ASSERT_TRUE(error.failed);
    const std::string line = error.ToString();
    EXPECT_NE(line.find(file), std::string::npos) << line;
    EXPECT_NE(line.find(std::string("cell ") + c.cell), std::string::npos) << line;
    EXPECT_NE(line.find(std::string("\"") + c.text + "\""), std::string::npos) << line;
}

// TooLarge is 2 to the power of 32, which would wrap to 0 in 32 bits and look like a valid count.
// Pieces of a seat cell must be whole numbers although times are stored as floats, so "12.5,1" is
// refused. For a blank cell the message quotes an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExcelToolBadCell,
    ::testing::Values(BadCell{"TextLevel", 0, T("three"), "A4", "three"},
                      BadCell{"FractionalNumber", 9, N(2.5), "J4", "2.5"},
                      BadCell{"EmptyWaveLabel", 1, E, "B4", ""},
                      BadCell{"BadPiece", 2, T("20,x"), "C4", "20,x"},
                      BadCell{"EmptyPiece", 6, T("15,,2"), "G4", "15,,2"},
                      BadCell{"EmptyGroupCell", 8, E, "I4", ""},
                      BadCell{"TooLarge", 9, T("4294967296"), "J4", "4294967296"},
                      BadCell{"DecimalPiece", 3, T("12.5,1"), "D4", "12.5,1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExcelTool, EnemySheetColumnsMapToTheCountsInOrder) {
    TempDir dir;
    std::vector<XCell> header, row;
    for (int c = 0; c < 13; ++c) {
        // The headings are all the same, so the columns have to be matched by position.
        header.push_back(T("h"));
        row.push_back(N(c == 0 ? 4 : 10 + c));
    }
    writeXlsx(dir / "enemies.xlsx", {{"Enemies", {header, row}}});
    ExcelError error;
    const auto mixes = ExcelTool::CreateEnemyArrayWithExcel((dir / "enemies.xlsx").string(), &error);
    ASSERT_FALSE(error.failed) << error.ToString();
    ASSERT_EQ(mixes.size(), 1u);
    // Column 0 holds 4 and column c holds 10 + c, which gives 11 to 22 in the declared order of
    // the fields. Two swapped columns would break the equality.
    const Enemy expected{4, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    EXPECT_EQ(mixes[0], expected);
}

TEST(ExcelTool, ReadsSheetsOfTheInlineStringProducer) {
    ExcelError error;
    const auto items = ExcelTool::CreateLevelArrayWithExcel(fixture("openpyxl_levels.xlsx").string(), &error);
    ASSERT_FALSE(error.failed) << error.ToString();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Time_1_1, 20);
    EXPECT_EQ(items[0].Birth_2_1_1, 2);
    EXPECT_EQ(items[0].EnemyNum, 7);
    // "5;2,12;3" at wave 1 seat 1, and six pieces at wave 2 seat 3.
    EXPECT_EQ(items[1].Time_1_1, 5);
    EXPECT_EQ(items[1].Birth_1_1, 2);
    EXPECT_EQ(items[1].Time_1_2, 12);
    EXPECT_EQ(items[1].Birth_1_2, 3);
    // Time_2_1 is wave 1, seat 2, group 1, whereas Time_2_1_2 below is wave 2, seat 1, group 2.
    EXPECT_EQ(items[1].Time_2_1, 25);
    EXPECT_EQ(items[1].Time_2_1_2, 40);
    EXPECT_EQ(items[1].Birth_2_1_2, 1);
    EXPECT_EQ(items[1].Time_2_3_1, 30);
    EXPECT_EQ(items[1].Birth_2_3_1, 1);
    // The third and fourth pieces of the cell. The two after them have no field to go to.
    EXPECT_EQ(items[1].Time_2_3_2, 99);
    EXPECT_EQ(items[1].Birth_2_3_2, 99);
    // Group cells typed as the number 0.
    EXPECT_EQ(items[2].Time_1_1, 0);
    EXPECT_EQ(items[2].Time_2_1, 7);
    // A time of 7 without a birth row is accepted when the sheet is read. DataAssets::Validate is
    // what refuses a group in use whose birth is 0.
    EXPECT_EQ(items[2].Birth_2_1, 0);

    const auto mixes = ExcelTool::CreateEnemyArrayWithExcel(fixture("openpyxl_enemies.xlsx").string(), &error);
    ASSERT_FALSE(error.failed) << error.ToString();
    ASSERT_EQ(mixes.size(), 2u);
    EXPECT_EQ(mixes[1], (Enemy{2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(ExcelTool, ReadExcelReportsCountsAndFailures) {
    // Both start at -1, a value no count can have, so a count left unwritten would be noticed.
    int columns = -1, rows = -1;
    const auto table = ExcelTool::ReadExcel(fixture("openpyxl_levels.xlsx").string(), columns, rows);
    EXPECT_EQ(columns, 10);
    // The row count includes the header: three levels and one heading row.
    EXPECT_EQ(rows, 4);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0][0], "Level");

    ExcelError error;
    // The counts still hold 10 and 4 from the read above, so the zeros expected below show that a
    // failed read resets them.
    EXPECT_TRUE(ExcelTool::ReadExcel("/nonexistent/LevelDispose.xlsx", columns, rows, &error).empty());
    EXPECT_TRUE(error.failed);
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(rows, 0);
    EXPECT_NE(error.ToString().find("/nonexistent/LevelDispose.xlsx"), std::string::npos);
}

} // namespace
