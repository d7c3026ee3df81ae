/*
 * Checks that game progress is stored under fixed key names, survives a restart and reads as
 * sensible defaults when absent, and that the saved time text converts both ways. Storage tests
 * open a preferences file in a temporary folder, write through PlayeData or GameDataManager, and
 * often read the raw store as well to see the actual key. Closing and reopening the same file
 * stands for a new launch. The date tests at the end need no store.
 */
#include "game/core/DateTimeText.h"
#include "game/core/GameDataManager.h"
#include "game/core/PlayeData.h"

#include "engine/prefs/Prefs.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace Sylvark;
using eng::Prefs;

namespace {

class SavedProgress : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running without an open store.
    void SetUp() override { ASSERT_TRUE(Prefs::instance().open(file())); }
    // Runs before the fixture members are destroyed, so the file is closed before its temporary
    // folder goes away.
    void TearDown() override { Prefs::instance().close(); }
    // Gives the same path for the whole test, which is what lets restart() find the earlier data.
    std::filesystem::path file() const { return dir_.path() / "prefs.db"; }
    // Closes the store and opens it again, as a new launch of the game would.
    void restart() {
        Prefs::instance().close();
        ASSERT_TRUE(Prefs::instance().open(file()));
    }
    eng::test::TempDir dir_;
};

// Plain function pointers, so one loop can drive every static getter and setter pair together with
// its key.
struct IntKey {
    const char* key;
    int (*get)();
    void (*set)(int);
};

// Key text and accessor suffix are separate arguments because they do not always agree:
// "Sylvark_OpenCopy" goes with GetCopy and SetCopy.
#define KEY(k, a) IntKey{k, &PlayeData::Get##a, &PlayeData::Set##a}
// Key texts are spelled out instead of taken from PlayeData, so renaming a key, which would orphan
// existing saves, fails the tests. The odd spellings are part of the stored names.
const std::vector<IntKey> kIntKeys = {
    KEY("Sylvark_FirstLanding", FirstLanding),
    KEY("Sylvark_Tree", Tree),
    KEY("Sylvark_DropTree", DropTree),
    KEY("Sylvark_CopyTree", CopyTree),
    KEY("Sylvark_Gold", Gold),
    KEY("Sylvark_MainBaseLeve", MainBasel),
    KEY("Sylvark_LoggingFieldLeve", LoggingField),
    KEY("Sylvark_MinLoggingFieldLeve", MinLoggingField),
    KEY("Sylvark_BuildStage", BuildStage),
    KEY("Sylvark_Level", Level),
    KEY("Sylvark_LevelFail", LevelFail),
    KEY("Sylvark_OpenCopy", Copy),
    KEY("Sylvark_HospitalData", HospitalData),
    KEY("Sylvark_LoggingYardData", LoggingYardData),
    KEY("Sylvark_TowerCollegeData", TowerCollegeData),
    KEY("Sylvark_EnclosingWall", EnclosingWallData),
    KEY("Sylvark_ArmsData", Arms),
    KEY("Sylvark_ArmsLoopData", ArmsLoop),
    KEY("Sylvark_ShieldData", Shield),
    KEY("Sylvark_ShieldLoopData", ShieldLoop),
    KEY("Sylvark_DefenseTowerAttack", DefenseTowerAttack),
    KEY("Sylvark_DefenseTowerHP", DefenseTowerHP),
};
#undef KEY

// Slot name first, then the key its value is stored under. PlayeData is called with the first, the
// raw store with the second.
const std::vector<std::pair<const char*, const char*>> kSlots = {
    {"Sylvark_TopLeft", "Sylvark_TopLeftType"},       {"Sylvark_LowerLeft", "Sylvark_LowerLeftType"},
    {"Sylvark_TopRight", "Sylvark_TopRightType"},     {"Sylvark_lowerRight", "Sylvark_lowerRightType"},
    {"Sylvark_MiddleLeft", "Sylvark_MiddleLeftType"}, {"Sylvark_MiddleRight", "Sylvark_MiddleRightType"},
};

} // namespace

TEST_F(SavedProgress, FreshInstallReadsZeroForEveryIntegerKey) {
    for (const auto& k : kIntKeys) EXPECT_EQ(k.get(), 0) << k.key;
    for (const auto& [slot, key] : kSlots) EXPECT_EQ(PlayeData::GetBartizanBase(slot), 0) << slot;
    EXPECT_EQ(GameDataManager::GetInt(PlayeData::Sound), 0);  // music on
    EXPECT_EQ(std::string(PlayeData::Sound), "Sylvark_Sound");
    EXPECT_TRUE(Prefs::instance().all().empty()) << "reading must not create keys";
}

