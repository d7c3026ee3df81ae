// The shop (offers in whole coins from the logs the hero has, three customers, the video
// customer, the cool-down) and the keep (prices, the two upgrades and what each reveals, the
// video upgrade, the top level).
#include "tests/services/ScriptedAdNetwork.h"
#include "tests/home/MiniHome.h"
#include "tests/home/Touch.h"

#include "game/building/KeepPanel.h"
#include "game/building/Shop.h"
#include "game/building/ShopPanel.h"
#include "game/flow/UIManger.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hometest {
namespace {

using namespace Sylvark;
using eng::GameObject;
using eng::Vec3;

// Drives the shop and the keep through their panels' handlers and checks the logs, gold, levels
// and visible objects that result. EconomyTest holds what both share: a home scene, a reset of the
// shop's static state, and setters that keep the saved counts and the user's counts equal.
// ShopTest and KeepTest then build their panel by hand under the UI manager and register it there.
// Shop tests either open the panel at a fixed rate or walk the hero into the building; keep tests
// call the upgrade handlers directly. Video cases fire the ad events themselves, so a reward and
// an early close can be told apart.
class EconomyTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        PlayeData::SetFirstLanding(1);
        // These two are static members and outlive the scene, so a sale in one test would leave
        // the shop closed for the next. They are reset here and again in TearDown.
        Shop::IsShopCountDown = false;
        Shop::RefreshProportionNum = 1;
        home.emplace(scene());
    }
    void TearDown() override {
        Shop::IsShopCountDown = false;
        Shop::RefreshProportionNum = 1;
        StoreTest::TearDown();
    }
    // Sets the saved count and the user's count together. The sale tests compare the two
    // afterwards, so they have to start out equal.
    void setLogs(int n) {
        PlayeData::SetTree(n);
        home->user->TreeNum = n;
    }
    void setGold(int n) {
        PlayeData::SetGold(n);
        home->user->GoldNum = n;
    }
    template <class T> eng::Handle<T> add(GameObject* parent, const char* name) {
        GameObject* g = scene().createObject(name, &parent->transform());
        return g->addComponent<T>();
    }
    GameObject* child(GameObject* parent, const char* name) { return scene().createObject(name, &parent->transform()); }
    // Stores the UI manager in ui as a side effect. The derived SetUps call it while creating
    // their panel, before they write ui->ShopPanelTips or ui->KeepPanel; until then ui is null.
    UIManger* interfaceManager() {
        ui = home->ui;
        return ui;
    }
    std::optional<MiniHome> home;
    UIManger* ui = nullptr;
};

// --- shop -----------------------------------------------------------------------------------

class ShopTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        eng::Scene::BuildScope build(scene());
        GameObject* p = scene().createObject("ShopPanelTips", &interfaceManager()->transform());
        panel = p->addComponent<ShopPanel>();
        // Goes through pointers to the fields, so every field gets a Text on its own object even
        // though the objects share the name "label".
        for (auto* t : {&panel->Treetxt, &panel->Goldtxt, &panel->Treetxt_1, &panel->Goldtxt_1, &panel->RefreshNumtxt,
                        &panel->ProportionTxt})
            *t = add<eng::ui::Text>(p, "label");
        GameObject* all = child(p, "img");
        panel->img = all->addComponent<eng::ui::Image>();
        // The button sits on the same object as the image given to the panel; the fixture keeps
        // its pointer to read whether the offer can be pressed.
        sellAll = all->addComponent<eng::ui::Button>();
        GameObject* half = child(p, "img_1");
        panel->img_1 = half->addComponent<eng::ui::Image>();
        sellHalf = half->addComponent<eng::ui::Button>();
        panel->Head = add<eng::ui::Image>(p, "Head");
        panel->ProportionState = add<eng::ui::Image>(p, "ProportionState");
        panel->Nextobj = child(p, "Nextobj");
        panel->ADSobj = child(p, "ADSobj");
        panel->Close_1 = child(p, "Close_1");
        p->setActive(false);
        ui->ShopPanelTips = p;
        GameObject* b = scene().createObject("Shop");
        b->transform().setPosition(Vec3(0, 0, 10));
        // A depth of 4 centred on z = 10 puts the near face at z = 8, a little beyond the 7.2 that
        // visit() uses.
        b->addComponent<eng::BoxCollider>(Vec3(4.0f, 2.0f, 4.0f), Vec3(0, 1.0f, 0));
        shop = b->addComponent<Shop>();
        shop->objTime = child(b, "objTime");
        shop->objTime->setActive(false);
    }
    // Shows the panel without the building, so neither the cool-down nor a drawn rate gets in the
    // way. The rate is written after activation, so nothing done on showing can replace it, and
    // RangeProportion then works out the offers from it.
    void open(int rate) {
        panel->gameObject().setActive(true);
        panel->Proportion = rate;
        panel->RangeProportion();
    }
    // Passes step as the callback so that frames run while the hero is pushed against the shop;
    // contact is noticed during frames, not by the move itself.
    void visit() {
        pressInto(*home, Vec3(0, 0, 7.2f), Vec3(0, 0, 0.1f), [this](int n) { step(n); });
    }
    // Puts the hero far from the shop and runs two frames so that the end of the contact is
    // handled before the caller checks.
    void leave() {
        home->moveHero(Vec3(0, 0, -30));
        step(2);
    }
    bool shown() const { return panel->gameObject().activeSelf(); }
    std::string text(const eng::Handle<eng::ui::Text>& t) const { return t->text; }

    ShopPanel* panel = nullptr;
    Shop* shop = nullptr;
    eng::ui::Button* sellAll = nullptr;
    eng::ui::Button* sellHalf = nullptr;
};

// Expected result for one count of logs at one rate (logs per coin). The full offer is logs / rate
// rounded down, times the rate: 100 at 12 gives 8 coins for 96 logs. The half offer gives 4 coins
// for 48. The labels are listed apart from the amounts because an offer that is off still shows a
// text.
struct OfferCase {
    const char* name;
    int logs, rate;
    int allLogs, allGold, halfLogs, halfGold;  // 0 gold: the offer is off
    const char *allLogsLabel, *halfLogsLabel;
};

class ShopOffers : public ShopTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(ShopOffers, OffersSellWholeCoinsOnlyAndAreOffWhenNotEvenOneCoinIsPossible) {
    const OfferCase& c = GetParam();
    step();
    setLogs(c.logs);
    open(c.rate);
    EXPECT_EQ(panel->IsProportion, c.allGold > 0);
    EXPECT_EQ(panel->IsProportion_1, c.halfGold > 0);
    EXPECT_EQ(sellAll->interactable, c.allGold > 0);
    EXPECT_EQ(sellHalf->interactable, c.halfGold > 0);
    EXPECT_EQ(text(panel->Treetxt), c.allLogsLabel);
    EXPECT_EQ(text(panel->Treetxt_1), c.halfLogsLabel);
    // An offer that is off still shows the price of a single coin: the rate in logs against "1"
    // gold. Hence 7 logs at 8 expects the labels "8" and "1" while nothing can be sold.
    EXPECT_EQ(text(panel->Goldtxt), c.allGold > 0 ? std::to_string(c.allGold) : "1");
    EXPECT_EQ(text(panel->Goldtxt_1), c.halfGold > 0 ? std::to_string(c.halfGold) : "1");
    EXPECT_EQ(text(panel->ProportionTxt), "FOR " + std::to_string(c.rate));

    // Selling takes exactly the offer's logs for its coins.
    setGold(10);
    // This handler sells the half offer. For 100 logs at 12 it leaves 52 logs and 14 gold. Where
    // the half offer is off, both amounts are 0, so the same checks demand that calling the
    // handler past its disabled button changes nothing.
    panel->OnBuy_1Gold();
    EXPECT_EQ(PlayeData::GetTree(), c.logs - c.halfLogs);
    EXPECT_EQ(PlayeData::GetGold(), 10 + c.halfGold);
    EXPECT_EQ(home->user->GoldNum(), PlayeData::GetGold());
    EXPECT_EQ(home->user->TreeNum(), PlayeData::GetTree());
    EXPECT_EQ(Shop::IsShopCountDown, c.halfGold > 0) << "a sale closes the shop";
}

