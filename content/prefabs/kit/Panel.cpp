/*
 * Assembles the panel pieces from the kit's rect, image and label. A caller makes a card first,
 * hangs its own rows on the card's body, and connects clicks through addClick, which the onClick
 * template also ends in. The big price button is the plain button with two more labels around its
 * caption.
 */
#include "content/prefabs/kit/Panel.h"

#include "content/prefabs/kit/Palette.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::panel {

namespace ui = eng::ui;
using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

void addClick(ui::Button* b, std::function<void()> fn) {
    // A null button is skipped. Listeners add up, so connecting the same function twice runs it
    // twice per click.
    if (b) b->onClick.addListener(std::move(fn));
}

ui::Button* button(eng::Scene& s, eng::Transform* parent, const std::string& name, Vec2 size, Vec3 at, eng::Color c,
                   const std::string& text, ui::Text** caption, int fontSize) {
    GameObject* g = rect(s, name, parent, size, at);
    // The background takes the pointer because the label on top of it never does.
    image(g, c, true);
    ui::Text* t = label(s, "Label", &g->transform(), size - Vec2(12.0f, 6.0f), Vec3(0), fontSize, palette::ink, text);
    if (caption) *caption = t;
    auto* b = g->addComponent<ui::Button>();
    b->colors.disabled = eng::Color(0.55f, 0.55f, 0.55f, 0.75f);
    return b;
}

ui::Button* priceButton(eng::Scene& s, eng::Transform* parent, const std::string& name, Vec2 size, Vec3 at, eng::Color c,
                        const std::string& caption, const std::string& unit, ui::Text** value) {
    // The button's own caption becomes the value label: it starts empty and the caller fills it
    // through `value`.
    ui::Button* b = button(s, parent, name, size, at, c, "", value, 30);
    // Keeps the caption 9 below the top edge at any height: for a height of 100 the centre is at
    // 24, and the 34 high box reaches 41 of 50.
    const float top = size.y * 0.5f - 26.0f;
    label(s, "Caption", &b->transform(), Vec2(size.x - 10.0f, 34.0f), Vec3(0, top, 0), 23, palette::ink, caption);
    if (value && *value) (*value)->transform().setLocalPosition(Vec3(0, -16.0f, 0));
    label(s, "Unit", &b->transform(), Vec2(90.0f, 30.0f), Vec3(size.x * 0.5f - 48.0f, -16.0f, 0), 18, palette::ink, unit);
    return b;
}

Card card(eng::Scene& s, eng::Transform* canvas, const std::string& name, const std::string& title) {
    Card c;
    // The root spans the screen so the card centres on it; only the card takes the pointer.
    c.root = s.createObject(name, canvas);
    c.root->addComponent<ui::RectTransform>()->stretch();
    // Raised by 20, the card spans -215 to 255, within the 360 either way of a 720 high screen.
    GameObject* body = rect(s, "Card", &c.root->transform(), Vec2(kWidth, kHeight), Vec3(0, 20.0f, 0));
    image(body, eng::Color(palette::cream.x, palette::cream.y, palette::cream.z, 0.97f), true);
    c.body = &body->transform();
    GameObject* band = rect(s, "Band", c.body, Vec2(kWidth, 70.0f), Vec3(0, kHeight * 0.5f - 35.0f, 0));
    image(band, palette::bark);
    // At 500 wide the title ends at x 250, exactly where the close button begins (centre 280,
    // width 60).
    label(s, "Title", &band->transform(), Vec2(kWidth - 140.0f, 64.0f), Vec3(0), 34, palette::cream, title);
    c.close = button(s, c.body, "Close", Vec2(60.0f, 56.0f), Vec3(kWidth * 0.5f - 40.0f, kHeight * 0.5f - 35.0f, 0),
                     palette::roof, "X", nullptr, 30);
    // The hero keeps walking (arrows, stick) while a building's card shows: Tab and the d-pad
    // move the focus.
    auto* focus = c.root->addComponent<ui::FocusGroup>();
    focus->cancel = c.close;
    focus->modal = false;
    c.root->setActive(false);
    return c;
}

GameObject* marker(eng::Scene& s, eng::Transform* parent, Vec3 at) {
    GameObject* g = rect(s, "Yes", parent, Vec2(34.0f, 34.0f), at);
    image(g, eng::rgb(0x5FE729));
    label(s, "Tick", &g->transform(), Vec2(34.0f, 34.0f), Vec3(0), 26, palette::ink, "OK");
    return g;
}

} // namespace content::panel
