/*
 * Draws a customer's rate, turns the saved logs into two whole-coin offers and carries out the
 * sale. A new customer goes through UpProportion() and RangeProportion(), while a watched video
 * replaces only the rate and then refreshes the class and the offers. The customer counter is a
 * static of Shop, shared with the building, and the way the panel is left decides whether the shop
 * starts its cool-down.
 */
#include "game/building/ShopPanel.h"

#include "game/building/Shop.h"
#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"
#include "game/services/ads/IronManager.h"
#include "game/wood/Purse.h"
#include "game/core/Alive.h"
#include "game/core/Shown.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Sylvark {

namespace {
void setText(const eng::Handle<eng::ui::Text>& t, const std::string& s) {
    if (t) t->text = s;
}
void setSprite(const eng::Handle<eng::ui::Image>& img, const std::string& path) {
    if (img) img->sprite = eng::Sprites::load(path);
}
// The button of an offer: the one on the offer's picture.
void setOffer(const eng::Handle<eng::ui::Image>& img, bool possible) {
    if (!img) return;
    if (auto* b = img->gameObject().getComponent<eng::ui::Button>()) b->interactable = possible;
}
} // namespace

int ShopPanel::ClassOf(int rate, int current) {
    if (rate >= 12) return 1;
    if (rate >= 9) return 2;
    if (rate >= 3) return 3;
    return current;
}

void ShopPanel::awake() { UpProportion(); }

// Starts a visit at customer 1 with the video and second close buttons hidden. No rate is drawn
// here: the panel opens with the one awake() drew or the last visit left.
void ShopPanel::onEnable() {
    setShown(ADSobj, false);
    setShown(Close_1, false);
    setShown(Nextobj, true);
    Shop::RefreshProportionNum = 1;
    ProportionType = 0;
    IsProportion = false;
    RangeProportion();
}

void ShopPanel::update() {
    if (auto* b = ADSobj ? ADSobj->getComponent<eng::ui::Button>() : nullptr) b->interactable = IronManager::VideoAvailable();
}

void ShopPanel::UpProportion() {
    // The first draw picks the band and the second the rate within it: 1 leads to the cheapest
    // band, 4 to the middle one, 5 or more to the dearest. The bands follow the limits in
    // ClassOf(), so a change to one needs the other.
    const int draw = eng::Random::range(0, 9);
    if (draw < 2) Proportion = eng::Random::range(3, 8);
    else if (draw < 5) Proportion = eng::Random::range(9, 11);
    else Proportion = eng::Random::range(12, 16);
}

void ShopPanel::showClass() {
    ProportionType = ClassOf(Proportion, ProportionType);
    setSprite(img, Background(ProportionType));
    setSprite(img_1, Background(ProportionType));
    setSprite(ProportionState, Badge(ProportionType));
    if (DealTxt) DealTxt->text = Deal(ProportionType);
}

void ShopPanel::RangeProportion() {
    setText(RefreshNumtxt, "CLIENT " + std::to_string(Shop::RefreshProportionNum) + "/3");
    setText(ProportionTxt, "FOR " + std::to_string(Proportion));
    ProportionType = ClassOf(Proportion, ProportionType);
    setSprite(Head, Face(eng::Random::range(1, 6)));
    showClass();
    computeOffers();
}

void ShopPanel::computeOffers() {
    // Counts come from the saved logs at this moment, so an offer never holds more logs than
    // the hero has; a rate below 1 buys nothing.
    const int logs = std::max(0, saved::Tree());
    const int rate = Proportion;
    if (rate >= 1) {
        // Both offers round down to whole coins, and the leftover logs stay with the hero. With
        // 100 logs at rate 12, the half offer starts from 50 and becomes 48 logs for 4 coins; the
        // full one becomes 96 logs for 8.
        const int half = logs / 2;
        GoldNumber_1 = half / rate;
        NumberTree_1 = GoldNumber_1 * rate;
        NumberTree = logs - logs % rate;
        GoldNumber = NumberTree / rate;
    } else {
        GoldNumber = GoldNumber_1 = NumberTree = NumberTree_1 = 0;
    }
    auto show = [&](const eng::Handle<eng::ui::Image>& button, const eng::Handle<eng::ui::Text>& treeTxt,
                    const eng::Handle<eng::ui::Text>& goldTxt, int tree, int gold, bool& flag) {
        // An offer worth no coin is greyed out and shows the price of a single coin instead. With
        // 20 logs at rate 12, half is 10 and buys nothing, so that button reads 12 logs for 1,
        // while the full offer stays open with the same numbers.
        flag = gold >= 1;
        setOffer(button, flag);
        setText(treeTxt, std::to_string(flag ? tree : rate));
        setText(goldTxt, flag ? std::to_string(gold) : std::string("1"));
    };
    show(img_1, Treetxt_1, Goldtxt_1, NumberTree_1, GoldNumber_1, IsProportion_1);
    show(img, Treetxt, Goldtxt, NumberTree, GoldNumber, IsProportion);
}

void ShopPanel::OnRefreshProportion() {
    // Counted up before RangeProportion(), which prints the number in the client label. At 3 the
    // next button gives way to the video button, which leaves the counter alone.
    ++Shop::RefreshProportionNum;
    UpProportion();
    RangeProportion();
    if (Shop::RefreshProportionNum == 3) {
        setShown(ADSobj, true);
        setShown(Nextobj, false);
    }
}

void ShopPanel::OnAds() {
    IronManager* iron = IronManager::Instance();
    if (!iron) return;
    // The callback may run after the panel is gone, so it holds a handle and looks the panel up
    // again instead of keeping a raw pointer.
    eng::Handle<ShopPanel> self(this);
    iron->showVideo([self] {
        ShopPanel* p = self.get();
        if (!p) return;
        setShown(p->ADSobj, false);
        setShown(p->Close_1, true);
        // The face and the client number stay; only the rate, its class and the offers change.
        // This range must stay within class 3 to match the type set below.
        p->Proportion = eng::Random::range(3, 8);
        setText(p->ProportionTxt, "FOR " + std::to_string(p->Proportion));
        p->ProportionType = 3;
        p->showClass();
        p->computeOffers();
    });
}

// Checks nothing itself: callers must run computeOffers() and test the offer's flag first, so that
// the logs and gold passed in match the current save.
void ShopPanel::sell(int logs, int gold) {
    purse::addGold(gold);
    purse::addLogs(-logs);
    gameObject().setActive(false);
    Shop::StartCountDown();
    Shop::RefreshProportionNum = 0;
    if (PlayerController* h = alive(PlayerController::_instance)) h->UpBackTree();
    if (auto* audio = alive(AudioManager::_instance)) audio->PlaylButtonClick();
}

void ShopPanel::OnBuyGold() {
    computeOffers();  // the logs may have changed since the offer was shown
    if (IsProportion) sell(NumberTree, GoldNumber);
}

void ShopPanel::OnBuy_1Gold() {
    computeOffers();
    if (IsProportion_1) sell(NumberTree_1, GoldNumber_1);
}

void ShopPanel::OnClose() {
    // Leaving at the first customer costs nothing, and the shop can be entered again at once. Once
    // a second has been called, closing starts the cool-down just as a sale does.
    if (Shop::RefreshProportionNum > 1) {
        Shop::StartCountDown();
        Shop::RefreshProportionNum = 0;
    }
    gameObject().setActive(false);
}

} // namespace Sylvark
