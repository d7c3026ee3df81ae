// A level-30 fight in the shipped game allocates nothing once warm: the runner's own scene, the
// hero walked through the home portal, a tower on every pad, the first wave called and all of it
// out. Skeletons fall all through the count (archers shooting, bombers blowing up, coins and
// lives dropped), so what a fight makes mid-way is counted too. Every operator new of this
// binary is counted (tests/support/CountingAllocator.cpp).
#include "tests/shipped/ShippedGame.h"

#include "game/core/PlayeData.h"
#include "game/core/PoolControl.h"
#include "game/flow/CampaignRecord.h"
#include "game/flow/GameManger.h"
#include "game/flow/LoadEnemyManager.h"
#include "game/flow/UIManger.h"
#include "game/building/Foundation.h"
#include "game/player/BlastFuse.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"

#include "tests/support/CountingAllocator.h"

namespace shipped {
namespace {

using Sylvark::GameManger;
using Sylvark::Health;
using Sylvark::LoadEnemyManager;
using Sylvark::PlayeData;

class LevelAllocations : public ShippedGame {
protected:
    GameManger* gm() { return GameManger::_instance.get(); }
    LoadEnemyManager* levelRun() {
        return gm() && gm()->LevelObj ? gm()->LevelObj->getComponent<LoadEnemyManager>() : nullptr;
    }

    // A finished base with level 30 ahead, the gear to stand in it, and no ads over the panels.
    void launchBeforeLevel30() {
        PlayeData::SetFirstLanding(1);
        PlayeData::SetBuildStage(8);
        PlayeData::SetMainBasel(2);
        PlayeData::SetEnclosingWallData(1);
        PlayeData::SetLevel(30);
        PlayeData::SetArms(22);
        PlayeData::SetShield(44);
        // and the gold of the levels before, so a coin picked up adds to what is saved
        PlayeData::SetGold(400);
        eng::Prefs::instance().setInt(Sylvark::CampaignRecord::kGoldEarnedKey, 25000);
        eng::Prefs::instance().setInt(Sylvark::CampaignRecord::kFelledKey, 2500);
        ServiceSettings noAds;
        noAds.houseAds.fillRate = 0.0;
        launch(noAds);
        pressPlay();
    }
    // A finished tower on every pad, archers and cannons in turn, as built ones stand.
    int placeTowers() {
        int n = 0;
        for (auto* pad : gm()->LevelObj->getComponentsInChildren<Sylvark::Foundation>()) {
            const char* path = n % 2 == 0 ? "Sylvark/Architecture/Bartizan1" : "Sylvark/Architecture/Bartizan3";
            eng::GameObject* t = scene().instantiate(eng::Resources::load(path), pad->ParentNode);
            if (!t) continue;
            t->transform().setPosition(pad->transform().position());
            if (auto* hp = t->getComponentInChildren<Health>()) gm()->mAttackTager.emplace_back(&hp->gameObject());
            ++n;
        }
        return n;
    }
    // The offer to call the wave early pauses the game until answered; a player answers it.
    void answerWaveOffer() {
        auto* ui = Sylvark::UIManger::_instance.get();
        if (ui && ui->AdvanceTipsPanel && ui->AdvanceTipsPanel->activeInHierarchy())
            click(ui->AdvanceTipsPanel->getComponentInChildren<eng::ui::Button>());
    }
    void keepHeroAlive() {
        if (auto* hero = Sylvark::PlayerController::_instance.get())
            if (auto* hp = hero->getComponent<Health>()) hp->Hp = hp->MaxHp;
    }
    // The skeleton nearest the hero felled, as his axe strikes (a bomber's fuse is lit by the
    // blow); what it drops lies where he stands.
    bool fellOne() {
        Health* nearest = nullptr;
        float best = 1e30f;
        for (const auto& m : gm()->mEnemyList)
            if (auto* h = m ? m->getComponent<Health>() : nullptr; h && h->started() && h->Hp > 0.0f)
                if (const float d = glm::length(m->transform().position() - heroPosition()); d < best) {
                    best = d;
                    nearest = h;
                }
        if (!nearest) return false;
        Sylvark::BlastFuse::Hit(*nearest);
        nearest->RefreshHp(1e9f, 0);
        return true;
    }
    int activeCopies(const char* pool) {
        int n = 0;
        if (auto* sub = Sylvark::PoolControl::Instance().Find(pool))
            for (const auto& h : sub->pool()) n += h && h->activeSelf();
        return n;
    }
};

TEST_F(LevelAllocations, ALevel30FightAllocatesNothingOnceTheWaveIsOut) {
    launchBeforeLevel30();
    enterLevel();
    ASSERT_NE(levelRun(), nullptr);
    ASSERT_GT(placeTowers(), 0);
    // Warm: the first wave called and every group of it out, the first of each kind of death
    // and pickup seen (a skeleton felled every two seconds, its coins picked up).
    const int goldBefore = PlayeData::GetGold();
    bool spawning = false;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        answerWaveOffer();
        keepHeroAlive();
        if (frame % 120 == 0 && spawning) fellOne();
        step();
        spawning = spawning || levelRun()->RunningStreams() > 0;
        if (spawning && levelRun()->RunningStreams() == 0 && frame > 60 * 20 && PlayeData::GetGold() > goldBefore) break;
    }
    ASSERT_TRUE(spawning) << "the wave came";
    ASSERT_EQ(levelRun()->RunningStreams(), 0) << "every group of the wave is out";
    ASSERT_GT(PlayeData::GetGold(), goldBefore) << "the hero picked up coins";
    const int alive = static_cast<int>(gm()->mEnemyList.size());
    const int coins = activeCopies(Health::kCoinPath), gold = PlayeData::GetGold();

    long long allocations = 0;
    int felled = 0;
    for (int i = 0; i < 600; ++i) {
        answerWaveOffer();
        keepHeroAlive();
        if (i % 30 == 0) felled += fellOne();
        allocations += eng::test::allocationsDuring([&] { step(); });
        ASSERT_EQ(levelRun()->RunningStreams(), 0) << "no monster is made during the count";
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(alive, 40) << "a level-30 wave";
    EXPECT_GE(felled, 15);
    EXPECT_GT(activeCopies(Health::kCoinPath) + (PlayeData::GetGold() - gold), coins) << "the fallen dropped coins";
    EXPECT_GT(PlayeData::GetGold(), gold) << "and the hero picked some up";
}

} // namespace
} // namespace shipped
