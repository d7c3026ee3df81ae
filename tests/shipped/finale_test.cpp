// How the shipped game ends and what it tells a fallen hero: winning the last level opens a
// victory screen over the arena with the campaign's figures, then the way home, where the portal
// door says the campaign is won; in a level the pads show the next tower's price, an
// unaffordable tower is greyed and a win points to the exits; a hero fallen with one piece of gear far behind the other is
// told which to raise.
#include "tests/shipped/ShippedGame.h"

#include "game/building/BuildController.h"
#include "game/building/Foundation.h"
#include "game/building/FoundationPanel.h"
#include "game/building/KeepCollider.h"
#include "game/building/ObjectiveLine.h"
#include "game/core/GameDataManager.h"
#include "game/core/PlayeData.h"
#include "game/flow/CampaignRecord.h"
#include "game/flow/GameManger.h"
#include "game/flow/LoadEnemyManager.h"
#include "game/flow/Portal.h"
#include "game/flow/UIManger.h"
#include "game/flow/VictoryPanel.h"
#include "game/flow/WinPanel.h"
#include "game/player/BlastFuse.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <map>

namespace shipped {
namespace {

using eng::GameObject;
using Sylvark::CampaignRecord;
using Sylvark::GameManger;
using Sylvark::PlayeData;

class Finale : public ShippedGame {
protected:
    GameManger* gm() { return GameManger::_instance.get(); }
    Sylvark::UIManger* ui() { return Sylvark::UIManger::_instance.get(); }
    Sylvark::LoadEnemyManager* levelRun() {
        return gm() && gm()->LevelObj ? gm()->LevelObj->getComponent<Sylvark::LoadEnemyManager>() : nullptr;
    }
    std::string objective() {
        auto* line = scene().findObjectOfType<Sylvark::ObjectiveLine>();
        return line && line->Label && line->Panel && line->Panel->activeInHierarchy() ? line->Label->text : "<hidden>";
    }
    Sylvark::Portal* homePortal() {
        for (auto* p : scene().findObjectsOfType<Sylvark::Portal>())
            if (p->Type == Sylvark::Portal::kHome) return p;
        return nullptr;
    }