TEST_F(SavedProgress, EveryKeyIsStoredUnderItsNameAndSurvivesARestart) {
    // Distinct values per key, including the extremes, so a setter that writes another key's
    // slot or truncates the value shows.
    std::vector<int> values;
    for (size_t i = 0; i < kIntKeys.size(); ++i) {
        // Index 3 stores 24 and index 21 stores 150, so no two keys share a value.
        int v = static_cast<int>(i) * 7 + 3;
        if (i == 0) v = INT_MAX;
        if (i == 1) v = INT_MIN;
        if (i == 2) v = -5;
        values.push_back(v);
        kIntKeys[i].set(v);
    }
    // Stores 0, 1, 2, 0, 1, 2. A zero still has to create its key, which the final count of 29
    // entries relies on.
    for (size_t i = 0; i < kSlots.size(); ++i) PlayeData::SetBartizanBase(static_cast<int>(i % 3), kSlots[i].first);
    PlayeData::SetTimeNowData("2026-12-23 10:04:35");

    // The fallback 12345 is not among the written values, so a missing key cannot pass for a
    // stored one.
    for (size_t i = 0; i < kIntKeys.size(); ++i)
        EXPECT_EQ(Prefs::instance().getInt(kIntKeys[i].key, 12345), values[i]) << kIntKeys[i].key;

    restart();

    for (size_t i = 0; i < kIntKeys.size(); ++i) EXPECT_EQ(kIntKeys[i].get(), values[i]) << kIntKeys[i].key;
    for (size_t i = 0; i < kSlots.size(); ++i) {
        EXPECT_EQ(PlayeData::GetBartizanBase(kSlots[i].first), static_cast<int>(i % 3)) << kSlots[i].first;
        EXPECT_EQ(Prefs::instance().getInt(kSlots[i].second, 12345), static_cast<int>(i % 3)) << kSlots[i].second;
    }
    EXPECT_EQ(PlayeData::GetTimeNowData(), "2026-12-23 10:04:35");
    // 22 integer keys, 6 slots and the time text; nothing else was written.
    EXPECT_EQ(Prefs::instance().all().size(), kIntKeys.size() + kSlots.size() + 1);
}

TEST_F(SavedProgress, SlotNamesOutsideTheSixReadZeroAndStoreNothing) {
    // Names must match exactly: other letter case, a missing prefix, the storage key itself or a
    // trailing space are all refused, on writing as well as on reading.
    for (const char* bad : {"Sylvark_LowerRight", "Sylvark_topLeft", "TopLeft", "Sylvark_TopLeftType", "", "Sylvark_TopLeft "}) {
        PlayeData::SetBartizanBase(2, bad);
        EXPECT_EQ(PlayeData::GetBartizanBase(bad), 0) << bad;
    }
    EXPECT_TRUE(Prefs::instance().all().empty());
    // A stored slot is not visible under a look-alike name.
    PlayeData::SetBartizanBase(1, PlayeData::lowerRight);
    EXPECT_EQ(PlayeData::GetBartizanBase("Sylvark_LowerRight"), 0);
    EXPECT_EQ(PlayeData::GetBartizanBase("Sylvark_lowerRight"), 1);
}

TEST_F(SavedProgress, TimeTextDefaultsToTheMinimumDateWhichParsesBack) {
    EXPECT_EQ(PlayeData::GetTimeNowData(), "0001-01-01 00:00:00");
    auto t = DateTimeText::Parse(PlayeData::GetTimeNowData());
    ASSERT_TRUE(t);
    // A default constructed LocalDateTime is the same moment as the default text, so a player
    // without a saved time still gets a value that can be used in date arithmetic.
    EXPECT_EQ(*t, LocalDateTime{});
    EXPECT_EQ(t->year, 1);
    EXPECT_FALSE(Prefs::instance().hasKey(PlayeData::TimeNowData));
    // The default is a reading, never a write.
    restart();
    EXPECT_EQ(PlayeData::GetTimeNowData(), DateTimeText::MinValue);
}

TEST_F(SavedProgress, GameDataManagerUsesTheGivenDefaultTextOnlyWhenMissing) {
    EXPECT_EQ(GameDataManager::GetString("k", "fallback"), "fallback");
    GameDataManager::SetString("k", "");
    // A stored empty text counts as present, so the fallback is not used.
    EXPECT_EQ(GameDataManager::GetString("k", "fallback"), "");
    GameDataManager::SetString("k", "木头 wood");
    restart();
    EXPECT_EQ(GameDataManager::GetString("k", "fallback"), "木头 wood");
    EXPECT_EQ(GameDataManager::GetInt("missing"), 0);
}

TEST_F(SavedProgress, SiteProgressKeepsEachSiteApartAndSurvivesARestart) {
    PlayeData::SiteProgress p;
    EXPECT_FALSE(PlayeData::GetSiteProgress("2", p));
    PlayeData::SetSiteProgress("2", {231, 69});
    PlayeData::SetSiteProgress(PlayeData::TopLeft, {5, 115});
    // A second write for the same site replaces the first: 232 and 68 are read back, not 231 and
    // 69.
    PlayeData::SetSiteProgress("2", {232, 68});
    restart();
    ASSERT_TRUE(PlayeData::GetSiteProgress("2", p));
    EXPECT_EQ(p.paid, 232);
    EXPECT_EQ(p.remaining, 68);
    ASSERT_TRUE(PlayeData::GetSiteProgress(PlayeData::TopLeft, p));
    EXPECT_EQ(p.paid, 5);
    PlayeData::ClearSiteProgress("2");
    EXPECT_FALSE(PlayeData::GetSiteProgress("2", p));
    EXPECT_TRUE(PlayeData::GetSiteProgress(PlayeData::TopLeft, p)) << "clearing one site leaves the others";
}

