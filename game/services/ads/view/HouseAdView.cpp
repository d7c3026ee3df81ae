#include "game/services/ads/view/HouseAdView.h"

#include "game/services/ads/HouseAdNetwork.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace {

using eng::GameObject;
using eng::Vec2;
namespace ui = eng::ui;

// Warm palette of the game's interface.
const eng::Color kDim{0.0f, 0.0f, 0.0f, 0.65f};
const eng::Color kCard = eng::rgb(0xF3E2C0);
const eng::Color kBanner = eng::rgb(0x7A4E2D);
const eng::Color kClose = eng::rgb(0xB5452B);
const eng::Color kInk = eng::rgb(0x3B2414);

GameObject* box(eng::Scene& s, const char* name, eng::Transform* parent, Vec2 size, Vec2 anchor, Vec2 position) {
    GameObject* g = s.createObject(name, parent);
    auto* r = g->addComponent<ui::RectTransform>(size, anchor);
    (void)r;
    g->transform().setLocalPosition(eng::Vec3(position, 0.0f));
    return g;
}

ui::Text* label(eng::Scene& s, const char* name, eng::Transform* parent, Vec2 size, Vec2 position, int fontSize,
                eng::Color color, const char* text = "") {
    GameObject* g = box(s, name, parent, size, Vec2(0.5f), position);
    auto* t = g->addComponent<ui::Text>(text, fontSize);
    t->color = color;
    t->raycastTarget = false;
    return t;
}

} // namespace

HouseAdNetwork* HouseAdView::network() const { return dynamic_cast<HouseAdNetwork*>(&AdNetwork::current()); }

void HouseAdView::awake() {
    eng::Scene& s = scene();
    GameObject* root = s.createObject("HouseAds", &transform());
    auto* canvas = root->addComponent<ui::Canvas>();
    canvas->sortingLayer = 1000;  // in front of every game panel

    // Banner along the requested edge.
    GameObject* b = box(s, "HouseBanner", &root->transform(), Vec2(0.0f, 80.0f), Vec2(0.5f, 0.0f), Vec2(0.0f));
    auto* br = b->getComponent<ui::RectTransform>();
    br->anchorMin = Vec2(0.0f, 0.0f);
    br->anchorMax = Vec2(1.0f, 0.0f);
    br->pivot = Vec2(0.5f, 0.0f);
    bannerRect_ = br;
    b->addComponent<ui::Image>()->color = kBanner;
    b->addComponent<ui::Button>()->onClick.addListener([this] {
        if (auto* n = network()) n->pressBanner();
    });
    label(s, "Text", &b->transform(), Vec2(900.0f, 70.0f), Vec2(0.0f), 30, eng::colors::white)->text =
        "More games from the makers of Sylvark - tap to see";
    b->setActive(false);
    banner = b;

    // Full-screen overlay: a dimmed screen that takes every touch, a card, a close button.
    GameObject* o = s.createObject("HouseOverlay", &root->transform());
    o->addComponent<ui::RectTransform>()->stretch();
    o->addComponent<ui::Image>()->color = kDim;
    GameObject* c = box(s, "Card", &o->transform(), Vec2(760.0f, 440.0f), Vec2(0.5f), Vec2(0.0f));
    c->addComponent<ui::Image>()->color = kCard;
    c->addComponent<ui::Button>()->onClick.addListener([this] {
        if (auto* n = network()) n->pressAd();
    });
    card = c;
    title = label(s, "Title", &c->transform(), Vec2(680.0f, 120.0f), Vec2(0.0f, 90.0f), 40, kInk);
    countdown = label(s, "Countdown", &c->transform(), Vec2(680.0f, 90.0f), Vec2(0.0f, -80.0f), 34, kInk);
    GameObject* x = box(s, "Close", &c->transform(), Vec2(72.0f, 72.0f), Vec2(1.0f, 1.0f), Vec2(-44.0f, -44.0f));
    x->addComponent<ui::Image>()->color = kClose;
    auto* closeX = x->addComponent<ui::Button>();
    closeX->onClick.addListener([this] {
        if (auto* n = network()) n->pressClose();
    });
    // Keys and the pad reach the close button first: Return or B closes the ad, not opens it.
    closeX->focusFirst = true;
    o->addComponent<ui::FocusGroup>()->cancel = closeX;
    label(s, "X", &x->transform(), Vec2(72.0f, 72.0f), Vec2(0.0f), 40, eng::colors::white, "X");
    closeButton = x;
    o->setActive(false);
    overlay = o;
}

void HouseAdView::lateUpdate() {
    HouseAdNetwork* n = network();
    const bool showBanner = n && n->bannerShown();
    if (banner && banner->activeSelf() != showBanner) banner->setActive(showBanner);
    if (showBanner && bannerRect_) {
        const float edge = n->bannerPosition() == BannerPosition::Top ? 1.0f : 0.0f;
        bannerRect_->anchorMin.y = bannerRect_->anchorMax.y = bannerRect_->pivot.y = edge;
    }

    const HouseAdNetwork::Overlay kind = n ? n->overlay() : HouseAdNetwork::Overlay::None;
    const bool showOverlay = kind != HouseAdNetwork::Overlay::None;
    if (overlay && overlay->activeSelf() != showOverlay) overlay->setActive(showOverlay);
    if (!showOverlay || !title || !countdown) return;
    switch (kind) {
    case HouseAdNetwork::Overlay::Interstitial:
        title->text = "Sylvark - the woodcutter's base";
        countdown->text = "";
        break;
    case HouseAdNetwork::Overlay::RewardedVideo:
        title->text = "Watch to the end for your reward";
        countdown->text = n->videoWatchedToEnd()
                              ? std::string("Reward earned!")
                              : std::to_string(static_cast<int>(std::ceil(n->videoSecondsLeft()))) + " s";
        break;
    case HouseAdNetwork::Overlay::Offerwall:
        title->text = "Complete offers to earn gold";
        countdown->text = "";
        break;
    case HouseAdNetwork::Overlay::None:
        break;
    }
}
