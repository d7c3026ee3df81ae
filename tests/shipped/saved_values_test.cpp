// Saved values at the ends of the 32-bit range, read by the shipped game: every launch plays on
// (no crash, the hero walks, time runs), a value outside what the game can use is named once in
// the log, and the store keeps what it held. Sums on saved values stop at the range's ends.
#include "tests/shipped/ShippedGame.h"

#include "game/core/PlayeData.h"
#include "game/core/UserData.h"
#include "game/flow/GameManger.h"
#include "game/flow/Portal.h"
#include "game/flow/UIManger.h"
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"

#include <climits>
#include <string>
#include <vector>

namespace shipped {
namespace {

using Sylvark::PlayeData;

// A key and the values the game can use from it; anything else is read as the nearest of them.
struct SavedKey {
    const char* name;  // for the case name
    const char* key;
    int lo, hi;
    bool playMoves = false;  // idle play itself changes a sound value (logs brought home, play time)
};

constexpr int kAny = INT_MIN;
constexpr int kAll = INT_MAX;

const SavedKey kKeys[] = {
    {"FirstLanding", "Sylvark_FirstLanding", kAny, kAll},
    {"Tree", "Sylvark_Tree", 0, kAll},
    {"DropTree", "Sylvark_DropTree", 0, kAll},
    {"CopyTree", "Sylvark_CopyTree", 0, kAll, true},
    {"Gold", "Sylvark_Gold", 0, kAll},
    {"MainBaseLeve", "Sylvark_MainBaseLeve", 0, 2},
    {"LoggingFieldLeve", "Sylvark_LoggingFieldLeve", 0, kAll},
    {"MinLoggingFieldLeve", "Sylvark_MinLoggingFieldLeve", 0, kAll},
    {"BuildStage", "Sylvark_BuildStage", 0, 8},
    {"TopLeftType", "Sylvark_TopLeftType", 0, 2},
    {"LowerLeftType", "Sylvark_LowerLeftType", 0, 2},
    {"TopRightType", "Sylvark_TopRightType", 0, 2},
    {"lowerRightType", "Sylvark_lowerRightType", 0, 2},
    {"MiddleLeftType", "Sylvark_MiddleLeftType", 0, 2},
    {"MiddleRightType", "Sylvark_MiddleRightType", 0, 2},
    {"Level", "Sylvark_Level", 1, 31},
    {"LevelFail", "Sylvark_LevelFail", kAny, kAll},
    {"Sound", "Sylvark_Sound", kAny, kAll},
    {"OpenCopy", "Sylvark_OpenCopy", kAny, kAll},
    {"HospitalData", "Sylvark_HospitalData", kAny, kAll},
    {"LoggingYardData", "Sylvark_LoggingYardData", 0, 1},
    {"TowerCollegeData", "Sylvark_TowerCollegeData", kAny, kAll},
    {"EnclosingWall", "Sylvark_EnclosingWall", kAny, kAll},
    {"ArmsData", "Sylvark_ArmsData", 0, kAll},
    {"ArmsLoopData", "Sylvark_ArmsLoopData", 1, 5},
    {"ShieldData", "Sylvark_ShieldData", 0, kAll},
    {"ShieldLoopData", "Sylvark_ShieldLoopData", 1, 5},
    {"DefenseTowerAttack", "Sylvark_DefenseTowerAttack", 0, kAll},
    {"DefenseTowerHP", "Sylvark_DefenseTowerHP", 0, kAll},
    {"PlayTime", "Sylvark_PlayTime", kAny, kAll, true},
    {"LevelTries", "Sylvark_LevelTries", kAny, kAll},
    {"Felled", "Sylvark_Felled", kAny, kAll},
    {"GoldEarned", "Sylvark_GoldEarned", kAny, kAll},
};

struct Extreme {
    const char* name;
    int value;
};
const Extreme kExtremes[] = {{"MinusOne", -1}, {"IntMin", INT_MIN}, {"IntMax", INT_MAX}, {"Million", 1000000}};

struct Case {
    SavedKey key;
    Extreme extreme;
    bool clamped() const { return extreme.value < key.lo || extreme.value > key.hi; }
};

std::vector<Case> allCases() {
    std::vector<Case> out;
    for (const SavedKey& k : kKeys)
        for (const Extreme& e : kExtremes) out.push_back({k, e});
    return out;
}

// A base two keep levels into the game, weapon and shield bought, one tower standing: every
// building reads its saved values on the first frame.
void savedBase() {
    PlayeData::SetFirstLanding(1);
    PlayeData::SetBuildStage(8);
    PlayeData::SetMainBasel(1);
    PlayeData::SetLevel(3);
    PlayeData::SetGold(200);
    PlayeData::SetTree(40);
    PlayeData::SetArms(1);
    PlayeData::SetArmsLoop(1);
    PlayeData::SetShield(1);
    PlayeData::SetShieldLoop(1);
    PlayeData::SetLoggingField(1);
    PlayeData::SetBartizanBase(1, PlayeData::MiddleLeft);
    PlayeData::SetLoggingYardData(1);
}

size_t linesNaming(const std::string& part) {
    size_t n = 0;
    for (const std::string& line : eng::Log::captured()) n += line.find(part) != std::string::npos;
    return n;
}

class ExtremeSavedValue : public ShippedGame, public ::testing::WithParamInterface<Case> {};

TEST_P(ExtremeSavedValue, LaunchPlaysOnAndLeavesTheStoreAlone) {
    const Case& c = GetParam();
    savedBase();
    eng::Prefs::instance().setInt(c.key.key, c.extreme.value);
    eng::Log::clearCaptured();
    launch();
    pressPlay();
    const eng::Vec3 start = heroPosition();
    EXPECT_TRUE(walkTo(start + eng::Vec3(3.0f, 0.0f, 0.0f), 0.6f, 6.0)) << "the hero walks";
    // The panels that price upgrades from saved levels, opened as the player would.
    auto* ui = Sylvark::UIManger::_instance.get();
    ASSERT_NE(ui, nullptr);
    for (eng::GameObject* panel : {ui->KeepPanel.get(), ui->HospitalPanel.get(), ui->TowerCollegePanel.get()}) {
        if (!panel) continue;
        panel->setActive(true);
        step(2);
        panel->setActive(false);
    }
    run(2.0);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f) << "nothing froze the game";

