// The two data assets: their file form, the checks made when they load, and the committed
// tables the game ships.
#include "TestSupport.h"

#include "engine/core/Paths.h"
#include "engine/data/Json.h"
#include "game/config/DataAssets.h"
#include "game/config/ExcelTool.h"
#include "game/config/MonsterTemplates.h"
#include "game/config/SpawnGroups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

using namespace sylvark_test;
using namespace Sylvark;

namespace {

// 30 levels; level n spawns mix (n % 3) + 1 at wave 1 seat 1 and mix 1 at wave 2 seat 1.
void smallTables(ItemManager& levels, EnemyManager& enemies) {
    // Values follow the field order Leve, Melee_1, LongRange_1, SelfExplosion_1, BackStroke_1,
    // with the rest left at zero. Mix 1 is therefore 3 monsters, mix 2 is 1 + 1 = 2, and mix 3 is
    // 2 + 1 = 3. The cross-check, cap and load tests rely on there being exactly three mixes.
    enemies.dataArray = {Enemy{1, 3}, Enemy{2, 1, 1}, Enemy{3, 2, 0, 0, 1}};
    levels.dataArray.clear();
    for (int n = 1; n <= 30; ++n) {
        Item item;
        item.Level = n;
        item.WaveNumber_1 = 1;
        item.WaveNumber_2 = 2;
        item.Time_1_1 = 20;
        item.Birth_1_1 = n % 3 + 1;
        item.Time_2_1_1 = 15;
        item.Birth_2_1_1 = 1;
        // Computed rather than typed in, so an unedited fixture passes the cross-check with no
        // EnemyNum warning. Level 1 uses mix 2 then mix 1, giving 2 + 3 = 5; level 5 uses mix 3
        // then mix 1, giving 6.
        item.EnemyNum = static_cast<int32_t>(DataAssets::LevelMonsterTotal(item, enemies));
        levels.dataArray.push_back(item);
    }
}

// Writing and reading back must give equal records, and the written text must keep a fixed key
// order and line layout. The duplicate-field test below counts lines in that same layout, so a
// change of format affects both.
TEST(DataAssetFiles, RoundTripWithFieldsInDeclarationOrder) {
    ItemManager levels;
    EnemyManager enemies;
    smallTables(levels, enemies);
    // Level 5 also gets the last two fields of the record, so the round trip covers a seat that
    // smallTables leaves at zero.
    levels.dataArray[4].Time_2_3_2 = 55;
    levels.dataArray[4].Birth_2_3_2 = 3;

    ItemManager levelsBack;
    EnemyManager enemiesBack;
    DataError error;
    ASSERT_TRUE(ItemManager::FromJson(levels.ToJson(), "LevelDispose.json", levelsBack, error)) << error.ToString();
    ASSERT_TRUE(EnemyManager::FromJson(enemies.ToJson(), "EnemyDispose.json", enemiesBack, error)) << error.ToString();
    EXPECT_EQ(levelsBack.dataArray, levels.dataArray);
    EXPECT_EQ(enemiesBack.dataArray, enemies.dataArray);

    // Spelled out by hand so that a renamed, moved or added field shows up here. Level comes
    // before EnemyNum and Leve is spelled as in the file; neither list is alphabetical.
    const std::vector<std::string> levelOrder = {
        "Level", "EnemyNum", "WaveNumber_1", "Time_1_1", "Birth_1_1", "Time_1_2", "Birth_1_2", "Time_2_1", "Birth_2_1",
        "Time_2_2", "Birth_2_2", "Time_3_1", "Birth_3_1", "Time_3_2", "Birth_3_2", "WaveNumber_2", "Time_2_1_1",
        "Birth_2_1_1", "Time_2_1_2", "Birth_2_1_2", "Time_2_2_1", "Birth_2_2_1", "Time_2_2_2", "Birth_2_2_2",
        "Time_2_3_1", "Birth_2_3_1", "Time_2_3_2", "Birth_2_3_2"};
    const std::vector<std::string> enemyOrder = {"Leve", "Melee_1", "LongRange_1", "SelfExplosion_1", "BackStroke_1",
                                                 "Melee_2", "LongRange_2", "SelfExplosion_2", "BackStroke_2",
                                                 "Melee_3", "LongRange_3", "SelfExplosion_3", "BackStroke_3"};
    // Collects the keys of record 1 in iteration order. This tells something about the file only
    // because eng::Json keeps keys in the order of the text; a reader that sorted them would put
    // Birth_1_1 first whatever was written.
    auto keysOfFirstRecord = [](const std::string& text) {
        std::vector<std::string> keys;
        const eng::JsonParseResult doc = eng::parseJson(text);
        for (auto it = doc.value["dataArray"][0].begin(); it != doc.value["dataArray"][0].end(); ++it) keys.push_back(it.key());
        return keys;
    };
    EXPECT_EQ(keysOfFirstRecord(levels.ToJson()), levelOrder);
    EXPECT_EQ(keysOfFirstRecord(enemies.ToJson()), enemyOrder);
    // One record per line keeps a changed level a one-line diff.
    const std::string text = levels.ToJson();
    // One newline for each of the 30 records, three for the header lines before them and two after
    // them.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30 + 5);
}

// One way to spoil a valid asset. The edit is applied to the parsed document, levelAsset picks
// which of the two tables it belongs to, row counts from 1 with 0 for a fault outside the records,
// and message is only a fragment that the error text must contain.
struct BadAsset {
    const char* name;
    bool levelAsset;
    std::function<void(eng::Json&)> edit;
    int row;
    const char* field;
    const char* message;
};

class DataAssetBadFile : public ::testing::TestWithParam<BadAsset> {};

// Starts from a valid table and applies a single edit, so the reported row and field can only come
// from that edit.
TEST_P(DataAssetBadFile, IsRefusedNamingRowAndField) {
    const BadAsset& c = GetParam();
    ItemManager levels;
    EnemyManager enemies;
    smallTables(levels, enemies);
    eng::Json doc = eng::parseJson(c.levelAsset ? levels.ToJson() : enemies.ToJson()).value;
    c.edit(doc);
    DataError error;
    // The outputs begin as filled copies, not empty, so a reader that cleared or partly filled its
    // target before refusing would be caught by the comparisons at the end.
    ItemManager levelsOut = levels;
    EnemyManager enemiesOut = enemies;
    const bool ok = c.levelAsset ? ItemManager::FromJson(doc.dump(), "Sylvark/DataAssets/LevelDispose.json", levelsOut, error)
                                 : EnemyManager::FromJson(doc.dump(), "Sylvark/DataAssets/EnemyDispose.json", enemiesOut, error);
    ASSERT_FALSE(ok);
    EXPECT_EQ(error.row, c.row);
    EXPECT_EQ(error.field, c.field);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.ToString();
    // The path handed in has folders in front; the full error text has to name the file as well as
    // the row and field.
    EXPECT_NE(error.ToString().find(c.levelAsset ? "LevelDispose.json" : "EnemyDispose.json"), std::string::npos);
    EXPECT_EQ(levelsOut.dataArray, levels.dataArray) << "a refused file changes nothing";
    EXPECT_EQ(enemiesOut.dataArray, enemies.dataArray);
}

// An edit of dataArray[2] must be reported as row 3. The two 2147483647 cases fit in 32 bits, so
// they reach the count caps (100000 for EnemyNum, 10000 for one kind), whereas 3000000000 already
// fails on width. 3601 is the first whole second past the permitted 3600.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataAssetBadFile,
    ::testing::Values(
        BadAsset{"MissingField", true, [](eng::Json& d) { d["dataArray"][2].erase("Birth_2_1"); }, 3, "Birth_2_1", "missing"},
        BadAsset{"MisspeltField", true, [](eng::Json& d) { d["dataArray"][6]["Birth_2_l"] = 1; }, 7, "Birth_2_l", "unknown"},
        BadAsset{"TextForInteger", true, [](eng::Json& d) { d["dataArray"][0]["EnemyNum"] = "7"; }, 1, "EnemyNum", "integer"},
        BadAsset{"FractionalTime", true, [](eng::Json& d) { d["dataArray"][3]["Time_1_2"] = 2.5; }, 4, "Time_1_2", "whole number"},
        BadAsset{"NegativeTime", true, [](eng::Json& d) { d["dataArray"][9]["Time_2_2_1"] = -5; }, 10, "Time_2_2_1", "whole number"},
        BadAsset{"FloatForBirth", true, [](eng::Json& d) { d["dataArray"][1]["Birth_1_1"] = 1.5; }, 2, "Birth_1_1", "integer"},
        BadAsset{"OutOfRange", true, [](eng::Json& d) { d["dataArray"][0]["Level"] = 3000000000LL; }, 1, "Level", "32-bit"},
        BadAsset{"HugeEnemyNum", true, [](eng::Json& d) { d["dataArray"][0]["EnemyNum"] = 2147483647; }, 1, "EnemyNum", "more than 100000"},
        BadAsset{"HugeCountOfAKind", false, [](eng::Json& d) { d["dataArray"][2]["Melee_2"] = 2147483647; }, 3, "Melee_2", "more than 10000"},
        BadAsset{"NegativeEnemyNum", true, [](eng::Json& d) { d["dataArray"][4]["EnemyNum"] = -1; }, 5, "EnemyNum", "negative"},
        BadAsset{"WrongType", true, [](eng::Json& d) { d["type"] = "EnemyManager"; }, 0, "type", "ItemManager"},
        BadAsset{"NoArray", true, [](eng::Json& d) { d["dataArray"] = eng::Json::object(); }, 0, "dataArray", "not an array"},
        BadAsset{"RowNotObject", true, [](eng::Json& d) { d["dataArray"][5] = 5; }, 6, "", "not a JSON object"},
        BadAsset{"NegativeCount", false, [](eng::Json& d) { d["dataArray"][1]["BackStroke_3"] = -2; }, 2, "BackStroke_3", "negative"},
        BadAsset{"EnemyMissingField", false, [](eng::Json& d) { d["dataArray"][0].erase("Leve"); }, 1, "Leve", "missing"},
        BadAsset{"EverySpawnTimeZero", true,
                 [](eng::Json& d) {
                     // Clears the keys that begin with Time_, leaving the births alone, so no
                     // group of level 8 ever spawns. The error then names Time_1_1, the first time
                     // field of the record.
                     for (auto& [key, value] : d["dataArray"][7].items())
                         if (key.rfind("Time_", 0) == 0) value = 0.0;
                 },
                 8, "Time_1_1", "never be won"},
        BadAsset{"SecondWaveNeverComes", true, [](eng::Json& d) { d["dataArray"][2]["Time_2_1_1"] = 0.0; }, 3, "Time_2_1_1", "never be won"},
        BadAsset{"TimerNoCountdownEnds", true, [](eng::Json& d) { d["dataArray"][11]["Time_1_1"] = 16777216.0; }, 12, "Time_1_1", "from 0 to 3600"},
        BadAsset{"TimerOverAnHour", true, [](eng::Json& d) { d["dataArray"][0]["Time_2_3_2"] = 3601.0; }, 1, "Time_2_3_2", "from 0 to 3600"}),
    [](const auto& info) { return std::string(info.param.name); });

