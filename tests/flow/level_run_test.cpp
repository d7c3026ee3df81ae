// Level runs: seat timers counted from each wave's start, one monster per second per tier
// stream, the second wave after the first, retry halving, the wave-skip offer, the win with its
// guard against streams still spawning, and the level bar.
#include "tests/flow/LevelFixture.h"

namespace leveltest {
namespace {

// Adds nothing to LevelTest; it only groups these tests under a name of their own.
class LevelRun : public LevelTest {};

TEST_F(LevelRun, BothGroupsOfASeatCountFromTheWaveStart) {
    Item row;
    // Two numbers in a field name mean seat and group of wave 1. With three, the leading 2 stands
    // for wave 2, followed by seat and group. Time is the wait in seconds, and Birth picks a mix
    // from the list, counted from 1.
    row.Time_1_1 = 5, row.Birth_1_1 = 1, row.Time_1_2 = 12, row.Birth_1_2 = 1;
    row.Time_2_1 = 3, row.Birth_2_1 = 1;
    row.Time_2_1_1 = 4, row.Birth_2_1_1 = 1, row.Time_2_1_2 = 6, row.Birth_2_1_2 = 1;
    tables(row, {mix({1, 0, 0, 0})});
    build();
    const double start = now();
    // Takes a time since the wave began and runs only what is missing up to it, so small
    // overshoots of single runs do not add up over the checks.
    auto countAt = [&](double t) {
        run(start + t - now());
        return static_cast<int>(monsters().size());
    };
    EXPECT_EQ(countAt(2.9), 0);
    EXPECT_EQ(countAt(3.1), 1) << "seat 2 at 3 s";
    EXPECT_EQ(countAt(4.9), 1);
    EXPECT_EQ(countAt(5.1), 2) << "seat 1 group 1 at 5 s";
    EXPECT_EQ(countAt(11.9), 2) << "group 2 does not wait for group 1: 12 s from the wave start, not 17";
    EXPECT_EQ(countAt(12.1), 3);
    // Monsters are listed as they came, so the first one belongs to seat 2, whose wait was the
    // shorter.
    EXPECT_EQ(monsters()[0]->transform().parent(), &level->seats[1]->transform());
    EXPECT_EQ(monsters()[1]->transform().parent(), &level->seats[0]->transform());

    // Wave 2 counts from its own start, the frame after the last monster died.
    run(1.1);  // let the last tier-1 stream finish
    killAll();
    step(2);
    ASSERT_EQ(LoadEnemyManager::WaveNumber, 2);
    // Read after two steps, so it can lie a frame behind the true start of the wave; the margins
    // of 0.1 s below allow for that.
    const double wave2 = now();
    run(3.9);
    EXPECT_TRUE(monsters().empty());
    run(wave2 + 4.1 - now());
    EXPECT_EQ(monsters().size(), 1u) << "wave 2, seat 1 group 1 at 4 s after the wave began";
    run(wave2 + 6.1 - now());
    EXPECT_EQ(monsters().size(), 2u);
}

TEST_F(LevelRun, EachTierStreamsOneMonsterPerSecondInKindOrder) {
    Item row;
    row.Time_1_1 = 1, row.Birth_1_1 = 1;
    // The three lists are the tiers, with one count for each kind. Names number the kinds on
    // through the tiers, four to each, so tier 1 sends kulou1, kulou1, kulou2, kulou4, tier 2
    // sends kulou6 twice and tier 3 sends kulou11 once: seven in all.
    tables(row, {mix({2, 1, 0, 1}, {0, 2, 0, 0}, {0, 0, 1, 0})});
    build();
    run(1.05);
    auto names = [&] {
        std::vector<std::string> out;
        for (GameObject* m : monsters()) out.push_back(m->name());
        return out;
    };
    // The three streams start together; each adds its next monster a second later.
    EXPECT_EQ(names(), (std::vector<std::string>{"kulou1", "kulou6", "kulou11"}));
    run(1.0);
    EXPECT_EQ(names(), (std::vector<std::string>{"kulou1", "kulou6", "kulou11", "kulou1", "kulou6"}));
    run(1.0);
    // Tiers 2 and 3 are used up after two seconds, so from here on only tier 1 adds monsters, one
    // each second.
    EXPECT_EQ(names().back(), "kulou2");
    run(1.0);
    EXPECT_EQ(names().back(), "kulou4");
    EXPECT_EQ(monsters().size(), 7u);
    run(3.0);
    EXPECT_EQ(monsters().size(), 7u) << "counts are spawned exactly";

    // Tier-1 back-stab monsters stand at the seat without a parent; the others under the seat.
    for (GameObject* m : monsters()) {
        const bool backStab = m->name() == "kulou4";
        EXPECT_EQ(m->transform().parent() == nullptr, backStab) << m->name();
        EXPECT_NEAR(glm::distance(m->transform().position(), level->seats[0]->transform().position()), 0.0f, 1e-4f);
    }
    EXPECT_TRUE(level->run->LoadComplete);
    EXPECT_TRUE(eng::Log::contains("加载完成True"));
    EXPECT_TRUE(eng::Log::contains("加载位置1第一次"));
}

TEST_F(LevelRun, TheSecondWaveWaitsForTheFirstToSpawnAndDie) {
    Item row;
    // Seat 1 spawns at 2 s and seat 3 at 6 s. In between the field can be empty although the wave
    // is not over.
    row.Time_1_1 = 2, row.Birth_1_1 = 1, row.Time_3_1 = 6, row.Birth_3_1 = 1;
    row.Time_2_1_1 = 3, row.Birth_2_1_1 = 1;
    tables(row, {mix({1, 0, 0, 0})});
    build();
    run(3.5);
    killAll();
    run(1.0);
    EXPECT_EQ(LoadEnemyManager::WaveNumber, 1) << "seat 3 has not spawned yet";
    // Now at about 6.5 s, so seat 3 has spawned and its monster alone holds back the second wave.
    run(2.0);
    ASSERT_EQ(monsters().size(), 1u);
    run(2.0);
    EXPECT_EQ(LoadEnemyManager::WaveNumber, 1) << "a monster is alive";
    EXPECT_FALSE(home->ui->Wave[0]->activeSelf());
    killAll();
    step(2);
    EXPECT_EQ(LoadEnemyManager::WaveNumber, 2);
    EXPECT_FALSE(LoadEnemyManager::IsLoadEnemy);
    EXPECT_TRUE(home->ui->Wave[0]->activeSelf()) << "the wave-2 banner";
    EXPECT_TRUE(eng::Log::contains("开始第二波"));
    EXPECT_TRUE(home->ui->StartTisp->activeSelf()) << "shown at the first spawn of wave 1";
}

TEST_F(LevelRun, AWaveTwoWithoutAFirstGroupAtSeatOneKeepsWaveNumberOne) {
    Item row;
    row.Time_1_1 = 1, row.Birth_1_1 = 1;
    // Wave 2 exists only at seat 2. The move to it shows in IsOneNumber, while WaveNumber and
    // LoadComplete keep their values from wave 1.
    row.Time_2_2_1 = 2, row.Birth_2_2_1 = 1;
    tables(row, {mix({1, 0, 0, 0})});
    build();
    run(2.5);
    killAll();
    step(2);
    EXPECT_TRUE(level->run->IsOneNumber);
    EXPECT_EQ(LoadEnemyManager::WaveNumber, 1);
    EXPECT_TRUE(level->run->LoadComplete) << "as wave 1 left it";
}

struct HalvingCase {
    const char* name;
    // Counts for one tier before and after halving. In the first case 5 becomes 2 and 3 becomes 1,
    // while 1 stays 1 and 0 stays 0, which gives a total of 4.
    std::array<int, 4> counts, halved;
    int total;
};

class RetryHalving : public LevelTest, public ::testing::WithParamInterface<HalvingCase> {};

TEST_P(RetryHalving, CountsAboveOneAreHalvedRoundedDown) {
    const HalvingCase& c = GetParam();
    Item row;
    row.Time_1_1 = 1, row.Birth_1_1 = 1;
    tables(row, {mix(c.counts, c.counts)});
    // Retry mode needs the failed level to equal the stored one, so both are 4.
    PlayeData::SetLevel(4);
    PlayeData::SetLevelFail(4);
    build();
    run(1.5);
    ASSERT_TRUE(level->run->IsLevelFail);
    // The longest stream has 9 monsters at one per second, so 12 s lets all of them come.
    run(12.0);
    std::array<int, 4> tier1{}, tier2{};
    for (GameObject* m : monsters()) {
        // The number follows the five letters of kulou. 1 to 4 belong to tier 1 and 5 to 8 to tier
        // 2, so kulou6 is counted in tier2[1].
        const int n = std::stoi(m->name().substr(5));
        (n <= 4 ? tier1[n - 1] : tier2[n - 5]) += 1;
    }
    EXPECT_EQ(tier1, c.halved);
    EXPECT_EQ(tier2, c.halved);
    // Both tiers carry the same counts, so the level total is twice that of one tier: 8 in the
    // first case.
    EXPECT_EQ(level->run->EnemyTotal, 2 * c.total);
    EXPECT_EQ(home->hud->duration, 2.0f * c.total) << "the bar's total is the halved count";
    EXPECT_TRUE(eng::Log::contains("失败怪物数量" + std::to_string(2 * c.total)));
}

INSTANTIATE_TEST_SUITE_P(Mixes, RetryHalving,
                         ::testing::Values(HalvingCase{"FiveOneZeroThree", {5, 1, 0, 3}, {2, 1, 0, 1}, 4},
                                           HalvingCase{"OddSevenAndTwo", {7, 2, 1, 9}, {3, 1, 1, 4}, 9},
                                           HalvingCase{"Empty", {0, 0, 0, 0}, {0, 0, 0, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelRun, OutsideRetryModeTheBarOpensWithTheLevelTotalAndCountsAreWhole) {
    Item row;
    // Differs on purpose from the 5 monsters that really come, which shows that the bar takes its
    // total from the table when counts are not halved.
    row.EnemyNum = 9;
    row.Time_1_1 = 1, row.Birth_1_1 = 1;
    tables(row, {mix({5, 0, 0, 0})});
    PlayeData::SetLevelFail(3);  // a death on another level
    build();
    step();
    EXPECT_FALSE(level->run->IsLevelFail);
    EXPECT_TRUE(home->hud->LevelProgress->activeSelf());
    EXPECT_EQ(home->hud->duration, 9.0f);
    EXPECT_TRUE(home->ui->GetIntoTisp->activeSelf()) << "the arrival tip, until the wave's banner takes its band";
    // The first monster comes after 1 s and the fifth four seconds later, so 6 s covers the whole
    // group.
    run(6.0);
    EXPECT_EQ(monsters().size(), 5u);
    EXPECT_FALSE(home->ground->activeSelf()) << "type 1 hides the home ground";
    EXPECT_EQ(level->run->LevelTxt->text(), "Level 1");
    EXPECT_EQ(home->gm->WinExportlDor.size(), 2u);
}

TEST_F(LevelRun, SetUpCutsTheAttackListToTheHeroAndClearsHomePickups) {
    Item row;
    row.Time_1_1 = 50, row.Birth_1_1 = 1;
    tables(row, {mix({1, 0, 0, 0})});
    // The home scene is built and started before the level, so that the tower and the pickup
    // already exist when the level sets itself up.
    home.emplace(scene());
    GameObject* tower = scene().createObject("HomeTower");
    home->gm->mAttackTager.emplace_back(tower);
    eng::Handle<GameObject> pickup = scene().createObject("log", home->gm->TreesylvarkPar);
    step();
    level.emplace(scene());
    step(2);
    ASSERT_EQ(home->gm->mAttackTager.size(), 1u);
    EXPECT_EQ(home->gm->mAttackTager[0].get(), home->heroObj);
    EXPECT_FALSE(pickup) << "pickups left lying at home are cleared";
    EXPECT_FALSE(tower->destroyed()) << "home towers are only dropped from the list";
}

TEST_F(LevelRun, AMissingSeatIsReportedOnceAndOnlyItsMonstersAreSkipped) {
    Item row;
    row.Time_1_1 = 1, row.Birth_1_1 = 1, row.Time_2_1 = 1, row.Birth_2_1 = 1;
    tables(row, {mix({3, 0, 0, 0})});
    home.emplace(scene());
    step();
    level.emplace(scene());
    // Index 1 is seat 2. It is cleared before the run starts counting, so the group there comes
    // due without a place to stand.
    level->run->BeWeird[1] = nullptr;  // the scene never set seat 2
    run(5.0);
    EXPECT_EQ(monsters().size(), 3u) << "seat 1's group still comes";
    int reports = 0;
    // Each matching log line adds 1. A single report is expected although three monsters were due
    // at that seat.
    for (const std::string& line : eng::Log::captured()) reports += line.find("a spawn seat (BeWeird) is not set") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

// --- the wave-skip offer ------------------------------------------------------------------

class WaveSkip : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        Item row;
        // All waits are 20 s or longer, so a monster that appears within a few frames can only
        // come from the offer.
        row.Time_1_1 = 20, row.Birth_1_1 = 1, row.Time_1_2 = 30, row.Birth_1_2 = 1;
        row.Time_2_1 = 25, row.Birth_2_1 = 1;
        row.Time_2_1_1 = 20, row.Birth_2_1_1 = 1;
        tables(row, {mix({1, 0, 0, 0})});
        build();
        eng::Scene::BuildScope b(scene());
        GameObject* t = scene().createObject("AdvanceTips");
        tips = t->addComponent<AdvanceTips>();
        t->addComponent<eng::BoxCollider>(Vec3(2.0f))->setTrigger(true);
        heroCollider = home->heroObj->getComponent<eng::BoxCollider>();
    }
    bool panelShown() const { return home->ui->AdvanceTipsPanel->activeSelf(); }
    void touch() {
        // The contact is made by calling the trigger method directly, and the step lets the result
        // take effect before it is checked.
        tips->onTriggerEnter(*heroCollider);
        step();
    }
    void leave() {
        tips->onTriggerExit(*heroCollider);
        step();
    }
    AdvanceTips* tips = nullptr;
    eng::BoxCollider* heroCollider = nullptr;
};

TEST_F(WaveSkip, CallingWaveOneSpawnsEveryFirstGroupAtOnceAndHidesTheMarkers) {
    step(2);
    EXPECT_EQ(markers().size(), 3u) << "one per waiting group";
    touch();
    ASSERT_TRUE(panelShown());
    leave();
    EXPECT_FALSE(panelShown()) << "walking away closes the offer";
    EXPECT_FALSE(AdvanceTips::IsAdvance_1);
    touch();
    home->offer->OnAdvance();
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(AdvanceTips::IsAdvance_1);
    step();
    // Seats 1 and 2 each send the first monster of their first group; seat 1's second group is not
    // called forward.
    EXPECT_EQ(monsters().size(), 2u) << "both seats' first groups";
    EXPECT_TRUE(markers().empty()) << "every marker hides in the same frame";
    // Index 1 is the second group of seat 1, whose 30 s have barely begun.
    EXPECT_EQ(level->run->TimeLevel_1[1] > 0.0f, true) << "second groups keep their timers";
    leave();
    touch();
    EXPECT_FALSE(panelShown()) << "wave 1 is under way";
}

TEST_F(WaveSkip, EachWaveCanBeCalledOnceAndWaveTwoIsOfferedAgain) {
    step();
    touch();
    home->offer->OnAdvance();
    // Past the 30 s of seat 1's second group, the last part of wave 1 still to come. Only then
    // does killing everything open wave 2.
    run(31.0);  // seat 1 group 2 keeps its own timer
    killAll();
    run(2.0);
    ASSERT_EQ(LoadEnemyManager::WaveNumber, 2);
    // The hero still counts as touching the spot since wave 1, so he has to leave before a new
    // contact can bring up the offer.
    leave();
    touch();
    ASSERT_TRUE(panelShown()) << "wave 2 is pending";
    // Closing the panel is not a call: the flag stays down, and the next contact offers the same
    // wave again.
    home->offer->OnClose();
    EXPECT_FALSE(AdvanceTips::IsAdvance_2);
    leave();
    touch();
    home->offer->OnAdvance();
    EXPECT_TRUE(AdvanceTips::IsAdvance_2);
    step();
    // Wave 2 has a single group, and it comes at once instead of after its 20 s.
    EXPECT_EQ(monsters().size(), 1u);
    leave();
    touch();
    EXPECT_FALSE(panelShown());
}

TEST_F(WaveSkip, NothingIsOfferedAfterAWin) {
    // The value a win leaves behind, set by hand so that no level has to be played through.
    LoadEnemyManager::WaveNumber = 0;
    touch();
    EXPECT_FALSE(panelShown());
}

// --- the outcome --------------------------------------------------------------------------

TEST_F(LevelRun, TheWinWaitsForEveryStreamNotJustTheFirstTier) {
    Item row;
    row.Time_1_1 = 1, row.Birth_1_1 = 1;
    // Birth 2 picks the second mix, with one monster in tier 1 and four in tier 3. Both streams
    // start together, but tier 3 goes on for about three seconds longer.
    row.Time_2_1_1 = 1, row.Birth_2_1_1 = 2;
    tables(row, {mix({1, 0, 0, 0}), mix({1, 0, 0, 0}, {}, {4, 0, 0, 0})});
    build();
    run(2.5);
    killAll();
    step(2);
    ASSERT_EQ(LoadEnemyManager::WaveNumber, 2);
    // Every monster dies as it comes; the tier-1 stream is done long before tier 3.
    bool wonEarly = false;
    for (int i = 0; i < 60 * 6; ++i) {
        step();
        // Read after the step and before the kill, so it tells whether a stream was still open
        // when the step judged the win. Since every monster dies at once, an open stream is all
        // that can hold the win back.
        const bool tierThreeLeft = level->run->RunningStreams() > 0;
        killAll();
        if (level->run->OnIsWin && tierThreeLeft) wonEarly = true;
        // LoadComplete can already be true while tier 3 still spawns, so it must not be enough for
        // a win.
        if (level->run->LoadComplete && tierThreeLeft) {
            EXPECT_FALSE(level->run->OnIsWin);
        }
    }
    EXPECT_FALSE(wonEarly);
    EXPECT_TRUE(level->run->OnIsWin) << "won once the last stream ended";
    run(5.0);
    EXPECT_TRUE(monsters().empty()) << "nothing spawns after the win";
}

TEST_F(LevelRun, TheWinNeedsEveryTimerRunOutAndEveryMonsterDead) {
    Item row;
    row.Time_1_1 = 1, row.Birth_1_1 = 1;
    // In wave 2 seat 1 spawns after 1 s and seat 2 only after 8 s, which leaves a long stretch
    // with an empty field and a running timer.
    row.Time_2_1_1 = 1, row.Birth_2_1_1 = 1, row.Time_2_2_1 = 8, row.Birth_2_2_1 = 1;
    tables(row, {mix({1, 0, 0, 0})});
    build();
    run(2.5);
    killAll();
    run(3.0);  // wave 2: seat 1 spawned, seat 2 still counting
    killAll();
    // About 4.5 s into wave 2, still short of seat 2's 8 s. The next run goes to about 8.5 s and
    // brings its monster.
    run(1.5);
    EXPECT_FALSE(level->run->OnIsWin) << "seat 2's timer still runs";
    run(4.0);
    ASSERT_EQ(monsters().size(), 1u);
    run(2.0);
    EXPECT_FALSE(level->run->OnIsWin) << "a monster is alive";
    killAll();
    step(2);
    EXPECT_TRUE(level->run->OnIsWin);
}

TEST_F(LevelRun, WinningRaisesTheLevelClearsTheFailMarkAndRemovesLevelTowers) {
    Item row;
    row.Time_1_1 = 1, row.Birth_1_1 = 1;
    row.Time_2_1_1 = 1, row.Birth_2_1_1 = 1;
    tables(row, {mix({1, 0, 0, 0})});
    // Level and fail mark agree, so this is a retry. The win must raise the first and clear the
    // second, and the counts of 1 are not changed by halving.
    PlayeData::SetLevel(4);
    PlayeData::SetLevelFail(4);
    build();
    step();
    // A tower built on a level pad during the run: its hit-point object is in the attack list.
    GameObject* holder = scene().createObject("Towers", &level->root->transform());
    GameObject* tower = scene().createObject("Bartizan", &holder->transform());
    tower->setTag("ArrowTower");
    // Kept as a handle because the win destroys the tower, and a plain pointer could not be
    // checked after that.
    eng::Handle<GameObject> towerHandle = tower;
    home->gm->mAttackTager.emplace_back(tower);
    // Opened by hand so that the win has a building panel to close.
    home->ui->FoundationPanel->setActive(true);
    run(2.5);
    killAll();
    // Wave 2 sends its one monster after 1 s, so it has come well before the second kill.
    run(4.0);
    killAll();
    step(3);
    ASSERT_TRUE(level->run->OnIsWin);
    EXPECT_EQ(PlayeData::GetLevel(), 5);
    EXPECT_EQ(PlayeData::GetLevelFail(), 0);
    EXPECT_EQ(LoadEnemyManager::WaveNumber, 0);
    EXPECT_TRUE(home->ui->Wave[1]->activeSelf());
    EXPECT_FALSE(home->ui->FoundationPanel->activeSelf());
    EXPECT_EQ(home->gm->BuildNum, 20);
    EXPECT_EQ(level->run->LevelTxt->text(), "Level 5");
    // Reported under the level just won, 4, although the stored level and the label already say 5.
    EXPECT_EQ(analytics->count("completed 关卡4"), 1);
    EXPECT_TRUE(eng::Log::contains("胜利"));
    EXPECT_FALSE(towerHandle) << "towers of the level are gone";
    EXPECT_FALSE(home->heroObj->destroyed()) << "the hero stays";
    ASSERT_EQ(home->gm->mAttackTager.size(), 1u) << "destroyed entries leave the list";
    // The conditions for a win still hold in this second, so a win handled anew would report twice
    // and raise the level to 6.
    run(1.0);
    EXPECT_EQ(analytics->count("completed 关卡4"), 1) << "the win is handled once";
    EXPECT_EQ(PlayeData::GetLevel(), 5);
}

} // namespace
} // namespace leveltest
