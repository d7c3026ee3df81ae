// Raids on the home base: the calm countdown, the raid at the spawn point, the interstitial
// after a raid is beaten at home.
#include "MonsterFixture.h"

#include <set>

namespace monstertest {
namespace {

constexpr const char* kMelee = "Test/Raid/melee";
constexpr const char* kRanged = "Test/Raid/ranged";
constexpr const char* kAdLine = "基地怪物死亡插屏";

GameObject* raiderTemplate(eng::Scene& s, const char* name) {
    GameObject* g = s.createObject(name);
    g->setTag("Enemy");
    g->addComponent<eng::NavMeshAgent>()->setSpeed(3.5f);
    auto* h = g->addComponent<Health>();
    h->type = 2;
    h->Hp = 75.0f;
    return g;
}

class BaseRaid : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        eng::Resources::registry().registerPrefab(kMelee, [](eng::Scene& s) { return raiderTemplate(s, "melee"); });
        eng::Resources::registry().registerPrefab(kRanged, [](eng::Scene& s) { return raiderTemplate(s, "ranged"); });
        GameObject* home = scene().createObject("BaseBrushMonster");
        spawnPoint = scene().createObject("EnemyParent", &home->transform());
        spawnPoint->transform().setPosition(Vec3(5.0f, 0.0f, 7.0f));
        raider = home->addComponent<BaseBrushMonster>();
        raider->EnemyParent = &spawnPoint->transform();
        raider->RaiderPath = {kMelee, kRanged};
        net->interstitialReady = true;
        BaseBrushMonster::IsBrush = true;
        PlayeData::SetBuildStage(BaseBrushMonster::kFirstRaidStage);  // the keep stands
        ui->Played = true;                                             // past the title screen
        IronManager::Instance()->Init();  // the ad wrappers hear the network's events
    }
    // Raiders under the spawn point (their coins land there too).
    int raiders() const {
        int n = 0;
        for (eng::Transform* c : spawnPoint->transform().children()) n += c->gameObject().compareTag("Enemy") && !c->gameObject().destroyed();
        return n;
    }
    // Runs until the next raid has come (at most `limit` seconds); its size, 0 if none came.
    int waitForRaid(double limit = BaseBrushMonster::kBrushTime + 1.0) {
        for (double t = 0; t < limit && gm->mEnemyList.empty(); t += 1.0 / 60.0) step();
        return static_cast<int>(gm->mEnemyList.size());
    }
    // Every listed monster loses its last hit point; Health removes them. Their coins, left
    // under the spawn point with nobody to pick them up, are swept away.
    void beatRaid() {
        for (auto& h : gm->mEnemyList)
            if (h) h->getComponent<Health>()->Hp = 0.0f;
        run(1.0);
        for (eng::Transform* c : spawnPoint->transform().children())
            if (!c->gameObject().compareTag("Enemy")) scene().destroy(&c->gameObject());
        net->onInterstitialAdClosed.fire();  // the player closes the interstitial that answered it
    }
    int interstitials() const { return net->count("showInterstitial"); }

    GameObject* spawnPoint = nullptr;
    BaseBrushMonster* raider = nullptr;
};

TEST_F(BaseRaid, FirstRaidComesAfterOneCalmAtTheSpawnPointAndHoldsTheCountdown) {
    run(BaseBrushMonster::kBrushTime - 0.1);
    EXPECT_EQ(raiders(), 0);
    EXPECT_NEAR(raider->BrushTime, 0.1f, 0.02f);
    EXPECT_FALSE(BaseBrushMonster::IsBaseBrushMonster);
    run(0.2);
    const int n = raiders();
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 5);
    EXPECT_TRUE(BaseBrushMonster::IsBaseBrushMonster);
    ASSERT_EQ(static_cast<int>(gm->mEnemyList.size()), n) << "every raider is listed";
    for (eng::Transform* c : spawnPoint->transform().children()) {
        ASSERT_TRUE(c->gameObject().compareTag("Enemy"));
        EXPECT_LT(glm::length(c->localPosition()), 1e-4f) << "all raiders start at the spawn point";
        EXPECT_FLOAT_EQ(c->gameObject().getComponent<eng::NavMeshAgent>()->speed(), 2.5f);
    }
    EXPECT_TRUE(raider->sphere.path() == kMelee || raider->sphere.path() == kRanged);
    run(60.0);
    EXPECT_EQ(raiders(), n) << "no second raid while the first one lives";
    EXPECT_FLOAT_EQ(raider->BrushTime, BaseBrushMonster::kBrushTime);
}

struct HoldCase {
    const char* name;
    bool atHome;
    int stage;
    bool liveMonster;     // a level monster listed and alive
    bool destroyedEntry;  // a monster destroyed without leaving the list
    bool raidComes;
};

