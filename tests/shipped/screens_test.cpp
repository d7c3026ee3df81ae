// What the shipped home screen says and does: the keep's mat opens its card on every visit and
// the card names the keep as a player would, the skill bar carries its caption, buildings turn
// see-through while the hero is behind them, the yard's stock is no louder than a pad, the shop names how good a rate is, and a bomber
// felled by another's blast lies still and stays harmless.
#include "tests/shipped/ShippedGame.h"

#include "game/building/ArchitectureManager.h"
#include "game/building/BuildingFade.h"
#include "game/building/Foundation.h"
#include "game/building/KeepCollider.h"
#include "game/building/KeepPanel.h"
#include "game/building/ShopPanel.h"
#include "game/core/PlayeData.h"
#include "game/flow/GameManger.h"
#include "game/flow/GuidePanel.h"
#include "game/flow/UIManger.h"
#include "game/monsters/BlastMonster.h"
#include "game/player/BlastFuse.h"
#include "game/player/Health.h"
#include "game/wood/LoggingField.h"

#include "content/prefabs/building/BuildingModels.h"
#include "content/prefabs/monsters/MonsterPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace shipped {
namespace {

using eng::GameObject;
using Sylvark::GameManger;
using Sylvark::PlayeData;

class HomeScreens : public ShippedGame {
protected:
    GameManger* gm() { return GameManger::_instance.get(); }
    GameObject* keepCard() { return Sylvark::UIManger::_instance ? Sylvark::UIManger::_instance->KeepPanel.get() : nullptr; }
    std::string keepLevelRow() {
        auto* p = keepCard() ? keepCard()->getComponent<Sylvark::KeepPanel>() : nullptr;
        return p && p->Level ? p->Level->text : "<none>";
    }

    // A guide page that came up (the keep's, once it stands) is read and closed with its OK.
    void answerGuide() {
        auto* ui = Sylvark::UIManger::_instance.get();
        auto* guide = ui && ui->GuideTipsPanel ? ui->GuideTipsPanel->getComponent<Sylvark::GuidePanel>() : nullptr;
        if (!guide) return;
        for (const auto& page : guide->GuideUi)
            if (page && page->activeInHierarchy()) click(page->getComponentInChildren<eng::ui::Button>());
        step();
    }