// A field named twice in one row: the JSON reader would keep one value silently.
TEST(DataAssetFiles, FieldNamedTwiceIsRefusedNamingRowAndField) {
    // The repeated key has to be spliced into the text, because assigning it in a parsed document
    // would just overwrite the first value.
    ItemManager levels;
    EnemyManager enemies;
    smallTables(levels, enemies);
    struct Twice {
        bool levelAsset;
        int row;
        const char* field;
    };
    for (const Twice& c : {Twice{true, 4, "EnemyNum"}, Twice{false, 2, "Melee_1"}, Twice{true, 1, "Time_1_1"}}) {
        std::string text = c.levelAsset ? levels.ToJson() : enemies.ToJson();
        // One record per line: the row's line is the row number plus the three header lines.
        size_t at = 0;
        // Each pass moves to the start of the next line. For row 4 that is 6 passes, which lands
        // on the 7th line: three header lines, then the fourth record.
        for (int line = 0; line < c.row + 2; ++line) at = text.find('\n', at) + 1;
        // The opening quote and the colon make this match a whole key only, so Time_1_1 is not
        // found inside another name. It also assumes the writer puts no space before the colon.
        const std::string key = std::string("\"") + c.field + "\":";
        at = text.find(key, at);
        ASSERT_NE(at, std::string::npos);
        // Puts a second entry in front of the real one, such as "EnemyNum":300, before the
        // original. 300 is within the limits of all three fields used, so the repetition is the
        // only ground for refusal.
        text.insert(at, key + "300,");
        DataError error;
        ItemManager levelsOut;
        EnemyManager enemiesOut;
        const bool ok = c.levelAsset ? ItemManager::FromJson(text, "LevelDispose.json", levelsOut, error)
                                     : EnemyManager::FromJson(text, "EnemyDispose.json", enemiesOut, error);
        EXPECT_FALSE(ok) << c.field;
        EXPECT_EQ(error.row, c.row) << error.ToString();
        EXPECT_EQ(error.field, c.field) << error.ToString();
        EXPECT_NE(error.message.find("twice"), std::string::npos) << error.ToString();
    }
}

