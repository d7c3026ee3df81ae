/*
 * Draws the house network's banner and overlays and sends the player's presses back to it. awake()
 * builds all objects once, hidden; lateUpdate() then reads the network's state and shows, places
 * and words them to match. The view's own state is mainly the interstitial's picture:
 * pickCreative() decodes a downloaded animation when the ad opens, and playCreative() steps
 * through its frames. With another kind of network, network() gives null and everything stays
 * hidden.
 */
#include "game/services/ads/view/HouseAdView.h"

#include "game/services/ads/HouseAdNetwork.h"
#include "game/services/ads/IronManager.h"
#include "game/services/analytics/TdScenes.h"
#include "game/services/promotion/GifNet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/Gif.h"
#include "engine/net/OpenUrl.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cctype>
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
// The home base's colours, for the fallback card.
const eng::Color kSky = eng::rgb(0x9CC7D9);
const eng::Color kGrass = eng::rgb(0x6E9B3A);
const eng::Color kCrown = eng::rgb(0x3F6B2A);
const eng::Color kTrunk = eng::rgb(0x7A4E2D);
const eng::Color kLogSide = eng::rgb(0xA8733F);
const eng::Color kLogEnd = eng::rgb(0xE2B77A);
const eng::Color kGold = eng::rgb(0xE8B83A);

// The position is an offset from the anchor point, in the parent's units, not a place on the
// screen.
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
    // Text must not catch touches: it lies on top of the card, the banner and the buttons, and
    // would keep taps from reaching them. fill() does the same for pictures.
    t->raycastTarget = false;
    return t;
}

ui::Image* fill(eng::Scene& s, const char* name, eng::Transform* parent, Vec2 size, Vec2 position, eng::Color c) {
    GameObject* g = box(s, name, parent, size, Vec2(0.5f), position);
    auto* image = g->addComponent<ui::Image>();
    image->color = c;
    image->raycastTarget = false;
    return image;
}

// The game's own advert: a forest clearing with a woodcutter's log pile under the title.
GameObject* fallbackCard(eng::Scene& s, eng::Transform* parent) {
    // Has the same centre as the creative image in awake(), since only one of the two is shown at
    // a time. It spans x from -330 to -10 on the 700-unit card, leaving the right half for the
    // words.
    GameObject* root = box(s, "Fallback", parent, Vec2(320.0f, 300.0f), Vec2(0.5f), Vec2(-170.0f, -20.0f));
    fill(s, "Sky", &root->transform(), Vec2(320.0f, 300.0f), Vec2(0.0f), kSky);
    fill(s, "Grass", &root->transform(), Vec2(320.0f, 100.0f), Vec2(0.0f, -100.0f), kGrass);
    // The grass reaches up to y = -50. Each trunk runs from -80 to -20, so it stands in the grass,
    // and the crown from -30 to 60 covers the trunk's top 10 units.
    for (float x : {-125.0f, 125.0f}) {
        fill(s, "Trunk", &root->transform(), Vec2(16.0f, 60.0f), Vec2(x, -50.0f), kTrunk);
        fill(s, "Crown", &root->transform(), Vec2(60.0f, 90.0f), Vec2(x, 15.0f), kCrown);
    }
    // A pyramid of 3, 2 and 1 logs. Row 0 puts them at x = -34, 0 and 34; each higher row moves
    // half a step (17) right and 30 up, so row 1 is at -17 and 17 and row 2 at 0. The 32 by 28
    // logs keep gaps of 2 units.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3 - row; ++i) {
            const Vec2 at(-34.0f + 34.0f * static_cast<float>(i) + 17.0f * static_cast<float>(row), -95.0f + 30.0f * static_cast<float>(row));
            fill(s, "Log", &root->transform(), Vec2(32.0f, 28.0f), at, kLogSide);
            fill(s, "End", &root->transform(), Vec2(18.0f, 16.0f), at, kLogEnd);
        }
    ui::Text* name = label(s, "Name", &root->transform(), Vec2(300.0f, 70.0f), Vec2(0.0f, 95.0f), 50, kInk);
    name->text = "Sylvark";
    return root;
}

} // namespace

