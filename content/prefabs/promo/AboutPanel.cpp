// The about panel: a dimmed screen with a card showing the game and the service layer's
// version. A tap anywhere on it closes it once it has been open for a second.
#include "content/prefabs/promo/PromoPrefabs.h"
#include "content/Content.h"

#include "game/services/promotion/AboutCo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

namespace ui = eng::ui;
using eng::GameObject;
using eng::Vec2;

// Takes only a height, so every row is centred across the card. Pointer rays pass through the text
// to what lies behind it.
ui::Text* label(eng::Scene& s, const char* name, eng::Transform* parent, Vec2 size, float y, int fontSize,
                eng::Color color, const char* text) {
    GameObject* g = s.createObject(name, parent);
    g->addComponent<ui::RectTransform>(size);
    g->transform().setLocalPosition(eng::Vec3(0.0f, y, 0.0f));
    auto* t = g->addComponent<ui::Text>(text, fontSize);
    t->color = color;
    t->raycastTarget = false;
    return t;
}

GameObject* build(eng::Scene& s) {
    GameObject* root = s.createObject("AboutPanel");
    root->addComponent<ui::RectTransform>()->stretch();
    root->addComponent<ui::Image>()->color = eng::Color(0.0f, 0.0f, 0.0f, 0.6f);
    auto* button = root->addComponent<ui::Button>();
    // The whole panel is the close button; keep its dim colour steady while pressed.
    button->colors.highlighted = button->colors.pressed = eng::Color(1.0f);
    // Cancel goes to the same button as a tap, so both ways of closing share one path.
    root->addComponent<ui::FocusGroup>()->cancel = button;

    GameObject* card = s.createObject("Card", &root->transform());
    card->addComponent<ui::RectTransform>(Vec2(560.0f, 320.0f));
    card->addComponent<ui::Image>()->color = eng::rgb(0xF3E2C0);
    // The card is 320 high and spans y from −160 to 160; a band 70 high centred at 125 covers 90
    // to 160, flush with the top edge. The title uses the same 125 to sit in its middle.
    GameObject* band = s.createObject("Band", &card->transform());
    band->addComponent<ui::RectTransform>(Vec2(560.0f, 70.0f));
    band->transform().setLocalPosition(eng::Vec3(0.0f, 125.0f, 0.0f));
    band->addComponent<ui::Image>()->color = eng::rgb(0x7A4E2D);

    const eng::Color ink = eng::rgb(0x3B2414);
    label(s, "Title", &card->transform(), Vec2(520.0f, 60.0f), 125.0f, 32, eng::colors::white, "About");
    label(s, "Game", &card->transform(), Vec2(520.0f, 60.0f), 40.0f, 44, ink, "Sylvark");
    // Created empty; AboutCo receives this text as `_verText` below. Moving or resizing a row
    // needs care: this one covers y from −55 to −5, just under the game's name, which ends at 10.
    ui::Text* ver = label(s, "Version", &card->transform(), Vec2(520.0f, 50.0f), -30.0f, 34, ink, "");
    label(s, "Hint", &card->transform(), Vec2(520.0f, 40.0f), -115.0f, 22, eng::rgb(0x8A6A4A), "Tap to close");

    root->addComponent<AboutCo>()->_verText = ver;
    return root;
}

} // namespace

// The nine-tap button loads the about panel by this path while it is being built, so the panel has
// to be registered before that happens; registering it first ensures this.
void content::registerPromo(eng::ResourceRegistry& resources) {
    resources.registerPrefab(promo_prefabs::kAboutPanel, build);
    promo_prefabs::registerPromoDisplay(resources);
}