// The text stops right after the opening bracket of dataArray. There is no row or field to name,
// so the error has to lead with the file name and say that the text is not JSON.
TEST(DataAssetFiles, TextThatIsNotJsonIsRefused) {
    ItemManager out;
    DataError error;
    EXPECT_FALSE(ItemManager::FromJson("{\"type\": \"ItemManager\", \"dataArray\": [", "LevelDispose.json", out, error));
    EXPECT_NE(error.ToString().find("LevelDispose.json: not valid JSON"), std::string::npos) << error.ToString();
}

TEST(DataAssetFiles, AssetNestedDeeperThanTheLimitIsRefusedWithoutBuildingIt) {
    // The 47000 opening brackets are matched by as many closing ones, so the text is well-formed
    // and its depth is what must be reported. The expected message spells out 64, so raising
    // eng::kMaxJsonDepth means changing it here too.
    const std::string deep = R"({"type": "ItemManager", "dataArray": )" + std::string(47000, '[') +
                             std::string(47000, ']') + "}";
    ItemManager out;
    DataError error;
    EXPECT_FALSE(ItemManager::FromJson(deep, "LevelDispose.json", out, error));
    EXPECT_NE(error.ToString().find("nested deeper than 64 levels"), std::string::npos) << error.ToString();
}

struct DepthCase {
    const char* name;
    std::string text;
    bool ok;
};