    const std::string named = std::string("saved value ") + c.key.key + "=" + std::to_string(c.extreme.value);
    EXPECT_EQ(linesNaming(named), c.clamped() ? 1u : 0u) << named;
    if (c.clamped() || !c.key.playMoves) {
        EXPECT_EQ(eng::Prefs::instance().getInt(c.key.key, 12345), c.extreme.value) << "the check never writes";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKey, ExtremeSavedValue, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.key.name) + "_" + info.param.extreme.name;
                         });

// The stored level chooses which level the portal builds; one outside the thirty levels must
// not send the hero into an empty run.
struct LevelCase {
    const char* name;
    int stored;
    int entered;  // 0: the portal stays shut (every level won)
};
const LevelCase kLevels[] = {
    {"MinusFive", -5, 1}, {"IntMin", INT_MIN, 1}, {"Ten", 10, 10}, {"IntMax", INT_MAX, 0}, {"Million", 1000000, 0}};

class StoredLevelAtThePortal : public ShippedGame, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(StoredLevelAtThePortal, EntersAThirtyLevelOrNone) {
    const LevelCase& c = GetParam();
    savedBase();
    PlayeData::SetLevel(c.stored);
    launch();
    pressPlay();
    Sylvark::Portal* door = nullptr;
    for (auto* p : scene().findObjectsOfType<Sylvark::Portal>())
        if (p->Type == Sylvark::Portal::kHome && p->gameObject().activeInHierarchy()) door = p;
    ASSERT_NE(door, nullptr);
    // Set down on the door, as after a walk there.
    Sylvark::PlayerController::_instance->transform().setPosition(door->transform().position());
    run(4.0);
    auto* gm = Sylvark::GameManger::_instance.get();
    ASSERT_NE(gm, nullptr);
    if (c.entered == 0) {
        EXPECT_FALSE(gm->LevelObj) << "no level past the thirtieth";
        EXPECT_EQ(PlayeData::GetTree(), 40) << "the home logs stay with the hero";
    } else {
        ASSERT_TRUE(gm->LevelObj) << "a level was built";
        EXPECT_EQ(gm->LevelObj->name(), "Level" + std::to_string(c.entered));
        EXPECT_TRUE(gm->IsCopy);
    }
    EXPECT_EQ(eng::Prefs::instance().getInt(PlayeData::Level), c.stored) << "entering writes no level";
}

INSTANTIATE_TEST_SUITE_P(Levels, StoredLevelAtThePortal, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST_F(ShippedGame, CoinOnTheLargestGoldKeepsTheLargestGold) {
    savedBase();
    PlayeData::SetGold(INT_MAX);
    launch();
    pressPlay();
    eng::Prefab coin = eng::Resources::load("Sylvark/Prop/coin");
    ASSERT_TRUE(coin);
    eng::GameObject* dropped = scene().instantiate(coin);
    ASSERT_NE(dropped, nullptr);
    dropped->transform().setPosition(heroPosition());
    run(3.0);
    EXPECT_EQ(PlayeData::GetGold(), INT_MAX);
    ASSERT_NE(Sylvark::UserData::_instance.get(), nullptr);
    EXPECT_EQ(Sylvark::UserData::_instance->GoldNum, INT_MAX);
}

} // namespace
} // namespace shipped