// Makes a readable title from the last path segment of a game's address, or returns an empty
// string when there is none to be had. For example, a last segment of "tower-wars_2?x=1" loses its
// query and becomes "Tower Wars 2". Callers must be ready for the empty result.
std::string HouseAdView::GameName(std::string_view url) {
    while (!url.empty() && url.back() == '/') url.remove_suffix(1);
    const size_t slash = url.find_last_of('/');
    std::string_view last = slash == std::string_view::npos ? url : url.substr(slash + 1);
    if (const size_t dot = last.find_first_of("?#"); dot != std::string_view::npos) last = last.substr(0, dot);
    // Catches an address with a host and no path, where the last slash belongs to the "://"
    // itself. After "https", "://" starts at index 5 and the last slash is at 7 = 5 + 2, so the
    // host is not taken for a game's name.
    if (url.find("://") != std::string_view::npos && slash != std::string_view::npos && slash <= url.find("://") + 2) return "";
    std::string out;
    bool wordStart = true;
    for (char c : last) {
        if (c == '-' || c == '_') {
            // A run of separators gives one space and leading ones give none, so "a--b" becomes "A
            // B".
            if (!out.empty() && out.back() != ' ') out += ' ';
            wordStart = true;
        } else if (std::isalnum(static_cast<unsigned char>(c))) {
            // The casts matter: a negative char passed to isalnum or toupper is undefined
            // behaviour.
            out += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStart = false;
        } else {
            return "";  // not a plain name: show none rather than a garbled one
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Null when the current network is not the house one, so each caller tests it. It is looked up on
// each use and not kept, so the view follows a change of network.
HouseAdNetwork* HouseAdView::network() const { return dynamic_cast<HouseAdNetwork*>(&AdNetwork::current()); }

void HouseAdView::awake() {
    eng::Scene& s = scene();
    GameObject* root = s.createObject("HouseAds", &transform());
    auto* canvas = root->addComponent<ui::Canvas>();
    canvas->sortingLayer = 1000;  // in front of every game panel

    // Banner along the requested edge.
    GameObject* b = box(s, "HouseBanner", &root->transform(), Vec2(0.0f, 80.0f), Vec2(0.5f, 0.0f), Vec2(0.0f));
    auto* br = b->getComponent<ui::RectTransform>();
    // With the anchors at the left and right edges, the width of 0 given above is added to the
    // screen's width, so the banner spans all of it. The vertical values are only a start;
    // lateUpdate() sets them for the requested edge.
    br->anchorMin = Vec2(0.0f, 0.0f);
    br->anchorMax = Vec2(1.0f, 0.0f);
    br->pivot = Vec2(0.5f, 0.0f);
    bannerRect_ = br;
    b->addComponent<ui::Image>()->color = kBanner;
    b->addComponent<ui::Button>()->onClick.addListener([this] {
        if (auto* n = network()) n->pressBanner();
    });
    // As wide as the banner, less a margin: on an upright screen the line wraps rather than
    // running off both edges.
    ui::Text* line = label(s, "Text", &b->transform(), Vec2(-40.0f, 70.0f), Vec2(0.0f), 28, eng::colors::white);
    line->text = "More games from the makers of Sylvark - tap to see";
    // label() anchors to a single point. Only with the anchors spread does the width of -40 mean a
    // margin of 20 units on each side.
    if (auto* r = line->gameObject().getComponent<ui::RectTransform>()) {
        r->anchorMin = Vec2(0.0f, 0.5f);
        r->anchorMax = Vec2(1.0f, 0.5f);
    }
    b->setActive(false);
    banner = b;

    // Full-screen overlay: a dimmed screen that takes every touch, a card, a close button.
    GameObject* o = s.createObject("HouseOverlay", &root->transform());
    o->addComponent<ui::RectTransform>()->stretch();
    o->addComponent<ui::Image>()->color = kDim;
    GameObject* c = box(s, "Card", &o->transform(), Vec2(700.0f, 440.0f), Vec2(0.5f), Vec2(0.0f));
    c->addComponent<ui::Image>()->color = kCard;
    c->addComponent<ui::Button>()->onClick.addListener([this] {
        // The network is told of the tap in every overlay, and it decides what the tap means
        // there.
        if (auto* n = network()) n->pressAd();
        // A tap on a promoted game's animation opens its page, as the promotion does.
        if (shown_ && network() && network()->overlay() == HouseAdNetwork::Overlay::Interstitial) {
            TdScenes::event_custom("导量GIF_1", "点击", "1");
            eng::openUrl(shown_->Url);
        }
    });
    card = c;
    // These two texts serve all three overlays; lateUpdate() changes their words, place and width.
    title = label(s, "Title", &c->transform(), Vec2(680.0f, 120.0f), Vec2(0.0f, 90.0f), 40, kInk);
    countdown = label(s, "Countdown", &c->transform(), Vec2(680.0f, 90.0f), Vec2(0.0f, -80.0f), 34, kInk);

    // The interstitial's creative: the animation (or the fallback card) on the left, the
    // game's name and its links on the right.
    creative = fill(s, "Creative", &c->transform(), Vec2(300.0f, 300.0f), Vec2(-170.0f, -20.0f), eng::colors::white);
    // An animation need not be square, so the 300 by 300 box is a limit to fit within, not a shape
    // to stretch to.
    creative->preserveAspect = true;
    creative->gameObject().setActive(false);
    GameObject* fb = fallbackCard(s, &c->transform());
    fb->setActive(false);
    fallback = fb;
    GameObject* more = box(s, "MoreGames", &c->transform(), Vec2(260.0f, 64.0f), Vec2(0.5f), Vec2(175.0f, -140.0f));
    more->addComponent<ui::Image>()->color = kGold;
    more->addComponent<ui::Button>()->onClick.addListener([] {
        // Uses the stored handle and not Instance(), which would create a manager just because a
        // button was pressed.
        if (IronManager* iron = IronManager::instance.get()) iron->MoreGameClick();
    });
    label(s, "Text", &more->transform(), Vec2(250.0f, 60.0f), Vec2(0.0f), 28, kInk)->text = "More games";
    more->setActive(false);
    moreGames = more;
    // The button's centre is 44 units in from the card's top right corner, so its 72-unit square
    // keeps a gap of 44 - 36 = 8 units to both edges.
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
        // Anchor and pivot move together. At the top, both being 1 makes the 80-unit strip hang
        // down from the edge; with the pivot left at 0 it would lie above the screen.
        const float edge = n->bannerPosition() == BannerPosition::Top ? 1.0f : 0.0f;
        bannerRect_->anchorMin.y = bannerRect_->anchorMax.y = bannerRect_->pivot.y = edge;
    }

    const HouseAdNetwork::Overlay kind = n ? n->overlay() : HouseAdNetwork::Overlay::None;
    const bool showOverlay = kind != HouseAdNetwork::Overlay::None;
    if (overlay && overlay->activeSelf() != showOverlay) overlay->setActive(showOverlay);
    const bool interstitial = kind == HouseAdNetwork::Overlay::Interstitial;
    // Runs only in the frame an interstitial appears or goes, because choosing a creative decodes
    // a whole animation. Anything that must follow the state while the ad is up belongs below this
    // block.
    if (interstitial != interstitialUp_) {
        interstitialUp_ = interstitial;
        // The interstitial's words sit beside its picture; the other overlays' across the card.
        const float x = interstitial ? 175.0f : 0.0f, width = interstitial ? 320.0f : 640.0f;
        for (ui::Text* t : {title.get(), countdown.get()})
            if (t) {
                // Only x changes; the heights from awake() stay. At x = 175 and 320 wide the words
                // span 15 to 335, clear of the picture's edge at -10 and inside the card's at 350.
                eng::Vec3 at = t->transform().localPosition();
                t->transform().setLocalPosition(eng::Vec3(x, at.y, at.z));
                if (auto* r = t->gameObject().getComponent<ui::RectTransform>()) r->sizeDelta.x = width;
            }
        if (title) title->fontSize = interstitial ? 34 : 40;
        if (interstitial) pickCreative();
        else shown_.reset();
        // shown_ decides between the two pictures: set means the animation, empty means the
        // fallback card. It must therefore be settled by pickCreative() or the reset above first.
        if (creative) creative->gameObject().setActive(interstitial && shown_);
        if (fallback) fallback->setActive(interstitial && !shown_);
        IronManager* iron = IronManager::instance.get();
        // Decided once, as the ad opens; a game-info record that arrives later shows its effect at
        // the next interstitial.
        if (moreGames) moreGames->setActive(interstitial && iron && iron->moreGame_URL(false));
    }
    // The world is held frozen under an interstitial, so the animation runs on unscaled time.
    if (interstitial) playCreative(eng::Time::unscaledDeltaTime());
    // Past this line an overlay is up, which also means n is not null; the video case below relies
    // on that.
    if (!showOverlay || !title || !countdown) return;
    switch (kind) {
    case HouseAdNetwork::Overlay::Interstitial: {
        const std::string name = shown_ ? GameName(shown_->Url) : std::string();
        // An empty name covers both a missing creative and an address GameName() could not turn
        // into words.
        title->text = name.empty() ? "Sylvark - the woodcutter's base" : name;
        countdown->text = shown_ ? "Tap to play" : "Chop the forest, raise the base";
        break;
    }
    case HouseAdNetwork::Overlay::RewardedVideo:
        title->text = "Watch to the end for your reward";
        // Rounded up, so 14.3 seconds left reads "15 s" and 0.2 still reads "1 s": the count does
        // not show zero while time remains.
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

// Leaves either shown_ set with at least one frame, or shown_ empty, which the caller turns into
// the fallback card. The old frames, delays and position are cleared first so that two animations
// never mix.
void HouseAdView::pickCreative() {
    shown_.reset();
    frames_.clear();
    delays_.clear();
    frame_ = 0;
    clock_ = 0.0f;
    // Only what the promotion has already downloaded: the ad never waits on the network.
    GifNet* net = GifNet::instance.get();
    if (!net || !net->GifLoaded() || net->_gifs.empty()) return;
    const int count = static_cast<int>(net->_gifs.size());
    // Tries each animation at most once, and next_ carries on from the last ad so that successive
    // interstitials rotate. With 3 animations and next_ at 4, index 4 % 3 = 1 comes first, then 2
    // and 0 if the earlier ones have no data or do not decode.
    for (int tries = 0; tries < count && !shown_; ++tries) {
        std::shared_ptr<IronGifInfo> info = net->GetGifInfo(next_++ % count);
        if (!info || info->GifImg.empty()) continue;
        auto decoded = eng::decodeGif(info->GifImg, GifNet::AnimationLimits());
        if (!decoded) {
            eng::Log::error("house ads: the animation {} cannot be shown: {}", info->Img, decoded.error);
            continue;
        }
        for (auto& f : decoded.animation.frames) {
            const int ms = f.delayMilliseconds();
            // Delays of 10 ms or less, zero included, play as 0.1 s, so such an animation does not
            // race; 40 ms becomes 0.04 s. One delay is added per frame, and playCreative() relies
            // on both lists sharing the same index.
            delays_.push_back(ms <= 10 ? 0.1f : static_cast<float>(ms) / 1000.0f);
            frames_.push_back(eng::Sprite::fromImage(std::move(f.image), Vec2(0.5f)));
        }
        // Set only when there is a frame to show, which ends the loop and makes frames_.front()
        // below valid.
        if (!frames_.empty()) shown_ = info;
    }
    if (shown_ && creative) creative->sprite = frames_.front();
}

void HouseAdView::playCreative(float dt) {
    if (!shown_ || frames_.empty() || !creative) return;
    clock_ += dt;
    // With a delay of 0.04 s and calls 0.016 s apart, the clock reads 0.016, 0.032 and 0.048, so
    // the third call changes the picture.
    if (clock_ < delays_[static_cast<size_t>(frame_)]) return;
    // The excess is dropped and a call moves at most one frame, so after a long stall the
    // animation goes on from where it was and does not skip ahead.
    clock_ = 0.0f;
    // Wraps to the first frame after the last, so the animation loops for as long as the ad is up;
    // a single frame just stays.
    frame_ = (frame_ + 1) % static_cast<int>(frames_.size());
    creative->sprite = frames_[static_cast<size_t>(frame_)];
}