class JsonDepth : public ::testing::TestWithParam<DepthCase> {};

// Works on eng::parseJson directly, without an asset around it, to pin exactly where the limit
// falls and what adds to the depth.
TEST_P(JsonDepth, OnlyRealNestingCountsTowardsTheLimit) {
    eng::JsonParseResult r = eng::parseJson(GetParam().text);
    EXPECT_EQ(r.ok, GetParam().ok) << r.error;
    // A refusal must be about depth. Without this check, a mistyped case text would be refused as
    // bad syntax and still pass as an expected failure.
    if (!r.ok) {
        EXPECT_NE(r.error.find("nested deeper than"), std::string::npos) << r.error;
    }
}

// Wraps inner in depth arrays: nested(3) gives [[[]]]. The outermost bracket counts as level 1.
std::string nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

// ObjectsCountToo is 40 arrays, 2 objects and 23 arrays, 65 levels in all; counting arrays alone
// would give 63 and let it through. SideBySideListsDoNotAddUp opens 121 brackets but is never
// deeper than 1 + 60 = 61. The two text cases hold 500 brackets inside a string, one of them after
// an escaped quote that must not end the string.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonDepth,
    ::testing::Values(DepthCase{"AtTheLimit", nested(eng::kMaxJsonDepth), true},
                      DepthCase{"OneBeyond", nested(eng::kMaxJsonDepth + 1), false},
                      DepthCase{"ObjectsCountToo", std::string(40, '[') + R"({"a":{"b":)" + nested(23) + "}}" +
                                                       std::string(40, ']'), false},
                      DepthCase{"BracketsInTextDoNotCount", "[\"" + std::string(500, '[') + "\"]", true},
                      DepthCase{"EscapedQuoteKeepsTheTextOpen", "[\"\\\"" + std::string(500, '{') + "\"]", true},
                      DepthCase{"SideBySideListsDoNotAddUp", "[" + nested(60) + "," + nested(60) + "]", true}),
    [](const auto& info) { return std::string(info.param.name); });