    // A finished base before `level`, with gear and the campaign's figures so far.
    void savedGame(int level, int arms, int shield) {
        PlayeData::SetFirstLanding(1);
        PlayeData::SetBuildStage(8);
        PlayeData::SetMainBasel(2);
        PlayeData::SetEnclosingWallData(1);
        PlayeData::SetLevel(level);
        PlayeData::SetArms(arms);
        PlayeData::SetShield(shield);
    }
    void launchQuiet() {
        ServiceSettings noAds;  // no interstitial over the panels
        noAds.houseAds.fillRate = 0.0;
        launch(noAds);
        pressPlay();
    }
    // The start stands on the wave horn: its offer to call the wave pauses the game until
    // answered, and a player answers it.
    void answerWaveOffer() {
        if (ui()->AdvanceTipsPanel && ui()->AdvanceTipsPanel->activeInHierarchy())
            click(ui()->AdvanceTipsPanel->getComponentInChildren<eng::ui::Button>());
    }
    // Fells each skeleton as it appears until the level is won.
    void winLevel() {
        std::map<const GameObject*, int> seen;
        for (int f = 0; f < 60 * 300 && levelRun() && !levelRun()->OnIsWin; ++f) {
            answerWaveOffer();
            // Half a second after it appears (a skeleton sets its hit points as it starts), struck
            // as the hero's axe strikes: a bomber's fuse is lit by the blow.
            for (auto* h : scene().findObjectsOfType<Sylvark::Health>())
                if (h->type == 2 && h->Hp > 0.0f && f - seen.emplace(&h->gameObject(), f).first->second > 30) {
                    Sylvark::BlastFuse::Hit(*h);
                    h->RefreshHp(1e9f, 0);
                }
            step();
        }
        std::string shown;
        for (const auto& c : ui()->transform().children())
            if (c->gameObject().activeSelf()) shown += c->gameObject().name() + " ";
        ASSERT_TRUE(levelRun() && levelRun()->OnIsWin) << "ts " << eng::Time::timeScale() << " wave " << Sylvark::LoadEnemyManager::WaveNumber
                                                       << " alive " << gm()->mEnemyList.size() << " hero " << heroPosition().x << ","
                                                       << heroPosition().z << " shown " << shown;
    }
};

TEST_F(Finale, WinningTheLastLevelShowsTheCampaignsFiguresThenTheWayHome) {
    savedGame(30, 22, 44);
    Sylvark::GameDataManager::SetInt(CampaignRecord::kPlayTimeKey, 2 * 3600 + 5 * 60);
    Sylvark::GameDataManager::SetInt(CampaignRecord::kTriesKey, 33);
    Sylvark::GameDataManager::SetInt(CampaignRecord::kFelledKey, 3000);
    Sylvark::GameDataManager::SetInt(CampaignRecord::kGoldEarnedKey, 9000);
    launchQuiet();
    enterLevel();
    EXPECT_EQ(CampaignRecord::Tries(), 34) << "this run counts";
    const int felledBefore = CampaignRecord::Felled();
    const int monsters = static_cast<int>(levelRun()->dataArray1.EnemyNum);
    winLevel();
    for (int f = 0; f < 60 * 10 && !ui()->WinPanel->activeSelf(); ++f) step();
    ASSERT_TRUE(ui()->WinPanel->activeSelf());
    EXPECT_EQ(PlayeData::GetLevel(), 31);
    ASSERT_TRUE(click(ui()->WinPanel->getComponentInChildren<eng::ui::Button>()));

    GameObject* screen = scene().find("VictoryPanel");
    ASSERT_NE(screen, nullptr) << "the victory screen is up";
    auto* victory = screen->getComponent<Sylvark::VictoryPanel>();
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(victory->LevelsTxt->text, "30");
    EXPECT_EQ(victory->TriesTxt->text, "34");
    EXPECT_EQ(victory->TimeTxt->text.rfind("2 h 0", 0), 0u) << victory->TimeTxt->text;
    EXPECT_EQ(std::stoi(victory->FelledTxt->text), felledBefore + monsters) << "every skeleton of the last level";
    EXPECT_GE(std::stoi(victory->GoldTxt->text), 9000 + Sylvark::WinPanel::RewardFor(31)) << "the win's reward counts";
    const auto& exits = levelRun()->WinExportl;
    ASSERT_EQ(exits.size(), 2u);
    EXPECT_FALSE(exits[0]->activeSelf() || exits[1]->activeSelf()) << "no way on while the screen is up";

    // The way home has the focus and is pressed with the keyboard alone, like every screen.
    step();
    eng::ui::Button* focused = eng::ui::UiSystem::ensure(scene()).focus().focused();
    ASSERT_TRUE(focused && focused->transform().isChildOf(screen->transform())) << "the screen takes the focus";
    EXPECT_EQ(focused->gameObject().name(), "Close") << "Return home";
    eng::Input::instance().injectKey(eng::Key::Return, true);
    step();
    eng::Input::instance().injectKey(eng::Key::Return, false);
    step();
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FALSE(exits[0]->activeSelf()) << "no next level";
    ASSERT_TRUE(exits[1]->activeSelf()) << "the way home";
    step();
    EXPECT_EQ(objective(), Sylvark::ObjectiveLine::ExitsText(false)) << "the line points home";
    // The level's camera looks the other way from home's: the stick follows the view.
    for (int f = 0; f < 60 * 20 && gm()->IsCopy; ++f) {
        eng::Camera* cam = eng::Camera::mainOf(scene());
        ASSERT_NE(cam, nullptr);
        const eng::Vec3 d = exits[1]->transform().position() - heroPosition();
        const eng::Vec3 right = cam->transform().right(), ahead = cam->transform().forward();
        const eng::Vec2 stick(glm::dot(eng::Vec2(d.x, d.z), glm::normalize(eng::Vec2(right.x, right.z))),
                              glm::dot(eng::Vec2(d.x, d.z), glm::normalize(eng::Vec2(ahead.x, ahead.z))));
        eng::Input::instance().injectGamepadStick(glm::length(stick) > 0.2f ? glm::normalize(stick) : eng::Vec2(0.0f));
        step();
    }
    eng::Input::instance().injectGamepadStick(eng::Vec2(0.0f));
    EXPECT_FALSE(gm()->IsCopy) << "home again";
    step(2);
    Sylvark::Portal* door = homePortal();
    ASSERT_TRUE(door && door->leveltxt);
    EXPECT_EQ(door->leveltxt->text(), "Campaign won");
    EXPECT_EQ(objective(), "Campaign won — all 30 levels defended; chop, build and upgrade on");
    // Home from a level, the keep's mat still opens its card on every visit.
    auto* zone = scene().findObjectOfType<Sylvark::KeepCollider>();
    ASSERT_TRUE(zone && ui()->KeepPanel);
    const eng::Vec3 mat = zone->transform().position();
    eng::Vec3 out = mat - zone->transform().parent()->position();
    out.y = 0.0f;
    for (int visit = 0; visit < 2; ++visit) {
        walkTo(mat + glm::normalize(out) * 6.0f, 0.4f, 20.0);
        step(10);
        EXPECT_FALSE(ui()->KeepPanel->activeSelf()) << "visit " << visit;
        walkTo(mat, 0.3f, 20.0);
        step(10);
        EXPECT_TRUE(ui()->KeepPanel->activeSelf()) << "visit " << visit;
    }
}

// In a level: every pad shows the next tower's price before the hero steps on it, the tower
// buttons are greyed while the logs in hand fall short, and once the level is won the
// objective line points to the exit portals.
TEST_F(Finale, ALevelsPadsShowThePriceTheButtonsGreyAndTheWinPointsToTheExits) {
    savedGame(5, 10, 10);
    launchQuiet();
    enterLevel();
    ASSERT_TRUE(levelRun());
    EXPECT_EQ(objective(), "<hidden>") << "the level bar speaks during the fight";
    auto pads = gm()->LevelObj->getComponentsInChildren<Sylvark::Foundation>();
    ASSERT_GE(pads.size(), 2u);
    step();
    for (auto* p : pads) EXPECT_EQ(p->NumTxt->text(), std::to_string(gm()->BuildNum)) << "before anyone stands on it";
    Sylvark::Foundation* pad = pads[0];
    for (auto* p : pads)
        if (glm::distance(p->transform().position(), heroPosition()) < glm::distance(pad->transform().position(), heroPosition())) pad = p;
    gm()->CopyTreeNum = 5;
    walkTo(pad->transform().position(), 0.3f, 10.0);
    for (int f = 0; f < 120 && !ui()->FoundationPanel->activeSelf(); ++f) step();
    ASSERT_TRUE(ui()->FoundationPanel->activeSelf());
    auto* panel = ui()->FoundationPanel->getComponent<Sylvark::FoundationPanel>();
    ASSERT_TRUE(panel && panel->BartizanBut && panel->TurretBut);
    step();
    EXPECT_FALSE(panel->BartizanBut->interactable) << "5 logs do not pay " << gm()->BuildNum;
    EXPECT_FALSE(panel->TurretBut->interactable);
    EXPECT_FALSE(click(panel->BartizanBut.get()) && scene().findObjectOfType<Sylvark::BuildController>())
        << "a greyed button builds nothing";
    gm()->CopyTreeNum = 60;
    step();
    EXPECT_TRUE(panel->BartizanBut->interactable);
    const int price = gm()->BuildNum;
    ASSERT_TRUE(click(panel->BartizanBut.get()));
    step(2);
    EXPECT_EQ(gm()->BuildNum, price + Sylvark::FoundationPanel::kPriceStep);
    for (auto* p : pads) {
        if (p == pad) continue;
        EXPECT_EQ(p->NumTxt->text(), std::to_string(gm()->BuildNum)) << "the next tower's price";
    }
    EXPECT_NE(pad->NumTxt->text(), std::to_string(gm()->BuildNum)) << "the site's pad counts its own logs: " << pad->NumTxt->text();

    winLevel();
    for (int f = 0; f < 60 * 10 && !ui()->WinPanel->activeSelf(); ++f) step();
    ASSERT_TRUE(ui()->WinPanel->activeSelf());
    ASSERT_TRUE(click(ui()->WinPanel->getComponentInChildren<eng::ui::Button>()));
    step();
    const auto& exits = levelRun()->WinExportl;
    ASSERT_TRUE(exits.size() == 2 && exits[0]->activeSelf() && exits[1]->activeSelf());
    EXPECT_EQ(objective(), Sylvark::ObjectiveLine::ExitsText(true));
}

struct GearCase {
    const char* name;
    int arms, shield;
    const char* advice;  // a part of the advice, or "" for none
};
void PrintTo(const GearCase& c, std::ostream* os) { *os << c.name; }

const GearCase kGear[] = {
    {"ShieldFiveBehind", 12, 7, "raise the shield"},
    {"AxeSixBehind", 3, 9, "raise the axe"},
    {"FourApart", 9, 5, ""},
    {"Even", 6, 6, ""},
};

class FallenHero : public Finale, public ::testing::WithParamInterface<GearCase> {};

TEST_P(FallenHero, IsToldWhichPieceOfGearToRaise) {
    const GearCase& c = GetParam();
    savedGame(8, c.arms, c.shield);
    launchQuiet();
    enterLevel();
    auto* hero = Sylvark::PlayerController::_instance.get();
    ASSERT_NE(hero, nullptr);
    hero->getComponent<Sylvark::Health>()->RefreshHp(1e9f, 0);
    for (int f = 0; f < 60 && !ui()->DeathPanel->activeSelf(); ++f) step();
    ASSERT_TRUE(ui()->DeathPanel->activeSelf());
    const eng::ui::Text* advice = nullptr;
    for (auto* t : ui()->DeathPanel->getComponentsInChildren<eng::ui::Text>(true))
        if (t->gameObject().name() == "Advice") advice = t;
    ASSERT_NE(advice, nullptr);
    if (*c.advice == '\0') {
        EXPECT_FALSE(advice->gameObject().activeInHierarchy()) << advice->text;
    } else {
        EXPECT_TRUE(advice->gameObject().activeInHierarchy());
        EXPECT_NE(advice->text.find(c.advice), std::string::npos) << advice->text;
        EXPECT_NE(advice->text.find("blacksmith"), std::string::npos) << advice->text;
    }
}

INSTANTIATE_TEST_SUITE_P(Gear, FallenHero, ::testing::ValuesIn(kGear),
                         [](const ::testing::TestParamInfo<GearCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace shipped