    // Steps off the keep's mat and back on `times` times; how often the card was up on the mat
    // and down off it.
    int visitsThatOpened(int times) {
        auto* zone = scene().findObjectOfType<Sylvark::KeepCollider>();
        if (!zone || !keepCard()) return -1;
        const eng::Vec3 mat = zone->transform().position();
        eng::Vec3 out = mat - zone->transform().parent()->position();
        out.y = 0.0f;
        const eng::Vec3 away = mat + glm::normalize(out) * 6.0f;
        int opened = 0;
        for (int i = 0; i < times; ++i) {
            walkTo(away, 0.4f, 10.0);
            step(10);
            const bool closedOff = !keepCard()->activeSelf();
            walkTo(mat, 0.3f, 10.0);
            step(10);
            opened += closedOff && keepCard()->activeSelf();
        }
        return opened;
    }
};

TEST_F(HomeScreens, TheKeepsCardOpensOnEveryVisitAndNamesTheKeepJustBuiltAndUpgraded) {
    PlayeData::SetFirstLanding(1);
    PlayeData::SetTree(300);
    ServiceSettings noAds;  // no interstitial over the card
    noAds.houseAds.fillRate = 0.0;
    launch(noAds);
    pressPlay();
    ASSERT_TRUE(gm() && gm()->Foundation[0]);
    // The keep raised from its pad, the way a player does it.
    ASSERT_TRUE(walkUntil(gm()->Foundation[0]->transform().position(), [] { return PlayeData::GetBuildStage() >= 1; }, 60.0))
        << "the keep stands";
    run(2.0);
    answerGuide();
    EXPECT_EQ(visitsThatOpened(3), 3) << "just built";
    EXPECT_EQ(keepLevelRow(), "Keep");

    PlayeData::SetTree(2500);
    auto* panel = keepCard()->getComponent<Sylvark::KeepPanel>();
    ASSERT_TRUE(panel && panel->But);
    step();
    ASSERT_TRUE(click(panel->But.get())) << "upgrade with logs";
    step(5);
    EXPECT_EQ(PlayeData::GetMainBasel(), 1);
    EXPECT_EQ(keepLevelRow(), "Keep level 1");
    EXPECT_EQ(visitsThatOpened(3), 3) << "after the upgrade";

    relaunch(noAds);
    pressPlay();
    EXPECT_EQ(visitsThatOpened(2), 2) << "on the next launch";
    EXPECT_EQ(keepLevelRow(), "Keep level 1");
}

TEST_F(HomeScreens, TheYardsStockIsDrawnNoLargerThanAPadsCost) {
    PlayeData::SetFirstLanding(1);
    PlayeData::SetBuildStage(3);  // keep and yard stand; the shop's pad is open
    launch();
    pressPlay();
    auto* yard = scene().findObjectOfType<Sylvark::LoggingField>();
    ASSERT_TRUE(yard && yard->leveltxt);
    Sylvark::Foundation* pad = nullptr;
    for (auto* f : scene().findObjectsOfType<Sylvark::Foundation>())
        if (f->NumTxt && f->gameObject().activeInHierarchy()) pad = f;
    ASSERT_NE(pad, nullptr) << "the open pad";
    auto height = [](eng::TextMesh& t) { return t.worldSize().y * t.transform().lossyScale().y; };
    ASSERT_GT(height(*pad->NumTxt), 0.0f) << "the font is needed to measure labels";
    EXPECT_LE(height(*yard->leveltxt), height(*pad->NumTxt) + 1e-4f) << yard->leveltxt->text();
}

struct DealCase {
    const char* name;
    int rate;  // logs for one gold coin
    const char* deal;
};
void PrintTo(const DealCase& c, std::ostream* os) { *os << c.name; }
const DealCase kDeals[] = {{"FewLogsACoin", 4, "Best price"}, {"Middling", 10, "Fair price"}, {"ManyLogsACoin", 14, "Poor price"}};

class ShopDeal : public HomeScreens, public ::testing::WithParamInterface<DealCase> {};

// A customer asking fewer logs for a coin is the better deal, and the card says so.
TEST_P(ShopDeal, TheCardNamesHowGoodTheRateIs) {
    PlayeData::SetFirstLanding(1);
    PlayeData::SetBuildStage(8);
    PlayeData::SetTree(200);
    launch();
    pressPlay();
    auto* ui = Sylvark::UIManger::_instance.get();
    ASSERT_TRUE(ui && ui->ShopPanelTips);
    auto* shop = ui->ShopPanelTips->getComponent<Sylvark::ShopPanel>();
    ASSERT_TRUE(shop && shop->DealTxt);
    ui->ShopPanelTips->setActive(true);  // the first visit draws a customer
    step();
    ui->ShopPanelTips->setActive(false);
    shop->Proportion = GetParam().rate;  // the customer who stays for the next visit
    ui->ShopPanelTips->setActive(true);
    step();
    EXPECT_EQ(shop->DealTxt->text, GetParam().deal);
    EXPECT_EQ(shop->ProportionState->sprite, eng::Sprites::load(Sylvark::ShopPanel::Badge(shop->ProportionType)));
}

INSTANTIATE_TEST_SUITE_P(Rates, ShopDeal, ::testing::ValuesIn(kDeals),
                         [](const ::testing::TestParamInfo<DealCase>& info) { return std::string(info.param.name); });

TEST_F(HomeScreens, HomeWatchtowerSlotsShowTheirOwnCostNotALevelsTowerPrice) {
    PlayeData::SetFirstLanding(1);
    PlayeData::SetBuildStage(8);
    PlayeData::SetMainBasel(2);
    launch();
    pressPlay();
    run(1.0);
    int slots = 0;
    for (auto* f : scene().findObjectsOfType<Sylvark::Foundation>())
        if (f->IsBartizanBase && f->NumTxt && f->gameObject().activeInHierarchy()) {
            ++slots;
            EXPECT_EQ(f->NumTxt->text(), std::to_string(content::buildCost(f->Type))) << f->BartizanBaseDir;
        }
    EXPECT_GT(slots, 0) << "the keep's upgrades opened the slots";
}

// Countdown markers and reward badges live under one holder, drawn before every card, so a card's
// title and close button always lie over them.
TEST_F(HomeScreens, CardsAreDrawnOverTheMarkersAndBadges) {
    launch();
    pressPlay();
    auto* ui = Sylvark::UIManger::_instance.get();
    ASSERT_TRUE(ui && gm() && gm()->ProcessPar);
    const eng::Transform* holder = gm()->ProcessPar;
    for (const auto& card : {ui->KeepPanel, ui->ShopPanelTips, ui->LoggingFieldTips, ui->BlacksmithPanelTips, ui->HospitalPanel,
                             ui->TowerCollegePanel, ui->FoundationPanel, ui->WinPanel}) {
        ASSERT_TRUE(card);
        SCOPED_TRACE(card->name());
        ASSERT_EQ(card->transform().parent(), holder->parent()) << "on the same canvas";
        EXPECT_GT(card->transform().siblingIndex(), holder->siblingIndex());
    }
}

TEST_F(HomeScreens, TheSkillBarSaysWhatItIs) {
    launch();
    pressPlay();
    ASSERT_TRUE(gm() && gm()->SkillProgress);
    std::string caption;
    for (auto* t : gm()->SkillProgress->getComponentsInChildren<eng::ui::Text>(true)) caption += t->text;
    EXPECT_NE(caption.find("Whirlwind"), std::string::npos) << caption;
}

struct FadeCase {
    const char* name;
    int type;  // the building's type
};
void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }
const FadeCase kFades[] = {{"Keep", 2}, {"HomeCannonTower", 1}};