class RaidCountdown : public BaseRaid, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(RaidCountdown, RunsOnlyAtHomeOnceTheKeepStandsWithNoMonsterAlive) {
    const HoldCase& c = GetParam();
    BaseBrushMonster::IsBrush = c.atHome;
    PlayeData::SetBuildStage(c.stage);
    if (c.liveMonster) gm->mEnemyList.push_back(target("Enemy", 2, Vec3(30, 0, 30)));
    if (c.destroyedEntry) {
        GameObject* gone = target("Enemy", 2, Vec3(30, 0, 30));
        gm->mEnemyList.push_back(gone);
        scene().destroy(gone);
    }
    run(BaseBrushMonster::kBrushTime + 5.0);
    EXPECT_EQ(raiders() > 0, c.raidComes);
    if (!c.raidComes) {
        EXPECT_FLOAT_EQ(raider->BrushTime, BaseBrushMonster::kBrushTime);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RaidCountdown,
                         ::testing::Values(HoldCase{"AtHomeAndCalm", true, 1, false, false, true},
                                           HoldCase{"LaterStage", true, 7, false, false, true},
                                           HoldCase{"BeforeTheKeep", true, 0, false, false, false},
                                           HoldCase{"InALevel", false, 1, false, false, false},
                                           HoldCase{"MonsterAliveAnywhere", true, 1, true, false, false},
                                           HoldCase{"DestroyedEntryDoesNotHoldIt", true, 1, false, true, true}),
                         [](const ::testing::TestParamInfo<HoldCase>& i) { return std::string(i.param.name); });

TEST_F(BaseRaid, RaidsHoldOneToFiveMeleeOrRangedSkeletons) {
    PlayeData::SetBuildStage(9);  // a grown base draws the full raids
    std::set<int> sizes;
    std::set<std::string> kinds;
    for (int raid = 0; raid < 40; ++raid) {
        const int n = waitForRaid();
        ASSERT_GE(n, 1) << "raid " << raid;
        ASSERT_LE(n, 5) << "raid " << raid;
        sizes.insert(n);
        for (auto& h : gm->mEnemyList) kinds.insert(h->name());
        beatRaid();
        ASSERT_TRUE(gm->mEnemyList.empty());
    }
    EXPECT_EQ(sizes, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(kinds, (std::set<std::string>{"melee", "ranged"}));
}

TEST_F(BaseRaid, TheFirstRaidsAreSmallAndGrowWithTheBase) {
    struct Grown {
        int stage, most;
    };
    for (Grown g : {Grown{1, 1}, Grown{6, 1}, Grown{7, 2}, Grown{8, 4}}) {
        SCOPED_TRACE(g.stage);
        PlayeData::SetBuildStage(g.stage);
        std::set<int> sizes;
        for (int raid = 0; raid < 16; ++raid) {
            sizes.insert(waitForRaid());
            beatRaid();
        }
        EXPECT_EQ(*sizes.begin(), 1);
        EXPECT_EQ(*sizes.rbegin(), g.most);
    }
}

TEST_F(BaseRaid, EachBeatenRaidShowsOneInterstitialAndTheNextComesOneCalmLater) {
    ASSERT_GT(waitForRaid(), 0);
    run(5.0);
    EXPECT_EQ(interstitials(), 0) << "not while the raid lives";
    beatRaid();
    EXPECT_EQ(interstitials(), 1);
    EXPECT_EQ(eng::Log::count(kAdLine), 1);
    EXPECT_FALSE(BaseBrushMonster::IsBaseBrushMonster);
    net->interstitialReady = true;  // the network has loaded the next one
    // The countdown started again when the last raider died and stood still under the
    // interstitial, closed at the end of beatRaid.
    run(BaseBrushMonster::kBrushTime - 0.5);
    EXPECT_EQ(raiders(), 0);
    ASSERT_GT(waitForRaid(1.0), 0);
    beatRaid();
    run(2.0);
    EXPECT_EQ(interstitials(), 2) << "two raids beaten, two interstitials";
}

TEST_F(BaseRaid, ARaidLeftForALevelIsAnsweredAfterTheRunAndLevelWavesNever) {
    ASSERT_GT(waitForRaid(), 0);
    // The hero walks through the portal: the monsters are cleared and a level run starts.
    BaseBrushMonster::IsBrush = false;
    gm->IsCopy = true;
    for (auto& h : gm->mEnemyList) scene().destroy(h.get());
    gm->mEnemyList.clear();
    gm->mEnemyList.push_back(target("Enemy", 2, Vec3(20, 0, 20), 50.0f));
    run(3.0);
    beatRaid();  // the level's wave dies inside the run
    EXPECT_EQ(interstitials(), 0);
    EXPECT_TRUE(BaseBrushMonster::IsBaseBrushMonster);
    gm->IsCopy = false;  // the run is over
    step();
    EXPECT_EQ(interstitials(), 1);
    EXPECT_EQ(eng::Log::count(kAdLine), 1);

    // A level wave beaten with no raid pending shows nothing.
    gm->IsCopy = true;
    gm->mEnemyList.push_back(target("Enemy", 2, Vec3(20, 0, 20), 50.0f));
    beatRaid();
    gm->IsCopy = false;
    run(2.0);
    EXPECT_EQ(interstitials(), 1);
}

} // namespace
} // namespace monstertest