// One edit to the level table, checked against the unedited enemy table. The row and field are
// compared only when ok is false, so the passing cases carry 0 and an empty name as fillers.
struct CrossCase {
    const char* name;
    std::function<void(ItemManager&)> edit;
    bool ok;
    int row;
    const char* field;
};

class DataAssetCrossCheck : public ::testing::TestWithParam<CrossCase> {};

// Covers DataAssets::Validate, which needs both tables at once: a birth is a 1-based row of the
// enemy table, so the level file alone cannot show whether it exists.
TEST_P(DataAssetCrossCheck, BirthRowsAndLevelCount) {
    const CrossCase& c = GetParam();
    ItemManager levels;
    EnemyManager enemies;
    smallTables(levels, enemies);
    c.edit(levels);
    DataError error;
    EXPECT_EQ(DataAssets::Validate(levels, enemies, "LevelDispose.json", error), c.ok) << error.ToString();
    if (!c.ok) {
        EXPECT_EQ(error.row, c.row);
        EXPECT_EQ(error.field, c.field);
        EXPECT_EQ(error.file, "LevelDispose.json");
    }
}

// A birth is judged only when its group has a time. Setting Time_3_2 = 12 switches on a seat whose
// birth is still 0 and fails on Birth_3_2, while Birth_2_2 = 99 passes because Time_2_2 is 0. Too
// few levels is a fault of the whole array, hence row 0. The 31st record in the last case is a
// copy that still says Level 30, and it is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataAssetCrossCheck,
    ::testing::Values(
        CrossCase{"Valid", [](ItemManager&) {}, true, 0, ""},
        CrossCase{"BirthBeyondTable", [](ItemManager& l) { l.dataArray[11].Birth_2_1_1 = 4; }, false, 12, "Birth_2_1_1"},
        CrossCase{"BirthZeroWithTime", [](ItemManager& l) { l.dataArray[0].Time_3_2 = 12; }, false, 1, "Birth_3_2"},
        CrossCase{"NegativeBirth", [](ItemManager& l) { l.dataArray[29].Birth_1_1 = -1; }, false, 30, "Birth_1_1"},
        CrossCase{"UnusedBirthIsIgnored", [](ItemManager& l) { l.dataArray[3].Birth_2_2 = 99; }, true, 0, ""},
        CrossCase{"TwentyNineLevels", [](ItemManager& l) { l.dataArray.pop_back(); }, false, 0, "dataArray"},
        CrossCase{"MoreThanThirtyLevels", [](ItemManager& l) { l.dataArray.push_back(l.dataArray.back()); }, true, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Each single count sits exactly at its own cap, so only the sum over the level can break a rule.
TEST(DataAssetFiles, LevelSpawningMoreThanTheCapFailsThoughEachCountFits) {
    ItemManager levels;
    EnemyManager enemies;
    smallTables(levels, enemies);
    Enemy crowd{4};
    // Fills the count of each kind and tier through its member pointer: 4 kinds in 3 tiers at
    // 10000 each make 120000. With the 3 monsters of mix 1 in wave 2, level 5 reaches the 120003
    // expected in the message.
    for (const EnemyCount& c : EnemyCounts()) crowd.*c.count = kMaxMonstersOfAKind;
    enemies.dataArray.push_back(crowd);
    levels.dataArray[4].Birth_1_1 = 4;
    DataError error;
    // The enemy table has to pass on its own first; otherwise the failure below could come from a
    // single count and prove nothing about the sum.
    ASSERT_TRUE(enemies.Validate("EnemyDispose.json", error)) << error.ToString();
    EXPECT_FALSE(DataAssets::Validate(levels, enemies, "LevelDispose.json", error));
    EXPECT_EQ(error.row, 5);
    EXPECT_NE(error.ToString().find("spawns 120003 monsters, more than 100000"), std::string::npos) << error.ToString();
}

// A wrong EnemyNum does not stop the tables from loading. Level 7 really spawns 2 + 3 = 5 but
// claims 6, so Validate still returns true and adds one line to the optional warnings list.
TEST(DataAssetFiles, EnemyNumThatDiffersFromTheSpawnsIsAWarning) {
    ItemManager levels;
    EnemyManager enemies;
    smallTables(levels, enemies);
    levels.dataArray[6].EnemyNum += 1;
    DataError error;
    std::vector<std::string> warnings;
    EXPECT_TRUE(DataAssets::Validate(levels, enemies, "LevelDispose.json", error, &warnings));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("row 7, field EnemyNum"), std::string::npos) << warnings[0];
}

// Runs the whole load from a temporary folder, then breaks one file at a time. The steps depend on
// each other: each failure starts from the tables and files the previous step left behind.
TEST(DataAssetsLoad, LoadsFromAContentFolderAndKeepsTheOldTablesOnError) {
    ItemManager levels;
    EnemyManager enemies;
    smallTables(levels, enemies);
    TempDir content;
    std::filesystem::create_directories(content / "Sylvark/DataAssets");
    writeFile(DataAssets::FileOf(content.path(), ItemManager::ResourcePath), levels.ToJson());
    writeFile(DataAssets::FileOf(content.path(), EnemyManager::ResourcePath), enemies.ToJson());
    // Load also needs the build costs, and the test does not make its own, so it borrows those of
    // the real content folder.
    std::filesystem::copy_file(DataAssets::FileOf(eng::Paths::contentDir(), BuildCosts::ResourcePath),
                               DataAssets::FileOf(content.path(), BuildCosts::ResourcePath));
    DataError error;
    ASSERT_TRUE(DataAssets::Load(content.path(), error)) << error.ToString();
    ASSERT_TRUE(DataAssets::IsLoaded());
    // Records are looked up by 1-based number. Both 0 and one past the end give a null pointer
    // rather than the nearest record.
    ASSERT_NE(DataAssets::LevelRecord(30), nullptr);
    EXPECT_EQ(DataAssets::LevelRecord(30)->Level, 30);
    EXPECT_EQ(DataAssets::LevelRecord(31), nullptr);
    EXPECT_EQ(DataAssets::LevelRecord(0), nullptr);
    ASSERT_NE(DataAssets::EnemyRecord(3), nullptr);
    EXPECT_EQ(DataAssets::EnemyRecord(3)->BackStroke_1, 1);
    EXPECT_EQ(DataAssets::EnemyRecord(4), nullptr);

    // A table that names a missing enemy-mix row is refused as a whole.
    levels.dataArray[20].Birth_1_1 = 9;
    // Level 21 now asks for mix 9 while the enemy table has three rows. Each file is well-formed
    // alone, so this can only be refused once both have been read.
    writeFile(DataAssets::FileOf(content.path(), ItemManager::ResourcePath), levels.ToJson());
    EXPECT_FALSE(DataAssets::Load(content.path(), error));
    EXPECT_NE(error.ToString().find("LevelDispose.json: row 21, field Birth_1_1"), std::string::npos) << error.ToString();
    // The earlier value, 21 % 3 + 1 = 1, is still served, which shows that a failed Load leaves
    // the tables in use untouched instead of installing the new level file.
    EXPECT_EQ(DataAssets::LevelRecord(21)->Birth_1_1, 21 % 3 + 1);

    // The level file on disk still holds the bad birth here, yet the error must name the missing
    // enemy file, since births cannot be checked without that table.
    std::filesystem::remove(DataAssets::FileOf(content.path(), EnemyManager::ResourcePath));
    EXPECT_FALSE(DataAssets::Load(content.path(), error));
    EXPECT_NE(error.ToString().find("EnemyDispose.json"), std::string::npos) << error.ToString();

    // The build costs are part of the same check: without them the game does not start.
    writeFile(DataAssets::FileOf(content.path(), EnemyManager::ResourcePath), enemies.ToJson());
    levels.dataArray[20].Birth_1_1 = 1;
    writeFile(DataAssets::FileOf(content.path(), ItemManager::ResourcePath), levels.ToJson());
    // Both tables are put right and must load again, so that the next failure can be blamed on the
    // removed build costs alone.
    ASSERT_TRUE(DataAssets::Load(content.path(), error)) << error.ToString();
    std::filesystem::remove(DataAssets::FileOf(content.path(), BuildCosts::ResourcePath));
    EXPECT_FALSE(DataAssets::Load(content.path(), error));
    EXPECT_NE(error.ToString().find("BuildCosts.json"), std::string::npos) << error.ToString();
}

// The shipped tables: they load, they drive both waves of every level, and the level bar's
// total is what the level really spawns.
TEST(CommittedTables, LoadAndDriveEveryLevel) {
    // The loaded tables are shared by the whole process and an earlier test may have filled them
    // from a temporary folder, so each test of the shipped tables that reads them through
    // DataAssets loads them afresh.
    DataError error;
    ASSERT_TRUE(DataAssets::Load(eng::Paths::contentDir(), error)) << error.ToString();
    const auto& levels = DataAssets::LevelDispose().dataArray;
    // Stops here if the table is short; the loop below would otherwise pass without checking
    // anything on an empty one.
    ASSERT_GE(levels.size(), static_cast<std::size_t>(DataAssets::kMinLevels));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Item& item = levels[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        // Lookup goes by position, so the number written in the record must agree with it.
        EXPECT_EQ(item.Level, static_cast<int32_t>(i + 1));
        // Wave 2 counts as a wave of its own (banner, wave skip) only with a group at seat 1.
        EXPECT_GT(item.Time_1_1, 0);
        EXPECT_GT(item.Time_2_1_1, 0);
        // Validate only warns about a differing EnemyNum; for the shipped tables it counts as a
        // failure.
        EXPECT_EQ(item.EnemyNum, DataAssets::LevelMonsterTotal(item, DataAssets::EnemyDispose()));
    }
}

// The curve the game is balanced on: every level sends more skeletons than the one before
// (their strength rises with the level on its own), so no level is an easier step back.
TEST(CommittedTables, EveryLevelSendsMoreMonstersThanTheOneBefore) {
    DataError error;
    ASSERT_TRUE(DataAssets::Load(eng::Paths::contentDir(), error)) << error.ToString();
    // Starting from 0 makes the first level subject to the rule as well: it must send at least one
    // monster.
    long long previous = 0;
    const auto& levels = DataAssets::LevelDispose().dataArray;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const long long total = DataAssets::LevelMonsterTotal(levels[i], DataAssets::EnemyDispose());
        EXPECT_GT(total, previous) << "level " << i + 1;
        previous = total;
    }
}