class BuildingFades : public HomeScreens, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(BuildingFades, SeeThroughWhileTheHeroIsBehindIt) {
    PlayeData::SetFirstLanding(1);
    PlayeData::SetBuildStage(8);
    PlayeData::SetMainBasel(1);
    PlayeData::SetBartizanBase(2, GameManger::MiddleLeft);  // a cannon tower on a home slot
    launch();
    pressPlay();
    auto* fade = scene().findObjectOfType<Sylvark::BuildingFade>();
    ASSERT_NE(fade, nullptr) << "on the viewpoint";
    Sylvark::ArchitectureManager* building = nullptr;
    for (auto* b : scene().findObjectsOfType<Sylvark::ArchitectureManager>())
        if (b->Type == GetParam().type) building = b;
    ASSERT_NE(building, nullptr);
    auto alphas = [&] {
        float lo = 1.0f;
        for (auto* r : building->gameObject().getComponentsInChildren<eng::MeshRenderer>()) lo = std::min(lo, r->color().w);
        return lo;
    };
    const eng::Vec3 at = building->transform().position();
    step(2);
    EXPECT_FALSE(fade->Faded(*building)) << "the hero is elsewhere";
    EXPECT_EQ(alphas(), 1.0f);
    // Round its side to its back, as the follow camera looks.
    eng::Vec3 back = eng::Camera::mainOf(scene())->transform().forward();
    back.y = 0.0f;
    back = glm::normalize(back);
    const eng::Vec3 side(back.z, 0.0f, -back.x);
    for (eng::Vec3 p : {at + side * 5.0f - back * 2.0f, at + side * 5.0f + back * 3.5f, at + back * 3.5f}) walkTo(p, 0.4f, 10.0);
    step(2);
    EXPECT_TRUE(fade->Faded(*building)) << "hero " << heroPosition().x << "," << heroPosition().z;
    EXPECT_LT(alphas(), 0.5f);
    for (eng::Vec3 p : {at + side * 5.0f + back * 3.5f, at + side * 5.0f - back * 6.0f}) walkTo(p, 0.4f, 10.0);
    step(2);
    EXPECT_FALSE(fade->Faded(*building)) << "out from behind it";
    EXPECT_EQ(alphas(), 1.0f) << "solid again";
}

INSTANTIATE_TEST_SUITE_P(Buildings, BuildingFades, ::testing::ValuesIn(kFades),
                         [](const ::testing::TestParamInfo<FadeCase>& info) { return std::string(info.param.name); });

