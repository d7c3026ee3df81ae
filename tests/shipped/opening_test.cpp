// The opening of the shipped game: raids wait for PLAY and the keep and are announced, the ads
// stop the world and are capped, a death at home fails no level, the hero turns to what hits
// him and a pad pays wherever he stands on it.
#include "tests/shipped/ShippedGame.h"

#include "content/prefabs/building/BuildingModels.h"
#include "content/prefabs/home/HomeScene.h"

#include "game/building/BuildController.h"
#include "game/core/PlayeData.h"
#include "game/flow/CircleProcess.h"
#include "game/flow/DeathPanel.h"
#include "game/flow/GameManger.h"
#include "game/flow/PausePanel.h"
#include "game/flow/UIManger.h"
#include "game/monsters/BaseBrushMonster.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"
#include "game/services/ads/HouseAdNetwork.h"
#include "game/services/ads/IronManager.h"
#include "game/services/ads/ShowInterstitialScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <string>

namespace shipped {
namespace {

using Sylvark::BaseBrushMonster;
using Sylvark::GameManger;
using Sylvark::PlayeData;

GameManger* manager() { return GameManger::_instance.get(); }
// Counts entries that still point at a living object: an empty handle or a destroyed monster left
// in the list adds 0. With no manager the count is 0, so a test that expects monsters fails rather
// than crashes.
int monsters() {
    int n = 0;
    if (GameManger* gm = manager())
        for (auto& h : gm->mEnemyList) n += h && !h->destroyed();
    return n;
}

class Opening : public ShippedGame {
protected:
    // Searches the scene afresh on every call, so nothing is held over a relaunch. Null when the
    // scene has no such component.
    BaseBrushMonster* raids() { return scene().findObjectOfType<BaseBrushMonster>(); }
    // A missing raid component or banner counts as not shown, the same as a hidden one.
    bool bannerShown() {
        BaseBrushMonster* r = raids();
        return r && r->Banner && r->Banner->activeInHierarchy();
    }
    // A saved base whose keep stands, the hero at home with nothing on his back.
    static void keepBuilt() {
        // Writes saved data, so it is called before launch() and the game starts from it.
        PlayeData::SetFirstLanding(1);
        PlayeData::SetBuildStage(1);
    }
};

// --- raids ---------------------------------------------------------------------------------

TEST_F(Opening, NoRaidComesWhileTheTitleScreenIsUp) {
    keepBuilt();
    launch();
    run(90.0);
    EXPECT_EQ(monsters(), 0) << "the hero is held on the title screen; nothing may attack him";
    EXPECT_FALSE(bannerShown());
    pressPlay();
    // One second past a whole calm, so the spawn falls inside this run and not on its last frame.
    run(BaseBrushMonster::kBrushTime + 1.0);
    EXPECT_GT(monsters(), 0) << "the first raid comes one calm after PLAY";
}

TEST_F(Opening, NoRaidComesBeforeTheKeepStands) {
    launch();
    pressPlay();
    // Three whole calms, enough for several raids if the missing keep did not hold them back.
    run(3 * BaseBrushMonster::kBrushTime);
    EXPECT_EQ(monsters(), 0);
    EXPECT_FALSE(bannerShown());
    // The stage changes under the running game, with no relaunch: the raid has to notice the new
    // value by itself and then come within one calm.
    PlayeData::SetBuildStage(1);  // the keep is finished
    run(BaseBrushMonster::kBrushTime + 1.0);
    EXPECT_GT(monsters(), 0);
}

TEST_F(Opening, TheLastTenSecondsOfTheCalmAreAnnouncedAtTheSpawnPoint) {
    keepBuilt();
    launch();
    pressPlay();
    BaseBrushMonster* r = raids();
    ASSERT_NE(r, nullptr);
    // BrushTime is what is left of the calm. This stops half a second before the warning is due;
    // the next run of 1.0 ends half a second into it, so both sides of the threshold are seen.
    run(r->BrushTime - BaseBrushMonster::kWarnSeconds - 0.5);
    EXPECT_FALSE(bannerShown()) << "not yet";
    EXPECT_EQ(r->Marker(), nullptr);
    run(1.0);
    ASSERT_TRUE(bannerShown());
    auto* label = r->Banner->getComponentInChildren<eng::ui::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Skeletons are coming!");
    ASSERT_NE(r->Marker(), nullptr) << "a countdown marker";
    auto* marker = r->Marker()->getComponent<Sylvark::CircleProcess>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Target.get(), &r->EnemyParent->gameObject()) << "over the raid's spawn point";
    EXPECT_TRUE(r->Marker()->transform().isChildOf(*manager()->ProcessPar)) << "among the HUD's markers";
    EXPECT_EQ(monsters(), 0);
    // Half a second of the warning has already passed, so a run of its full length ends about half
    // a second after the countdown reaches zero.
    run(BaseBrushMonster::kWarnSeconds);
    EXPECT_GT(monsters(), 0) << "the raid came when the marker ran out";
    EXPECT_FALSE(bannerShown());
    EXPECT_EQ(r->Marker(), nullptr);
}

// --- ads -----------------------------------------------------------------------------------

// How an ad on screen ends.
enum class Ending { Closed, VideoWatchedThenClosed, VideoClosedEarly, ShowFailed };

struct FreezeCase {
    const char* name;
    Ending ending;
    bool deathPanelFirst;  // the death panel had frozen the game before the ad
};

// GoogleTest finds this overload through the namespace of FreezeCase and prints the name in its
// messages instead of the raw bytes.
void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }

