// The cross-promotion buttons of the home screen: each plays one downloaded animation and opens
// the promoted game when clicked; a hidden button in the top-left corner opens the about panel
// after nine quick taps.
#include "content/prefabs/promo/PromoPrefabs.h"

#include "game/services/promotion/GifButton.h"
#include "game/services/promotion/GifButton_2.h"
#include "game/services/promotion/GifPlayer.h"
#include "game/services/promotion/TouchCo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

namespace ui = eng::ui;
using eng::GameObject;
using eng::Vec2;

// The animation is the button's own picture, so nothing is drawn (or clickable) until it plays.
GameObject* buildGif(eng::Scene& s, int index) {
    GameObject* root = s.createObject("PromoGif");
    root->addComponent<ui::RectTransform>(Vec2(170.0f, 170.0f));
    auto* image = root->addComponent<ui::Image>();
    image->preserveAspect = true;
    auto* player = root->addComponent<GifPlayer>();
    player->Index = index;
    player->DisplayOnImage = image;
    auto* button = root->addComponent<ui::Button>();
    eng::Handle<GifPlayer> p(player);
    button->onClick.addListener([p] {
        if (p) p->OnClick();
    });
    if (index % 2 == 0) root->addComponent<GifButton>();
    else root->addComponent<GifButton_2>();
    return root;
}

GameObject* buildTouch(eng::Scene& s) {
    GameObject* root = s.createObject("AboutTouch");
    root->addComponent<ui::RectTransform>(Vec2(120.0f, 120.0f));
    root->addComponent<ui::Image>();
    root->addComponent<ui::Button>();
    auto* touch = root->addComponent<TouchCo>();
    touch->_aboutPrefab = eng::Resources::load(promo_prefabs::kAboutPanel);
    return root;
}

GameObject* buildDisplay(eng::Scene& s) {
    GameObject* root = s.createObject("PromoDisplay");
    root->addComponent<ui::RectTransform>()->stretch();
    for (int i = 0; i < 2; ++i) {
        GameObject* gif = buildGif(s, i);
        gif->transform().setParent(&root->transform(), false);
        auto* r = gif->getComponent<ui::RectTransform>();
        // Stacked in the bottom-right corner above the banner strip: clear of the hero, of the
        // title screen and of the top corners' counters and buttons, upright or sideways.
        r->setAnchor(Vec2(1.0f, 0.0f));
        gif->transform().setLocalPosition(eng::Vec3(-115.0f, i == 0 ? 375.0f : 185.0f, 0.0f));
    }
    GameObject* touch = buildTouch(s);
    touch->transform().setParent(&root->transform(), false);
    touch->getComponent<ui::RectTransform>()->setAnchor(Vec2(0.0f, 1.0f));
    touch->transform().setLocalPosition(eng::Vec3(60.0f, -60.0f, 0.0f));
    return root;
}

} // namespace

void promo_prefabs::registerPromoDisplay(eng::ResourceRegistry& resources) {
    resources.registerPrefab(kPromoDisplay, buildDisplay);
    resources.registerPrefab(kPromoGif, [](eng::Scene& s) { return buildGif(s, 0); });
    resources.registerPrefab(kAboutTouch, buildTouch);
}
