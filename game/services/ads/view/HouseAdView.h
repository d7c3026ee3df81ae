#pragma once
// Draws the house-ads network: the banner at its edge, the interstitial and rewarded-video
// overlays with their close buttons and the video's countdown, and forwards the player's
// presses to the network. Add it once to the scene; it builds its own canvas in front of
// everything and follows the network's state every frame.
//
// The interstitial is a real creative: one of the promoted games' animations (taken in turn
// from the promotion downloads) with the game's name, a tap opening its page, and the
// more-games link of the game-info record; with nothing downloaded, a card drawn from the
// game's own art. The animation plays on the unscaled clock: the game stands still under it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
struct Sprite;
namespace ui {
class Image;
class Text;
class RectTransform;
} // namespace ui
} // namespace eng

class HouseAdNetwork;
struct IronGifInfo;

class HouseAdView : public eng::Component {
public:
    void awake() override;
    void lateUpdate() override;

    // The parts it shows, for tests and for a scene that restyles them.
    eng::Handle<eng::GameObject> banner;
    eng::Handle<eng::GameObject> overlay;
    eng::Handle<eng::GameObject> closeButton;
    eng::Handle<eng::GameObject> card;
    eng::Handle<eng::ui::Text> title;
    eng::Handle<eng::ui::Text> countdown;
    eng::Handle<eng::ui::Image> creative;   // the promoted game's animation
    eng::Handle<eng::GameObject> fallback;  // the game's own card, when no animation is there
    eng::Handle<eng::GameObject> moreGames; // the more-games link, when the record has one

    // The promoted game's name as its page address spells it ("…/games/skeleton-siege" is
    // "Skeleton Siege"); empty when the address has no readable last part.
    static std::string GameName(std::string_view url);
    // The animation on show, null while the fallback card is up.
    const IronGifInfo* shownCreative() const { return shown_.get(); }

private:
    HouseAdNetwork* network() const;
    void pickCreative();
    void playCreative(float dt);
    eng::Handle<eng::ui::RectTransform> bannerRect_;
    std::shared_ptr<IronGifInfo> shown_;
    std::vector<std::shared_ptr<eng::Sprite>> frames_;
    std::vector<float> delays_;
    int frame_ = 0, next_ = 0;
    float clock_ = 0.0f;
    bool interstitialUp_ = false;
};