// Built on Opening for raids() and keepBuilt(); the parameter says how the ad ends and what scale
// the world had before it.
class AdFreeze : public Opening, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(AdFreeze, StopsTheWorldAndGivesBackTheScaleItFound) {
    const FreezeCase& c = GetParam();
    keepBuilt();
    ServiceSettings settings;
    // The load takes half a second, and the run of one second after PLAY covers it. The video's 3
    // seconds decide below whether it is watched or cut short, and a zero wait lets an
    // interstitial show in a fresh install.
    settings.houseAds.loadLatency = 0.5;
    settings.houseAds.videoSeconds = 3.0;
    settings.houseAds.firstInterstitialAfter = 0.0;
    if (c.ending == Ending::ShowFailed) settings.houseAds.fillRate = 0.0;  // nothing ever loads
    launch(settings);
    pressPlay();
    run(1.0);  // the first interstitial and video load
    BaseBrushMonster* r = raids();
    ASSERT_NE(r, nullptr);
    const float before = c.deathPanelFirst ? 0.0f : 1.0f;
    // The frozen state is made by setting the scale directly; no death panel opens here. The ad
    // must then give back 0, where a plain reset to 1 would set the world moving.
    if (c.deathPanelFirst) eng::Time::setTimeScale(0.0f);

    IronManager* iron = IronManager::Instance();
    ASSERT_NE(iron, nullptr);
    const bool video = c.ending == Ending::VideoWatchedThenClosed || c.ending == Ending::VideoClosedEarly;
    // The failing case asks through the wrapper itself. No overlay comes up, so the block with the
    // checks under the ad is skipped and the scale has to come back without any close.
    if (c.ending == Ending::ShowFailed) ShowInterstitialScript::Instance()->ShowOK();  // the network has none to show
    else if (video) iron->showVideo([] {});
    else iron->showChaping();
    // Read before any frame is stepped, so the call that asks for the ad must stop the clock
    // itself.
    EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "the ad stops the world at once";
    if (c.ending != Ending::ShowFailed) {
        step(2);
        ASSERT_NE(houseAds()->overlay(), HouseAdNetwork::Overlay::None);
        // The countdown and the hero's position are noted under the ad and compared after seconds
        // of it: a scale of 0 has to hold back the game's own timers and movement as well.
        const float calm = r->BrushTime;
        auto* hero = Sylvark::PlayerController::_instance.get();
        ASSERT_NE(hero, nullptr);
        const eng::Vec3 at = hero->transform().position();
        // With a 3 second video, 4 seconds run past its end and 1 second leaves it unfinished. The
        // interstitial also stays up for 4.
        run(c.ending == Ending::VideoClosedEarly ? 1.0 : 4.0);
        EXPECT_EQ(eng::Time::timeScale(), 0.0f);
        EXPECT_FLOAT_EQ(r->BrushTime, calm) << "the raid countdown waits";
        EXPECT_LT(glm::length(hero->transform().position() - at), 1e-4f);
        houseAds()->pressClose();
    }
    step(2);
    EXPECT_EQ(houseAds()->overlay(), HouseAdNetwork::Overlay::None);
    EXPECT_EQ(eng::Time::timeScale(), before);
}