// Felling a level takes visibly more than the level before: a tenth more hit points at least.
TEST(CommittedTables, EveryLevelHoldsATenthMoreHitPointsThanTheOneBefore) {
    DataError error;
    ASSERT_TRUE(DataAssets::Load(eng::Paths::contentDir(), error)) << error.ToString();
    const auto& levels = DataAssets::LevelDispose().dataArray;
    // Begins at the second level because the first has nothing to be compared with. The rule
    // compounds: over 30 levels the last must hold at least 1.1^29, or about 15.9 times, the hit
    // points of the first.
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const double before = DataAssets::LevelHitPoints(levels[i - 1], DataAssets::EnemyDispose());
        const double now = DataAssets::LevelHitPoints(levels[i], DataAssets::EnemyDispose());
        EXPECT_GE(now, 1.10 * before) << "level " << i + 1 << ": " << now << " after " << before;
    }
}

// A run of levels never only adds heads: within any five levels one brings an enemy mix, a
// tier or an arrangement of groups over waves and seats that no earlier level had.
TEST(CommittedTables, EveryFiveLevelsBringSomethingNew) {
    // Walks the levels in order, remembering the mixes, tiers and layouts met so far, and notes
    // for each level whether it added to any of them. The notes are then searched in windows of
    // five.
    DataError error;
    ASSERT_TRUE(DataAssets::Load(eng::Paths::contentDir(), error)) << error.ToString();
    const auto& levels = DataAssets::LevelDispose().dataArray;
    const auto& mixes = DataAssets::EnemyDispose().dataArray;
    std::set<int32_t> seenMixes;
    std::set<int> seenTiers;
    std::set<std::vector<bool>> seenLayouts;
    std::vector<bool> fresh;
    for (const Item& item : levels) {
        bool isNew = false;
        std::vector<bool> layout;
        for (const SpawnGroup& g : SpawnGroups()) {
            // A group takes part only if its time is above zero. Its flag is stored before the
            // skip, so layouts have equal length and a given position means the same wave and seat
            // in each.
            const bool used = item.*g.time > 0;
            layout.push_back(used);
            if (!used) continue;
            // insert reports true only for a value not seen before. The |= evaluates its right
            // side even when isNew is already true; a short-circuiting || would skip the insert,
            // and a later level would wrongly count as new.
            isNew |= seenMixes.insert(item.*g.birth).second;
            // Births count from 1 and the array from 0. The index stays in range because Load
            // refuses a used group whose birth lies outside the enemy table.
            const Enemy& mix = mixes[static_cast<std::size_t>(item.*g.birth - 1)];
            for (const EnemyCount& c : EnemyCounts())
                if (mix.*c.count > 0) isNew |= seenTiers.insert(c.tier).second;
        }
        isNew |= seenLayouts.insert(layout).second;
        fresh.push_back(isNew);
    }
    // Windows start at the second level, since the first is new by definition. With 30 levels,
    // from runs from 1 to 25: levels 2 to 6 first, levels 26 to 30 last. A search that ends at the
    // window's end found nothing new.
    for (std::size_t from = 1; from + 5 <= fresh.size(); ++from)
        EXPECT_TRUE(std::find(fresh.begin() + static_cast<std::ptrdiff_t>(from), fresh.begin() + static_cast<std::ptrdiff_t>(from + 5), true) !=
                    fresh.begin() + static_cast<std::ptrdiff_t>(from + 5))
            << "nothing new in levels " << from + 1 << " to " << from + 5;
}

