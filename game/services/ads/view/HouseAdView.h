#pragma once
// Draws the house-ads network: the banner at its edge, the interstitial and rewarded-video
// overlays with their close buttons and the video's countdown, and forwards the player's
// presses to the network. Add it once to the scene; it builds its own canvas in front of
// everything and follows the network's state every frame.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
class RectTransform;
} // namespace ui
} // namespace eng

class HouseAdNetwork;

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

private:
    HouseAdNetwork* network() const;
    eng::Handle<eng::ui::RectTransform> bannerRect_;
};