// Four endings over a running world, then two over a frozen one. For the first four the scale must
// return to 1, for the last two to 0.
const FreezeCase kFreezeCases[] = {
    {"InterstitialClosed", Ending::Closed, false},
    {"VideoWatchedThenClosed", Ending::VideoWatchedThenClosed, false},
    {"VideoClosedEarly", Ending::VideoClosedEarly, false},
    {"InterstitialFailedToShow", Ending::ShowFailed, false},
    {"OverTheDeathPanel", Ending::Closed, true},
    {"VideoOverTheDeathPanel", Ending::VideoClosedEarly, true},
};

// The name becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Endings, AdFreeze, ::testing::ValuesIn(kFreezeCases),
                         [](const ::testing::TestParamInfo<FreezeCase>& info) { return std::string(info.param.name); });

// The pause card and an ad hold the same clock: whichever goes first, the world waits for both.
TEST_F(Opening, APauseAndAnAdTogetherKeepTheWorldStillUntilBothAreGone) {
    keepBuilt();
    ServiceSettings settings;
    settings.houseAds.loadLatency = 0.5;
    settings.houseAds.firstInterstitialAfter = 0.0;
    launch(settings);
    pressPlay();
    run(1.0);
    auto* pause = Sylvark::PausePanel::_instance.get();
    ASSERT_NE(pause, nullptr);
    IronManager* iron = IronManager::Instance();
    ASSERT_NE(iron, nullptr);

    iron->showChaping();
    step(2);
    ASSERT_NE(houseAds()->overlay(), HouseAdNetwork::Overlay::None);
    // The holds overlap here: ad up, pause up, ad gone, pause gone. If each merely saved and
    // restored the scale, the ad would save 1 and the pause 0; closing the ad would put back 1
    // under the pause card, and resuming would then put back 0 and leave the world frozen.
    pause->Open();  // a lost focus pauses over the ad
    houseAds()->pressClose();
    step(2);
    EXPECT_EQ(houseAds()->overlay(), HouseAdNetwork::Overlay::None);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "the ad closed under the pause card";
    pause->OnResume();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);

    run(100.0);  // past the cap's 90 s of play
    iron->showChaping();
    step(2);
    ASSERT_NE(houseAds()->overlay(), HouseAdNetwork::Overlay::None);
    // Now the pause lies wholly inside the ad: it opens and is lifted while the ad is still up. A
    // resume that simply set the scale to 1 would start the world behind the ad.
    pause->Open();
    pause->OnResume();
    EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "the pause lifted under the ad";
    houseAds()->pressClose();
    step(2);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(Opening, TheNetworkCapsInterstitialsButNeverVideos) {
    ServiceSettings settings;
    settings.houseAds.loadLatency = 0.5;
    settings.houseAds.videoSeconds = 1.0;
    launch(settings);
    pressPlay();
    IronManager* iron = IronManager::Instance();
    ASSERT_NE(iron, nullptr);
    // Reports whether an interstitial came up and closes it if so, leaving the screen free for the
    // next request. The call takes about 7 seconds, which count in the timings below.
    auto askForInterstitial = [&] {
        iron->showChaping();
        run(7.0);  // past the wrapper's one retry
        const bool shown = houseAds()->overlay() == HouseAdNetwork::Overlay::Interstitial;
        if (shown) houseAds()->pressClose();
        step(2);
        return shown;
    };
    // True for exactly one reward: none, or the same one paid twice, both fail. The run of 2
    // seconds outlasts the 1 second video. The callback writes to a local of this lambda, so the
    // ad is closed and stepped before returning.
    auto watchVideo = [&] {
        run(1.0);  // the next video loads
        int rewards = 0;
        iron->showVideo([&rewards] { ++rewards; });
        run(2.0);
        houseAds()->pressClose();
        step(2);
        return rewards == 1;
    };

    run(60.0);
    EXPECT_FALSE(askForInterstitial()) << "none in a fresh install's first three minutes";
    EXPECT_TRUE(watchVideo()) << "the player asked for the video";
    // 60 seconds, about 7 for the refused request and 3 for the video come before this, so the
    // next request falls at about 190 seconds, past the first 180.
    run(120.0);
    ASSERT_TRUE(askForInterstitial()) << "three minutes in";
    // The refused request ends about 37 seconds after the last ad closed. Two videos and 60 more
    // seconds bring the one after it to roughly 100, past the 90.
    run(30.0);
    EXPECT_FALSE(askForInterstitial()) << "a second one within 90 s is declined";
    EXPECT_TRUE(watchVideo());
    EXPECT_TRUE(watchVideo()) << "videos, one after the other";
    run(60.0);
    EXPECT_TRUE(askForInterstitial()) << "90 s of play later";

    // The install's first minutes are over for good: a relaunch does not start them again.
    relaunch(settings);
    pressPlay();
    // The lambdas hold this variable by reference, so fetching the new instance here is what makes
    // them use the relaunched game. An interstitial was shown just before the relaunch, so the
    // check also expects that the 90 second gap does not carry over.
    iron = IronManager::Instance();
    run(1.0);
    EXPECT_TRUE(askForInterstitial());
}

