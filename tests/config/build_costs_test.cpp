// The build-cost asset: what it refuses, and the costs the game ships.
#include "engine/core/Paths.h"
#include "game/config/DataAssets.h"

#include <gtest/gtest.h>

#include <string>

using namespace Sylvark;

namespace {

// Every site type 0..9 with Num = 100 + type, except what a case changes.
std::string costs(const std::string& replace = {}, const std::string& with = {}) {
    // The records sit one per line, split by a comma and newline, and nothing follows the last
    // one. A case that cuts out a whole record must take its separator along or the text stops
    // being valid JSON.
    std::string records;
    for (int t = 0; t < BuildCosts::kSiteTypes; ++t)
        records += std::string(t ? ",\n" : "") + "{\"Type\":" + std::to_string(t) + ",\"Num\":" + std::to_string(100 + t) + "}";
    // The text to replace must occur in the records: find would otherwise return npos and replace
    // would throw std::out_of_range. The first match alone is changed.
    if (!replace.empty()) records.replace(records.find(replace), replace.size(), with);
    return "{\"type\":\"BuildCosts\",\"dataArray\":[\n" + records + "\n]}";
}

TEST(BuildCostAsset, ReadsOneCostPerSiteType) {
    BuildCosts c;
    DataError error;
    ASSERT_TRUE(BuildCosts::FromJson(costs(), "BuildCosts.json", c, error)) << error.ToString();
    for (int t = 0; t < BuildCosts::kSiteTypes; ++t) EXPECT_EQ(c.Num[static_cast<size_t>(t)], 100 + t);
}

struct Broken {
    const char* name;
    std::string text;
    const char* fault;  // part of the error line
};

class BuildCostFaults : public testing::TestWithParam<Broken> {};

TEST_P(BuildCostFaults, AreRefusedNamingRowAndField) {
    BuildCosts c;
    // 7 lies outside the 100 to 109 that costs() writes, so a refused load that had already stored
    // a cost would show up in the last check.
    c.Num.fill(7);
    DataError error;
    EXPECT_FALSE(BuildCosts::FromJson(GetParam().text, "BuildCosts.json", c, error));
    EXPECT_NE(error.ToString().find(GetParam().fault), std::string::npos) << error.ToString();
    EXPECT_EQ(c.Num[3], 7) << "nothing is taken from a refused asset";
}

// Rows count from 1, so type t stands in row t + 1. TypeTwice turns type 3 in row 4 into a second
// type 4, and the fault is reported at row 5, where the repeat is met.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildCostFaults,
    testing::Values(Broken{"MissingType", costs("{\"Type\":3,\"Num\":103},\n", ""), "no record for building type 3"},
                    Broken{"TypeTwice", costs("\"Type\":3,", "\"Type\":4,"), "row 5, field Type: building type 4 is listed twice"},
                    Broken{"NoSuchType", costs("\"Type\":9,", "\"Type\":10,"), "row 10, field Type"},
                    Broken{"FreeSite", costs("\"Num\":105", "\"Num\":0"), "row 6, field Num"},
                    Broken{"NotAWholeNumber", costs("\"Num\":105", "\"Num\":\"lots\""), "row 6, field Num"},
                    Broken{"ExtraField", costs("\"Num\":105", "\"Num\":105,\"Gold\":1"), "row 6"},
                    Broken{"WrongType", "{\"type\":\"EnemyManager\",\"dataArray\":[]}", "BuildCosts.json"}),
    [](const testing::TestParamInfo<Broken>& i) { return std::string(i.param.name); });

// The shipped costs rise along the build order, so each building takes longer to gather for.
TEST(CommittedBuildCosts, RiseAlongTheBuildOrder) {
    DataError error;
    ASSERT_TRUE(DataAssets::Load(eng::Paths::contentDir(), error)) << error.ToString();
    int previous = 0;
    // Type numbers do not follow the build order: 9 comes before 7, and 7 before 6. Types 0 and 1
    // are left out because they share one cost, which a strict rise would reject.
    for (int type : {2, 3, 4, 5, 9, 7, 6, 8}) {
        SCOPED_TRACE("building type " + std::to_string(type));
        EXPECT_GT(DataAssets::BuildCost(type), previous);
        previous = DataAssets::BuildCost(type);
    }
    EXPECT_GT(DataAssets::BuildCost(0), 0);
    EXPECT_EQ(DataAssets::BuildCost(0), DataAssets::BuildCost(1)) << "both home-slot towers cost the same";
}

} // namespace