TEST_F(SavedProgress, SiteProgressIgnoresDamagedEntriesAndRefusesNamesThatWouldSplit) {
    // Entries are split at semicolons and read as name:paid:remaining. Here 3 has a paid amount
    // that is no number, 9 lacks its third field, and one entry is empty, yet 2 between them still
    // reads 10 and 290.
    GameDataManager::SetString(PlayeData::SiteProgressData, "3:x:1;;2:10:290;9:7;junk");
    PlayeData::SiteProgress p;
    EXPECT_FALSE(PlayeData::GetSiteProgress("3", p));
    EXPECT_FALSE(PlayeData::GetSiteProgress("9", p));
    ASSERT_TRUE(PlayeData::GetSiteProgress("2", p));
    EXPECT_EQ(p.remaining, 290);
    // A colon or semicolon inside a name would be taken for a separator when the text is read
    // back, so such names are refused along with the empty one.
    for (const char* bad : {"", "a:b", "a;b"}) {
        PlayeData::SetSiteProgress(bad, {1, 1});
        EXPECT_FALSE(PlayeData::GetSiteProgress(bad, p)) << bad;
    }
    // The refused writes leave the whole text as it was, damaged entries included.
    EXPECT_EQ(GameDataManager::GetString(PlayeData::SiteProgressData, ""), "3:x:1;;2:10:290;9:7;junk");
}

TEST(DateTimeTextTest, FormatAndParseRoundTrip) {
    // Covers both ends of the year range and two leap days; 2000 is a leap year because it divides
    // by 400.
    const LocalDateTime cases[] = {
        {1, 1, 1, 0, 0, 0}, {9999, 12, 31, 23, 59, 59}, {2024, 2, 29, 12, 0, 5}, {2000, 2, 29, 0, 0, 0}, {1970, 1, 1, 8, 30, 0},
    };
    for (const auto& c : cases) {
        std::string text = DateTimeText::Format(c);
        auto back = DateTimeText::Parse(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, c) << text;
    }
    EXPECT_EQ(DateTimeText::Format({2026, 3, 4, 5, 6, 7}), "2026-03-04 05:06:07");
    auto now = DateTimeText::Now();
    EXPECT_TRUE(DateTimeText::IsValid(now));
    // Equality after the trip through text means Now() returns nothing finer than the whole
    // seconds the text can hold.
    EXPECT_EQ(DateTimeText::Parse(DateTimeText::Format(now)), now);
}

TEST(DateTimeTextTest, RejectsAnythingButTheWrittenForm) {
    // Both impossible dates and other spellings of possible ones are refused. 1900 divides by 100
    // but not by 400, so it has no 29 February, and a single digit month or a trailing space is
    // enough to fail.
    for (const char* bad : {"", "0000-01-01 00:00:00", "2023-02-29 00:00:00", "1900-02-29 00:00:00", "2024-13-01 00:00:00",
                            "2024-04-31 00:00:00", "2024-01-01 24:00:00", "2024-01-01 00:60:00", "2024-01-01 00:00:60",
                            "2024-01-01T00:00:00", "2024-1-01 00:00:00", "2024-01-01 00:00:00 ", "2024/01/01 00:00:00",
                            "+024-01-01 00:00:00", "2024-01-01 0a:00:00", "1/1/0001 12:00:00 AM"}) {
        EXPECT_FALSE(DateTimeText::Parse(bad)) << '"' << bad << '"';
    }
}

TEST(DateTimeTextTest, SecondsBetweenCountsCalendarDays) {
    using DateTimeText::SecondsBetween;
    // 2024 has a 29 February between the two dates, giving two days; the same span in 2023 is one.
    EXPECT_EQ(SecondsBetween({2024, 2, 28, 0, 0, 0}, {2024, 3, 1, 0, 0, 0}), 2 * 86400);
    EXPECT_EQ(SecondsBetween({2023, 2, 28, 0, 0, 0}, {2023, 3, 1, 0, 0, 0}), 86400);
    // The result is the second moment minus the first, so it turns negative when the second is
    // earlier: 09:59:30 lies 30 seconds before 10:00:00.
    EXPECT_EQ(SecondsBetween({2026, 1, 1, 10, 0, 0}, {2026, 1, 1, 9, 59, 30}), -30);
    // Year 1 to 1970: 719162 days in the proleptic Gregorian calendar.
    EXPECT_EQ(SecondsBetween({1, 1, 1, 0, 0, 0}, {1970, 1, 1, 0, 0, 0}), 719162LL * 86400);
}