TEST_F(Opening, TheCapSettingsComeFromTheServiceSettings) {
    ServiceSettings settings;
    settings.houseAds.loadLatency = 0.5;
    settings.houseAds.firstInterstitialAfter = 10.0;
    settings.houseAds.interstitialInterval = 20.0;
    launch(settings);
    pressPlay();
    run(10.0);
    IronManager::Instance()->showChaping();
    step(2);
    ASSERT_EQ(houseAds()->overlay(), HouseAdNetwork::Overlay::Interstitial);
    houseAds()->pressClose();
    // 15 seconds after the close is still inside the 20 second interval; 6 more make 21, just past
    // it.
    run(15.0);
    EXPECT_TRUE(houseAds()->interstitialCapped());
    run(6.0);
    EXPECT_FALSE(houseAds()->interstitialCapped());
}

// --- death at home -------------------------------------------------------------------------

TEST_F(Opening, ADeathAtHomeFailsNoLevel) {
    keepBuilt();
    PlayeData::SetLevel(3);
    PlayeData::SetLevelFail(0);
    launch();
    pressPlay();
    auto* hero = Sylvark::PlayerController::_instance.get();
    ASSERT_NE(hero, nullptr);
    auto* health = hero->gameObject().getComponent<Sylvark::Health>();
    ASSERT_NE(health, nullptr);
    // One point more than he has left, so a single blow fells him whatever his hit points are.
    health->RefreshHp(health->Hp + 1.0f, 0);
    step(2);
    auto* ui = Sylvark::UIManger::_instance.get();
    ASSERT_TRUE(ui && ui->DeathPanel && ui->DeathPanel->activeInHierarchy());
    auto* panel = ui->DeathPanel->getComponent<Sylvark::DeathPanel>();
    ASSERT_TRUE(panel && panel->Body);
    EXPECT_EQ(panel->Body->text, "You fell — you wake at the keep");
    EXPECT_EQ(PlayeData::GetLevelFail(), 0) << "the next attempt at level 3 is not halved";
    // The fail count is read after the fall and again after the revival, so neither step may add
    // to it.
    panel->OnResurrection();
    step(2);
    EXPECT_EQ(PlayeData::GetLevelFail(), 0);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    // Read from the instance again and not through the earlier pointer, which belongs to the hero
    // who fell.
    ASSERT_NE(Sylvark::PlayerController::_instance.get(), nullptr) << "a new hero wakes at home";
}