// The skeleton templates: each tier of a kind has more hit points and a harder blow than the
// tier below (the exploding kind's blast is a share of its victim's hit points).
TEST(MonsterTemplates, EachTierIsTougherAndHitsHarderThanTheOneBelow) {
    // Names for the trace output, in the order of the second index of kMonsterTemplates; the
    // exception for kind 2 below relies on the same order.
    const char* kinds[kMonsterKinds] = {"melee", "long-range", "exploding", "back-stab"};
    for (int kind = 0; kind < kMonsterKinds; ++kind) {
        for (int tier = 2; tier <= kMonsterTiers; ++tier) {
            SCOPED_TRACE(std::string(kinds[kind]) + " tier " + std::to_string(tier));
            // Tiers count from 1 and the table from 0, so tier 2 compares entry 0 with entry 1.
            // The loop starts at 2 because tier 1 has none below it.
            const MonsterTemplate& lower = kMonsterTemplates[static_cast<std::size_t>(tier - 2)][static_cast<std::size_t>(kind)];
            const MonsterTemplate& upper = kMonsterTemplates[static_cast<std::size_t>(tier - 1)][static_cast<std::size_t>(kind)];
            // Tougher means at least double the hit points, and harder means at least one and a
            // half times the attack: 100 and 10 at one tier require 200 and 15 at the next.
            EXPECT_GE(upper.Hp, 2.0f * lower.Hp);
            if (kind != 2) {
                EXPECT_GE(upper.Attack, 1.5f * lower.Attack);
            }
        }
    }
}

// Ties the committed spreadsheets to the committed JSON: editing one without the other fails here.
// The import functions are called directly, not through the command-line tool.
TEST(CommittedTables, ReimportingTheSpreadsheetsGivesTheCommittedAssets) {
    ExcelError error;
    ItemManager levels;
    EnemyManager enemies;
    levels.dataArray = ExcelTool::CreateLevelArrayWithExcel((committedExcels() / "LevelDispose.xlsx").string(), &error);
    ASSERT_FALSE(error.failed) << error.ToString();
    enemies.dataArray = ExcelTool::CreateEnemyArrayWithExcel((committedExcels() / "EnemyDispose.xlsx").string(), &error);
    ASSERT_FALSE(error.failed) << error.ToString();
    // Compares the text itself, not the parsed records, so a change in how ToJson formats its
    // output also requires the committed assets to be written again.
    EXPECT_EQ(levels.ToJson(), readFile(committedAssets() / "LevelDispose.json"));
    EXPECT_EQ(enemies.ToJson(), readFile(committedAssets() / "EnemyDispose.json"));
}

} // namespace