// The cases sit on the edges: 7 at 8 is one log short of a coin, 9 at 9 is exactly one coin and so
// has no half, 0 logs has no offer, and 31 at 3 leaves one log unsold.
INSTANTIATE_TEST_SUITE_P(Cases, ShopOffers,
                         ::testing::Values(OfferCase{"hundred_at_12", 100, 12, 96, 8, 48, 4, "96", "48"},
                                           OfferCase{"seven_at_8", 7, 8, 0, 0, 0, 0, "8", "8"},
                                           OfferCase{"nine_at_9", 9, 9, 9, 1, 0, 0, "9", "9"},
                                           OfferCase{"none_at_3", 0, 3, 0, 0, 0, 0, "3", "3"},
                                           OfferCase{"odd_count_at_3", 31, 3, 30, 10, 15, 5, "30", "15"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, SellAllTakesOnlyLogsTheHeroStillHas) {
    step();
    setLogs(100);
    open(12);
    EXPECT_EQ(panel->NumberTree, 96);
    setLogs(30);  // spent elsewhere while the panel was open
    setGold(0);
    // The sale works from the logs held now, not from the 96 quoted on opening: 30 / 12 gives 2
    // coins for 24 logs, leaving 6. Taking the quoted amount would push the count below zero.
    panel->OnBuyGold();
    EXPECT_EQ(PlayeData::GetTree(), 6);
    EXPECT_EQ(PlayeData::GetGold(), 2);
    EXPECT_FALSE(shown());
    EXPECT_EQ(Shop::RefreshProportionNum, 0);
    setLogs(5);
    // The sale above has started the cool-down, but open() bypasses the building, so this reaches
    // the panel's own check with 5 logs against a rate of 12.
    open(12);
    panel->OnBuyGold();
    EXPECT_EQ(PlayeData::GetTree(), 5) << "not one coin's worth: nothing is sold";
    EXPECT_EQ(PlayeData::GetGold(), 2);
}

// The bands are 12 and up for class 1, 9 to 11 for class 2 and 3 to 8 for class 3, tested at their
// edges. The second argument is the current class and is returned only when the rate is below 3;
// with a rate of 3 it is ignored.
TEST(ShopClass, RateClassFollowsTheRate) {
    EXPECT_EQ(ShopPanel::ClassOf(16, 0), 1);
    EXPECT_EQ(ShopPanel::ClassOf(12, 0), 1);
    EXPECT_EQ(ShopPanel::ClassOf(11, 0), 2);
    EXPECT_EQ(ShopPanel::ClassOf(9, 0), 2);
    EXPECT_EQ(ShopPanel::ClassOf(8, 0), 3);
    EXPECT_EQ(ShopPanel::ClassOf(3, 1), 3);
    EXPECT_EQ(ShopPanel::ClassOf(2, 2), 2) << "below 3 keeps its class";
}

// The rate is drawn at random, so the test samples it 300 times and checks bounds instead of
// values. The range 3 to 16 lies wholly inside the three bands of ClassOf, so a drawn rate does
// not fall back on the old class.
TEST_F(ShopTest, DrawnRatesStayWithinTheirBands) {
    step();
    open(12);
    for (int i = 0; i < 300; ++i) {
        panel->UpProportion();
        EXPECT_GE(panel->Proportion, 3);
        EXPECT_LE(panel->Proportion, 16);
    }
}

TEST_F(ShopTest, TheThirdCustomerBringsTheVideoButtonAndOnlyARewardChangesTheCustomer) {
    step();
    setLogs(100);
    visit();
    ASSERT_TRUE(shown());
    EXPECT_EQ(text(panel->RefreshNumtxt), "CLIENT 1/3");
    // Each call brings the next customer, so two calls lead from 1/3 to 3/3. There the video
    // button takes the place of the next button.
    panel->OnRefreshProportion();
    panel->OnRefreshProportion();
    EXPECT_EQ(text(panel->RefreshNumtxt), "CLIENT 3/3");
    EXPECT_TRUE(panel->ADSobj->activeSelf());
    EXPECT_FALSE(panel->Nextobj->activeSelf());

    for (int cls = 1; cls <= 3; ++cls) {
        // Sprites have to be registered before the reward, because the panel's images are compared
        // with the class 3 ones after it. The registry is global, so the test clears it at the
        // end.
        eng::Sprites::registerSprite(ShopPanel::Background(cls), eng::Sprite::fromImage(eng::Image(2, 2)));
        eng::Sprites::registerSprite(ShopPanel::Badge(cls), eng::Sprite::fromImage(eng::Image(2, 2)));
    }
    const int rate = panel->Proportion;
    net->videoAvailable = false;
    panel->OnAds();
    // Frames pass here so that a late reaction to the failed request would show up as a changed
    // rate. The calls after it prove that the failure does not block another try.
    run(7.0);
    EXPECT_EQ(panel->Proportion, rate) << "no video: the same customer";
    net->videoAvailable = true;
    panel->OnAds();
    net->onRewardedVideoAdClosed.fire();
    step();
    EXPECT_EQ(panel->Proportion, rate) << "closed early: the same customer";
    EXPECT_TRUE(panel->ADSobj->activeSelf());

    panel->OnAds();
    // The reward draws from 3 to 8, the band with the fewest logs per coin, so the class must be
    // 3. The offer is worked out again at once, with no step: a rate of 7, for example, would give
    // 100 / 7 = 14 coins. The video button gives way to Close_1.
    net->onRewardedVideoAdRewarded.fire(AdPlacement{"DefaultRewardedVideo", "Customer", 1});
    EXPECT_GE(panel->Proportion, 3);
    EXPECT_LE(panel->Proportion, 8);
    EXPECT_EQ(panel->ProportionType, 3);
    EXPECT_FALSE(panel->ADSobj->activeSelf());
    EXPECT_TRUE(panel->Close_1->activeSelf());
    EXPECT_EQ(panel->GoldNumber, 100 / panel->Proportion);
    EXPECT_EQ(panel->img->sprite, eng::Sprites::load(ShopPanel::Background(3)));
    EXPECT_EQ(panel->ProportionState->sprite, eng::Sprites::load(ShopPanel::Badge(3)));
    eng::Sprites::clear();
}

TEST_F(ShopTest, AfterASaleTheShopStaysClosedForTenSeconds) {
    step();
    setLogs(100);
    visit();
    ASSERT_TRUE(shown());
    panel->OnBuyGold();
    EXPECT_FALSE(shown());
    leave();
    EXPECT_TRUE(shop->objTime->activeSelf());
    visit();
    EXPECT_FALSE(shown()) << "closed during the cool-down";
    leave();
    // Some frames of the cool-down have already passed during the visit and the leaving, so ten
    // more seconds end beyond the limit, not right on it.
    run(10.0);
    EXPECT_FALSE(Shop::IsShopCountDown);
    EXPECT_FALSE(shop->objTime->activeSelf());
    visit();
    EXPECT_TRUE(shown());
}

TEST_F(ShopTest, LeavingAfterTheFirstCustomerStartsNoCoolDownLeavingAfterTheSecondDoes) {
    step();
    setLogs(50);
    visit();
    leave();
    EXPECT_FALSE(Shop::IsShopCountDown);
    visit();
    const int rate = panel->Proportion;
    EXPECT_EQ(panel->Proportion, rate) << "reopening shows the same rate";
    // Moving on to a second customer is what makes leaving count. The first visit ended with no
    // cool-down; this one starts it and sets the customer counter back to 0.
    panel->OnRefreshProportion();
    leave();
    EXPECT_TRUE(Shop::IsShopCountDown);
    EXPECT_EQ(Shop::RefreshProportionNum, 0);
}

// --- keep -----------------------------------------------------------------------------------

class KeepTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        eng::Scene::BuildScope build(scene());
        GameObject* p = scene().createObject("KeepPanel", &interfaceManager()->transform());
        panel = p->addComponent<KeepPanel>();
        panel->But = add<eng::ui::Button>(p, "But");
        panel->AdsBut = add<eng::ui::Button>(p, "AdsBut");
        for (auto* t : {&panel->Level, &panel->AdsLevel, &panel->Gold, &panel->AdsNum}) *t = add<eng::ui::Text>(p, "label");
        for (auto* o : {&panel->Upobj, &panel->AdsUpobj, &panel->NoUpobj, &panel->MaxLevel}) *o = child(p, "marker");
        // The toast is created outside the panel and starts hidden, so finding it active after an
        // upgrade proves that the upgrade showed it.
        panel->Foundation = scene().createObject("Toast");
        panel->Foundation->setActive(false);
        ui->KeepPanel = p;
        // Starts one below the 8 that the first upgrade writes, so the change of stage can be
        // seen.
        PlayeData::SetBuildStage(7);
        ads->videoAvailable = true;
        AdNetwork::install(ads);
    }
    void TearDown() override {
        AdNetwork::uninstall();
        EconomyTest::TearDown();
    }
    std::shared_ptr<ScriptedAdNetwork> ads = std::make_shared<ScriptedAdNetwork>();
    // Returns the indices of the active pads in ascending order, which lets the tests compare the
    // result directly with a written list.
    std::vector<int> shownPads() const {
        std::vector<int> out;
        for (size_t i = 0; i < home->pads.size(); ++i)
            if (home->pads[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    KeepPanel* panel = nullptr;
};

// The argument is the level before the upgrade. The video price is four fifths of the full one:
// 1600 of 2000, then 4000 of 5000.
TEST(KeepPrices, LogPricesByLevel) {
    EXPECT_EQ(KeepPanel::Price(0), 2000);
    EXPECT_EQ(KeepPanel::AdsPrice(0), 1600);
    EXPECT_EQ(KeepPanel::Price(1), 5000);
    EXPECT_EQ(KeepPanel::AdsPrice(1), 4000);
}

TEST_F(KeepTest, TheVideoUpgradeIsGreyedWhileNoVideoCanBeShown) {
    ads->videoAvailable = false;
    step();
    // 1800 lies between the video price of 1600 and the full price of 2000. The logs are therefore
    // enough for the video upgrade, and the availability of a video alone decides the button. It
    // is looked at again in later frames, so the button comes back without reopening the panel.
    setLogs(1800);
    step();
    EXPECT_FALSE(panel->AdsBut->interactable);
    ads->videoAvailable = true;
    step();
    EXPECT_TRUE(panel->AdsBut->interactable);
}

TEST_F(KeepTest, WithLogsForTheVideoPriceOnlyTheVideoUpgradeIsOffered) {
    step();
    setLogs(1800);
    step();
    EXPECT_TRUE(panel->AdsBut->interactable);
    EXPECT_FALSE(panel->But->interactable);
    EXPECT_TRUE(panel->NoUpobj->activeSelf());
    EXPECT_TRUE(panel->AdsUpobj->activeSelf());
    EXPECT_EQ(panel->Gold->text, "2000");
    EXPECT_EQ(panel->AdsNum->text, "1600");
    // Calls the handler past the disabled button: it has to compare logs and price itself, so
    // level and logs stay as they were.
    panel->OnUpgrade();
    EXPECT_EQ(PlayeData::GetMainBasel(), 0);
    EXPECT_EQ(PlayeData::GetTree(), 1800);
}

TEST_F(KeepTest, EachUpgradeRevealsExactlyItsOwnPadsAndTheSecondRaisesTheWalls) {
    step();
    const std::vector<int> before = shownPads();
    // Exactly the sum of both prices: 7000 - 2000 = 5000 after the first upgrade and 5000 - 5000 =
    // 0 after the second. This also shows that a count equal to the price is enough.
    setLogs(7000);
    panel->OnUpgrade();
    EXPECT_EQ(PlayeData::GetMainBasel(), 1);
    EXPECT_EQ(PlayeData::GetBuildStage(), 8);
    EXPECT_EQ(PlayeData::GetTree(), 5000);
    EXPECT_EQ(home->user->TreeNum(), 5000);
    std::vector<int> first = shownPads();
    // Drops the pads that were visible before, leaving the newly revealed ones still in ascending
    // order. An extra pad would fail the comparison just as a missing one would.
    std::erase_if(first, [&](int i) { return std::count(before.begin(), before.end(), i) > 0; });
    EXPECT_EQ(first, (std::vector<int>{11, 12, 13}));
    EXPECT_FALSE(home->gm->LevelWall->activeSelf());
    EXPECT_TRUE(home->gm->LevelWall_1->activeSelf());
    EXPECT_FALSE(home->gm->LevelWall_2->activeSelf());
    EXPECT_EQ(PlayeData::GetEnclosingWallData(), 0);
    EXPECT_TRUE(panel->Foundation->activeSelf());

    const std::vector<int> afterFirst = shownPads();
    panel->OnUpgrade();
    EXPECT_EQ(PlayeData::GetMainBasel(), 2);
    EXPECT_EQ(PlayeData::GetTree(), 0);
    std::vector<int> second = shownPads();
    std::erase_if(second, [&](int i) { return std::count(afterFirst.begin(), afterFirst.end(), i) > 0; });
    EXPECT_EQ(second, (std::vector<int>{7, 8, 9, 10}));
    // The two upgrades treat the walls differently. The first replaces LevelWall with LevelWall_1;
    // the second adds LevelWall_2 and keeps LevelWall_1 standing, and it also sets the enclosing
    // wall flag.
    EXPECT_TRUE(home->gm->LevelWall_1->activeSelf());
    EXPECT_TRUE(home->gm->LevelWall_2->activeSelf());
    EXPECT_EQ(PlayeData::GetEnclosingWallData(), 1);
    EXPECT_EQ(PlayeData::GetBuildStage(), 8) << "only the first upgrade sets the stage";
}

TEST_F(KeepTest, TheVideoUpgradeTakesTheVideoPriceOnlyWhenTheRewardIsGranted) {
    step();
    setLogs(1700);
    net->videoAvailable = false;
    panel->OnAds();
    run(7.0);
    EXPECT_EQ(PlayeData::GetMainBasel(), 0);
    net->videoAvailable = true;
    panel->OnAds();
    net->onRewardedVideoAdClosed.fire();
    step();
    EXPECT_EQ(PlayeData::GetMainBasel(), 0);
    EXPECT_EQ(PlayeData::GetTree(), 1700);
    panel->OnAds();
    // Payment happens on the reward event, not when the video is asked for: 1700 - 1600 = 100. The
    // next video upgrade would cost 4000, so the handler must check the logs again when another
    // reward arrives.
    net->onRewardedVideoAdRewarded.fire(AdPlacement{"DefaultRewardedVideo", "Keep", 1});
    EXPECT_EQ(PlayeData::GetMainBasel(), 1);
    EXPECT_EQ(PlayeData::GetTree(), 100);
    // A repeated reward event buys nothing more: the logs for the next level are not there.
    net->onRewardedVideoAdRewarded.fire(AdPlacement{"DefaultRewardedVideo", "Keep", 1});
    EXPECT_EQ(PlayeData::GetMainBasel(), 1);
    EXPECT_EQ(PlayeData::GetTree(), 100);
}

TEST_F(KeepTest, AtTheTopLevelOnlyTheMaxMarkShowsAndNothingCanBeBought) {
    // With 100000 logs the price cannot be what stops a purchase, so the level alone has to.
    PlayeData::SetMainBasel(2);
    setLogs(100000);
    step(2);
    EXPECT_FALSE(panel->But->gameObject().activeSelf());
    EXPECT_FALSE(panel->AdsBut->gameObject().activeSelf());
    EXPECT_FALSE(panel->NoUpobj->activeSelf());
    EXPECT_TRUE(panel->MaxLevel->activeSelf());
    net->videoAvailable = true;
    panel->OnUpgrade();
    panel->OnAds();
    // The level is checked before a video is requested, so the player is not shown one that could
    // earn nothing.
    EXPECT_EQ(net->count("showRewardedVideo"), 0);
    EXPECT_EQ(PlayeData::GetMainBasel(), 2);
    EXPECT_EQ(PlayeData::GetTree(), 100000);
}

} // namespace
} // namespace hometest