TEST_F(Opening, AtHomeTheHeroGetsHisBreathBackOnlyWhileNoMonsterIsAbout) {
    keepBuilt();
    launch();
    pressPlay();
    auto* hero = Sylvark::PlayerController::_instance.get();
    ASSERT_NE(hero, nullptr);
    auto* health = hero->gameObject().getComponent<Sylvark::Health>();
    ASSERT_NE(health, nullptr);
    const float half = health->MaxHp * 0.5f;

    // A skeleton far off at the forest's edge: no rest while it lives.
    eng::GameObject* m = scene().instantiate(eng::Resources::load("Sylvark/Enemy/kulou1"));
    ASSERT_NE(m, nullptr);
    m->transform().setPosition(hero->transform().position() + eng::Vec3(0, 0, 40.0f));
    // The test made this monster, not a raid, so it enters it in the manager's list by hand.
    manager()->mEnemyList.emplace_back(m);
    health->Hp = half;
    // Two seconds longer than the rest delay, so a hero who ignored the skeleton would have begun
    // to heal by now.
    run(Sylvark::Health::kRestDelay + 2.0);
    EXPECT_FLOAT_EQ(health->Hp, half);

    // Gone: after a few seconds of calm he heals, never beyond his full hit points.
    manager()->mEnemyList.clear();
    scene().destroy(m);
    // Ends one second short of the delay. The next 10 seconds hold that last second and about 9 of
    // healing, which must bring back more than a tenth of his full hit points: from 50 of 100 to
    // above 60.
    run(Sylvark::Health::kRestDelay - 1.0);
    EXPECT_FLOAT_EQ(health->Hp, half) << "not at once";
    run(10.0);
    EXPECT_GT(health->Hp, half + 0.1f * health->MaxHp);
    // Long enough to fill up; the exact match with MaxHp then shows that healing stops there.
    run(60.0);
    EXPECT_FLOAT_EQ(health->Hp, health->MaxHp);
}

// --- the hero in a fight -------------------------------------------------------------------

TEST_F(Opening, TheStandingHeroTurnsToAnArcherBehindHimAndStrikesIt) {
    keepBuilt();
    launch();
    pressPlay();
    auto* hero = Sylvark::PlayerController::_instance.get();
    ASSERT_NE(hero, nullptr);
    // 1.8 units straight behind his back. No walking input is given, so he has to turn by himself
    // to land a blow.
    const eng::Vec3 behind = hero->transform().position() - hero->transform().forward() * 1.8f;
    eng::GameObject* archer = scene().instantiate(eng::Resources::load("Sylvark/Enemy/kulou2"));
    ASSERT_NE(archer, nullptr);
    archer->transform().setPosition(behind);
    manager()->mEnemyList.emplace_back(archer);
    step();
    auto* hp = archer->getComponent<Sylvark::Health>();
    ASSERT_NE(hp, nullptr);
    const float full = hp->Hp;
    run(3.0);
    EXPECT_LT(hp->Hp, full) << "struck although it came from behind";
}

// --- pads ------------------------------------------------------------------------------------

struct PadSpot {
    const char* name;
    eng::Vec2 via;     // a point off the pad the hero walks to first, relative to its centre
    eng::Vec2 offset;  // where he stands, relative to the pad's centre
};

void PrintTo(const PadSpot& c, std::ostream* os) { *os << c.name; }

class PadPays : public Opening, public ::testing::WithParamInterface<PadSpot> {};