// Two bombers go off beside a third, already hurt, whose own fuse is cold.
TEST_F(HomeScreens, ABomberFelledByAnothersBlastLiesStillAndNoBlowSetsItOff) {
    PlayeData::SetFirstLanding(1);
    PlayeData::SetBuildStage(1);
    launch();
    pressPlay();
    // Far from the hero, so nothing else reaches them.
    const eng::Vec3 at = heroPosition() + eng::Vec3(16.0f, 0.0f, 0.0f);
    eng::Prefab p = eng::Resources::load(content::monsters::kulouPath(1, content::monsters::kBlast));
    ASSERT_TRUE(p);
    auto spawn = [&](eng::Vec3 where) {
        GameObject* g = scene().instantiate(p, where, eng::Quat(1, 0, 0, 0));
        gm()->mEnemyList.push_back(g);
        return g->getComponent<Sylvark::BlastMonster>();
    };
    Sylvark::BlastMonster* lit[] = {spawn(at + eng::Vec3(0.6f, 0, 0)), spawn(at + eng::Vec3(-0.6f, 0, 0))};
    step();
    for (auto* b : lit) Sylvark::BlastFuse::Hit(*b->getComponent<Sylvark::Health>());
    // The third walks up just before the fuses burn down (it makes for the hero, not for them).
    run(1.8);
    Sylvark::BlastMonster* cold = spawn(at + eng::Vec3(0, 0, 0.8f));
    step();
    auto* coldHp = cold->getComponent<Sylvark::Health>();
    ASSERT_NE(coldHp, nullptr);
    coldHp->Hp = coldHp->MaxHp * 0.3f;  // less than one blast takes
    run(1.4);  // the blasts open
    const eng::Handle<GameObject> body(&cold->gameObject());
    ASSERT_LE(coldHp->Hp, 0.0f) << "caught by the blast";
    ASSERT_TRUE(body && !body->destroyed());
    EXPECT_TRUE(std::none_of(gm()->mEnemyList.begin(), gm()->mEnemyList.end(), [&](const auto& m) { return m.get() == body.get(); }))
        << "no longer counted";
    const eng::Vec3 fell = cold->transform().position();
    run(3.0);
    EXPECT_LT(glm::distance(cold->transform().position(), fell), 0.05f) << "the body lies where it fell";
    Sylvark::BlastFuse::Hit(*coldHp);  // the hero's swing through the body
    run(3.0);
    ASSERT_TRUE(body && !body->destroyed());
    EXPECT_FALSE(cold->AttackBox && cold->AttackBox->enabled()) << "a cold body does not explode";
    EXPECT_LT(glm::distance(cold->transform().position(), fell), 0.05f);
}

} // namespace
} // namespace shipped

namespace shipped {
namespace {

// A level's banners take turns: the wave's "The skeletons are coming!" replaces the arrival tip
// on its band instead of being drawn over it, also when the player calls the wave at once.
TEST_F(HomeScreens, TheWavesBannerReplacesTheArrivalTip) {
    PlayeData::SetFirstLanding(1);
    PlayeData::SetBuildStage(8);
    PlayeData::SetMainBasel(2);
    PlayeData::SetLevel(3);
    ServiceSettings noAds;
    noAds.houseAds.fillRate = 0.0;
    launch(noAds);
    pressPlay();
    enterLevel();
    Sylvark::UIManger* ui = Sylvark::UIManger::_instance.get();
    ASSERT_TRUE(ui && ui->GetIntoTisp && ui->StartTisp);
    // The player calls the wave at once from the horn's offer, as he arrives.
    ASSERT_TRUE(ui->AdvanceTipsPanel);
    ui->AdvanceTipsPanel->setActive(true);
    step();
    std::vector<eng::ui::Button*> buttons;
    ui->AdvanceTipsPanel->getComponentsInChildren<eng::ui::Button>(buttons, false);
    const auto callNow = std::find_if(buttons.begin(), buttons.end(), [](auto* b) { return b->gameObject().name() == "Advance"; });
    ASSERT_NE(callNow, buttons.end());
    ASSERT_TRUE(click(*callNow));
    bool bannerSeen = false;
    for (int f = 0; f < 60 * 120 && !bannerSeen; ++f) {
        step();
        if (ui->StartTisp->activeInHierarchy()) {
            bannerSeen = true;
            EXPECT_FALSE(ui->GetIntoTisp->activeInHierarchy()) << "two banners on one band, frame " << f;
        }
    }
    EXPECT_TRUE(bannerSeen) << "the first wave is announced";
}

} // namespace
} // namespace shipped