TEST_P(PadPays, AnywhereOnTheGlowingPad) {
    const PadSpot& c = GetParam();
    PlayeData::SetTree(60);
    launch();
    pressPlay();
    const eng::Vec3 pad = content::home::kPadPositions[0];  // the keep's
    // He walks to a point outside the pad first, so he comes onto it from the side under test and
    // does not cross its middle.
    ASSERT_TRUE(walkTo(pad + eng::Vec3(c.via.x, 0, c.via.y), 0.4f));
    ASSERT_TRUE(walkTo(pad + eng::Vec3(c.offset.x, 0, c.offset.y), 0.3f, 6.0));
    // Counted on arrival, as logs may already be paid during the last steps of the walk.
    const int carried = PlayeData::GetTree();
    run(2.0);
    // Two seconds at that pace would take about 20 logs; asking for 10 leaves room for a slow
    // start.
    EXPECT_LE(PlayeData::GetTree(), carried - 10) << "one log every 0.1 s while he stands there";
    auto* site = scene().findObjectOfType<Sylvark::BuildController>();
    ASSERT_NE(site, nullptr);
    // A lighter load alone could mean lost logs, so the site's own count must have moved as well.
    EXPECT_LT(site->Num, site->IsNumber) << "the logs reached the site";
}

// Stepping off the pad and back raises a second site on it; both pay into the one saved price,
// so the building takes exactly its cost, however many sites drew on the hero's back.
TEST_F(Opening, AKeepPaidFromTwoVisitsTakesExactlyItsPrice) {
    const int price = content::buildCost(2);  // the keep's
    // The first visit stays 1 second, about 10 logs. A price above 20 makes sure the keep is not
    // finished by then and a second visit is needed.
    ASSERT_GT(price, 20);
    // The spare log shows an error either way: for a price of 30 he carries 31 and must end with
    // 1. With 0 left he paid too much, with 2 too little.
    PlayeData::SetTree(price + 1);
    launch();
    pressPlay();
    const eng::Vec3 pad = content::home::kPadPositions[0];
    const eng::Vec3 off = pad + eng::Vec3(-7.0f, 0.0f, 0.0f);
    const eng::Vec3 on = pad + eng::Vec3(-3.1f, 0.0f, 0.0f);  // on the pad's edge, clear of the scaffold
    // Ends as soon as the keep stands; the limit of 12 keeps a site that is never finished from
    // looping for ever.
    for (int visit = 0; visit < 12 && PlayeData::GetBuildStage() < 1; ++visit) {
        ASSERT_TRUE(walkTo(off, 0.8f));
        ASSERT_TRUE(walkTo(on, 0.3f, 6.0));
        // The short first stay leaves a part-paid site behind. Later stays of 20 seconds are time
        // for up to 200 logs.
        run(visit == 0 ? 1.0 : 20.0);
    }
    // Gives any site still drawing logs time to take one too many before the load is counted.
    run(2.0);
    ASSERT_GE(PlayeData::GetBuildStage(), 1) << "the keep stands";
    EXPECT_EQ(PlayeData::GetTree(), 1) << "one log more than the price stays on his back";
}

// Offsets are x and z from the pad's centre, negative being west and south. The spots lie 3.1 to
// about 3.45 units out, the farthest being JustInside at (-3.3, 1.0); the approach points are 6 or
// more out.
const PadSpot kPadSpots[] = {
    {"WestEdge", {-6.0f, 0.0f}, {-3.1f, 0.0f}},
    {"SouthEdge", {0.0f, -6.0f}, {0.0f, -3.1f}},
    {"SouthWestRim", {-6.0f, -3.0f}, {-2.9f, -1.6f}},
    {"JustInside", {-6.0f, 1.0f}, {-3.3f, 1.0f}},
};

INSTANTIATE_TEST_SUITE_P(Spots, PadPays, ::testing::ValuesIn(kPadSpots),
                         [](const ::testing::TestParamInfo<PadSpot>& info) { return std::string(info.param.name); });

} // namespace
} // namespace shipped
