/*
 * Builds the economy panels as trees of labels and buttons under one canvas, and draws the shop's
 * pictures in code. Each panel builder makes a card, adds the matching game component to the
 * card's root, stores the widgets in that component's fields and binds the buttons to its methods,
 * so the layout lives here and the behaviour in the component. buildEconomyPanels() registers the
 * pictures first, then builds the panels and hands their roots to the interface manager. A widget
 * has to exist before its field is filled or its click is bound, which sets the order inside each
 * builder.
 */
#include "content/prefabs/building/EconomyPanels.h"

#include "content/prefabs/kit/Panel.h"
#include "content/prefabs/kit/Palette.h"

#include "game/building/BlacksmithPanel.h"
#include "game/building/HospitalPanel.h"
#include "game/building/KeepPanel.h"
#include "game/building/ShopPanel.h"
#include "game/building/TowerCollegePanel.h"
#include "game/flow/UIManger.h"
#include "game/flow/UiGamesDelay.h"
#include "game/wood/LoggingFieldPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <functional>
#include <string>

namespace content {

namespace {

namespace ui = eng::ui;
using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using namespace panel;

// Blue marks the buttons that lead to an OnAds handler, so the player can tell them from the gold
// ones.
const eng::Color kVideo = eng::rgb(0x7FC8F0);
const eng::Color kBuy = palette::gold;
const eng::Color kInk = palette::ink;

// A caption on the left of a row and its value beside it.
ui::Text* row(eng::Scene& s, eng::Transform* body, const char* name, const char* caption, float y, float valueX = 40.0f) {
    // The caption's object name is the value's name plus "Caption", which keeps the two apart in
    // the tree. With the default valueX of 40 the value sits at x = 150, against -170 for the
    // caption. The value starts empty and is returned for the panel to fill.
    label(s, std::string(name) + "Caption", body, Vec2(260.0f, 44.0f), Vec3(-170.0f, y, 0), 26, kInk, caption);
    return label(s, name, body, Vec2(300.0f, 44.0f), Vec3(valueX + 110.0f, y, 0), 28, kInk, "");
}

GameObject* loggingPanel(eng::Scene& s, eng::Transform* canvas) {
    Card c = card(s, canvas, "LoggingFieldTips", "Logging yard");
    auto* p = c.root->addComponent<Sylvark::LoggingFieldPanel>();
    onClick(c.close, p, &Sylvark::LoggingFieldPanel::OnClose);
    p->RateText = row(s, c.body, "RateText", "Capacity", 120.0f);
    p->textHeart_1 = row(s, c.body, "textHeart_1", "Next level", 70.0f);
    ui::Text* price = nullptr;
    // priceButton hands back the button as its result and the number label through the last
    // pointer, so the panel's text field can be set only after the call.
    ui::Button* up = priceButton(s, c.body, "UpBut", Vec2(270.0f, 110.0f), Vec3(-150.0f, -90.0f, 0), kBuy, "Upgrade", "gold", &price);
    p->LoggingFieldTxt = price;
    p->UpBut = up;
    onClick(up, p, &Sylvark::LoggingFieldPanel::OnLevel);
    ui::Text* lv = nullptr;
    // Reuses the price button with "level" as its unit, so the number beside it is a level and not
    // a cost. Both buttons are 270 wide and their centres 300 apart, which leaves a gap of 30.
    ui::Button* ads =
        priceButton(s, c.body, "AdsBut", Vec2(270.0f, 110.0f), Vec3(150.0f, -90.0f, 0), kVideo, "Free with a video", "level", &lv);
    p->textHeartCount_1 = lv;
    p->AdsBut = ads;
    onClick(ads, p, &Sylvark::LoggingFieldPanel::OnAds);
    return c.root;
}

// The shop card shows a customer, the rate he offers and two ways to sell. In the component's
// field names the suffix _1 on the image and the offer texts means the half offer, and the plain
// name means the whole one.
GameObject* shopPanel(eng::Scene& s, eng::Transform* canvas) {
    Card c = card(s, canvas, "ShopPanelTips", "Shop");
    auto* p = c.root->addComponent<Sylvark::ShopPanel>();
    onClick(c.close, p, &Sylvark::ShopPanel::OnClose);
    GameObject* head = rect(s, "Head", c.body, Vec2(96.0f, 96.0f), Vec3(-230.0f, 100.0f, 0));
    // White is the neutral tint, so a picture placed here keeps its own colours.
    p->Head = image(head, eng::colors::white);
    GameObject* badge = rect(s, "ProportionState", c.body, Vec2(64.0f, 64.0f), Vec3(-140.0f, 80.0f, 0));
    p->ProportionState = image(badge, eng::colors::white);
    p->DealTxt = label(s, "DealTxt", c.body, Vec2(120.0f, 26.0f), Vec3(-140.0f, 34.0f, 0), 18, kInk, "");
    p->RefreshNumtxt = label(s, "RefreshNumtxt", c.body, Vec2(300.0f, 40.0f), Vec3(80.0f, 135.0f, 0), 26, kInk, "CLIENT 1/3");
    p->ProportionTxt = label(s, "ProportionTxt", c.body, Vec2(300.0f, 48.0f), Vec3(80.0f, 88.0f, 0), 34, kInk, "FOR 12");
    label(s, "Rate", c.body, Vec2(300.0f, 30.0f), Vec3(80.0f, 52.0f, 0), 20, kInk, "logs for one gold coin");
    // Makes one offer card and passes its two number labels back through the pointers. The units
    // are separate labels, so the numbers can change without rewriting "logs" and "gold". The
    // button's own caption is empty because these labels take its place.
    auto offer = [&](const char* name, const char* title, float x, ui::Text** logs, ui::Text** gold) {
        ui::Button* b = button(s, c.body, name, Vec2(270.0f, 130.0f), Vec3(x, -45.0f, 0), eng::colors::white, "");
        label(s, "Title", &b->transform(), Vec2(260.0f, 34.0f), Vec3(0, 40.0f, 0), 24, kInk, title);
        *logs = label(s, "Logs", &b->transform(), Vec2(250.0f, 36.0f), Vec3(0, 2.0f, 0), 26, kInk, "0");
        *gold = label(s, "Gold", &b->transform(), Vec2(250.0f, 36.0f), Vec3(0, -36.0f, 0), 28, kInk, "0");
        label(s, "LogsUnit", &b->transform(), Vec2(90.0f, 30.0f), Vec3(95.0f, 2.0f, 0), 18, kInk, "logs");
        label(s, "GoldUnit", &b->transform(), Vec2(90.0f, 30.0f), Vec3(95.0f, -36.0f, 0), 18, kInk, "gold");
        return b;
    };
    ui::Text *t = nullptr, *g = nullptr, *t1 = nullptr, *g1 = nullptr;
    ui::Button* all = offer("img", "Sell all", -145.0f, &t, &g);
    ui::Button* half = offer("img_1", "Sell half", 145.0f, &t1, &g1);
    // The panel gets the Image on the button's own object, so it can change the background of the
    // whole offer card.
    p->img = all->gameObject().getComponent<ui::Image>();
    p->img_1 = half->gameObject().getComponent<ui::Image>();
    p->Treetxt = t;
    p->Goldtxt = g;
    p->Treetxt_1 = t1;
    p->Goldtxt_1 = g1;
    onClick(all, p, &Sylvark::ShopPanel::OnBuyGold);
    onClick(half, p, &Sylvark::ShopPanel::OnBuy_1Gold);
    // This button and the two after it share one spot and one size, so just one of them should be
    // showing at a time. The panel therefore receives their game objects, which it can switch on
    // and off, and not the buttons.
    ui::Button* next = button(s, c.body, "Nextobj", Vec2(300.0f, 64.0f), Vec3(0, -170.0f, 0), kBuy, "Next customer");
    onClick(next, p, &Sylvark::ShopPanel::OnRefreshProportion);
    p->Nextobj = &next->gameObject();
    ui::Button* ads = button(s, c.body, "ADSobj", Vec2(300.0f, 64.0f), Vec3(0, -170.0f, 0), kVideo, "Best customer (video)");
    onClick(ads, p, &Sylvark::ShopPanel::OnAds);
    p->ADSobj = &ads->gameObject();
    ui::Button* close = button(s, c.body, "Close_1", Vec2(300.0f, 64.0f), Vec3(0, -170.0f, 0), palette::roof, "Close");
    onClick(close, p, &Sylvark::ShopPanel::OnClose);
    p->Close_1 = &close->gameObject();
    return c.root;
}

// The keep card offers an upgrade for logs and a second one for a video plus logs. Its Foundation
// field is not filled here: buildEconomyPanels() does that once the toast exists.
GameObject* keepPanel(eng::Scene& s, eng::Transform* canvas) {
    Card c = card(s, canvas, "KeepPanel", "Keep");
    auto* p = c.root->addComponent<Sylvark::KeepPanel>();
    onClick(c.close, p, &Sylvark::KeepPanel::OnClose);
    p->Level = label(s, "Level", c.body, Vec2(560.0f, 44.0f), Vec3(0, 130.0f, 0), 30, kInk, "Keep");
    label(s, "Hint", c.body, Vec2(580.0f, 60.0f), Vec3(0, 70.0f, 0), 22, kInk,
          "Upgrading opens new pads and moves the fence out.");
    ui::Text* gold = nullptr;
    ui::Button* up = priceButton(s, c.body, "But", Vec2(270.0f, 120.0f), Vec3(-150.0f, -70.0f, 0), kBuy, "Upgrade", "logs", &gold);
    p->But = up;
    p->Gold = gold;
    // The marker is a child of the button, so it moves and hides with it, and its offset is
    // measured from the button.
    p->Upobj = marker(s, &up->transform(), Vec3(-118.0f, 78.0f, 0));
    onClick(up, p, &Sylvark::KeepPanel::OnUpgrade);
    ui::Text* adsNum = nullptr;
    // The video does not replace the price: this button has a log count of its own, kept in AdsNum
    // apart from Gold.
    ui::Button* ads = priceButton(s, c.body, "AdsBut", Vec2(270.0f, 120.0f), Vec3(150.0f, -70.0f, 0), kVideo,
                                  "Video + fewer logs", "logs", &adsNum);
    p->AdsBut = ads;
    p->AdsNum = adsNum;
    p->AdsUpobj = marker(s, &ads->transform(), Vec3(-118.0f, 78.0f, 0));
    label(s, "AdsLevelCaption", &ads->transform(), Vec2(90.0f, 30.0f), Vec3(70.0f, 78.0f, 0), 18, kInk, "from level");
    p->AdsLevel = label(s, "AdsLevel", &ads->transform(), Vec2(40.0f, 30.0f), Vec3(125.0f, 78.0f, 0), 20, kInk, "");
    onClick(ads, p, &Sylvark::KeepPanel::OnAds);
    ui::Text* no = label(s, "NoUpobj", c.body, Vec2(560.0f, 40.0f), Vec3(0, -170.0f, 0), 24, palette::roof,
                         "Not enough logs yet - keep chopping!");
    p->NoUpobj = &no->gameObject();
    // Lies at about the height of the two upgrade buttons, so it is meant to take their place and
    // starts hidden.
    ui::Text* max = label(s, "MaxLevel", c.body, Vec2(560.0f, 60.0f), Vec3(0, -60.0f, 0), 34, palette::bark,
                          "The keep is at its highest level");
    max->gameObject().setActive(false);
    p->MaxLevel = &max->gameObject();
    return c.root;
}

// A toast over the HUD, shown at every keep upgrade, that hides itself.
GameObject* keepToast(eng::Scene& s, eng::Transform* canvas) {
    // Parented to the canvas and not to the keep card, so the toast can still be seen when the
    // card is closed.
    GameObject* g = rect(s, "KeepUpgraded", canvas, Vec2(560.0f, 56.0f), Vec3(0, 250.0f, 0));
    image(g, eng::Color(0.23f, 0.14f, 0.08f, 0.85f));
    label(s, "Text", &g->transform(), Vec2(550.0f, 50.0f), Vec3(0), 26, palette::gold, "Keep upgraded - new pads revealed!");
    g->addComponent<Sylvark::UiGamesDelay>();
    g->setActive(false);
    return g;
}

// A priced upgrade row: caption and level on the left, the buy button on the right.
void upgradeRow(eng::Scene& s, eng::Transform* body, const char* name, const char* caption, float y,
                eng::Handle<ui::Text>& levelTxt, eng::Handle<ui::Text>& priceTxt, eng::Handle<ui::Button>& but,
                eng::Handle<GameObject>& yes) {
    // The caller passes the component's handles by reference and this fills all four, so clicks
    // can be bound once it returns. Everything hangs under the band, so the whole row shifts with
    // y.
    GameObject* band = rect(s, name, body, Vec2(600.0f, 120.0f), Vec3(0, y, 0));
    image(band, eng::Color(palette::plank.x, palette::plank.y, palette::plank.z, 0.35f));
    label(s, "Caption", &band->transform(), Vec2(280.0f, 44.0f), Vec3(-150.0f, 22.0f, 0), 28, kInk, caption);
    label(s, "LevelCaption", &band->transform(), Vec2(140.0f, 36.0f), Vec3(-200.0f, -24.0f, 0), 22, kInk, "level");
    levelTxt = label(s, "Level", &band->transform(), Vec2(120.0f, 36.0f), Vec3(-100.0f, -24.0f, 0), 28, kInk, "0");
    // priceButton writes to a raw pointer, while the caller's field is a handle, so the label
    // passes through this local first.
    ui::Text* price = nullptr;
    ui::Button* b = priceButton(s, &band->transform(), "Buy", Vec2(220.0f, 90.0f), Vec3(165.0f, 0, 0), kBuy, "Buy", "gold", &price);
    priceTxt = price;
    but = b;
    yes = marker(s, &band->transform(), Vec3(30.0f, 0, 0));  // between the level and the button
}

// A card with two priced upgrade rows (the blacksmith's and the tower college's).
template <class P>
GameObject* twoUpgrades(eng::Scene& s, eng::Transform* canvas, const char* name, const char* title, const char* hint,
                        const std::function<void(P&, eng::Transform*)>& rows) {
    // The card, the component and the close button are the same for both panels; the rows callback
    // adds what differs. It runs during this call and is not kept, so a lambda that captures by
    // reference is fine.
    Card c = card(s, canvas, name, title);
    auto* p = c.root->addComponent<P>();
    onClick(c.close, p, &P::OnClose);
    // The component must exist by now, because the callback writes into its fields.
    rows(*p, c.body);
    label(s, "Hint", c.body, Vec2(580.0f, 40.0f), Vec3(0, -170.0f, 0), 22, kInk, hint);
    return c.root;
}

GameObject* blacksmithPanel(eng::Scene& s, eng::Transform* canvas) {
    using P = Sylvark::BlacksmithPanel;
    return twoUpgrades<P>(s, canvas, "BlacksmithPanelTips", "Blacksmith", "The new piece flies out - walk over it.",
                          [&](P& p, eng::Transform* body) {
                              // The rows are 140 apart and each band is 120 high, which leaves 20
                              // between them.
                              upgradeRow(s, body, "Arms", "Sharper axe", 80.0f, p.ArmsLevelTxt, p.ArmsTxt, p.ArmsBut, p.ArmsYes);
                              upgradeRow(s, body, "Shield", "Stronger shield", -60.0f, p.ShieldLevelTxt, p.ShieldTxt,
                                         p.ShieldBut, p.ShieldYes);
                              // Has to follow the upgradeRow calls, since those fill the button
                              // handles read here.
                              onClick(p.ArmsBut.get(), &p, &P::OnArms);
                              onClick(p.ShieldBut.get(), &p, &P::OnShield);
                          });
}

GameObject* collegePanel(eng::Scene& s, eng::Transform* canvas) {
    using P = Sylvark::TowerCollegePanel;
    return twoUpgrades<P>(s, canvas, "TowerCollegePanel", "Tower college", "Every watchtower gets the new level.",
                          [&](P& p, eng::Transform* body) {
                              // The "+6" here and the "+700" below are plain text, not read from
                              // the game's numbers, so they must be changed by hand whenever the
                              // real bonuses change.
                              upgradeRow(s, body, "Attack", "Tower attack +6", 80.0f, p.AttackTxt, p.AttackGoldTxt,
                                         p.AttackBut, p.AttackUpgread);
                              upgradeRow(s, body, "Hp", "Tower health +700", -60.0f, p.HpTxt, p.HpGoldTxt, p.HpBut,
                                         p.HpUpgread);
                              onClick(p.AttackBut.get(), &p, &P::OnAttack);
                              onClick(p.HpBut.get(), &p, &P::OnHp);
                          });
}

GameObject* hospitalPanel(eng::Scene& s, eng::Transform* canvas) {
    Card c = card(s, canvas, "HospitalPanel", "Hospital");
    auto* p = c.root->addComponent<Sylvark::HospitalPanel>();
    onClick(c.close, p, &Sylvark::HospitalPanel::OnClose);
    label(s, "Hint", c.body, Vec2(580.0f, 90.0f), Vec3(0, 100.0f, 0), 26, kInk,
          "A healing heart heals a third of your health, up to the full.");
    ui::Text* price = nullptr;
    ui::Button* buy = priceButton(s, c.body, "BuyHp", Vec2(300.0f, 120.0f), Vec3(0, -50.0f, 0), kBuy, "Buy a heart", "gold", &price);
    p->Gold = price;
    p->BuyHp = buy;
    onClick(buy, p, &Sylvark::HospitalPanel::OnBuyHp);
    // A standing note, not a status: no field points to it, so it reads the same whether or not
    // health is full.
    label(s, "Full", c.body, Vec2(580.0f, 40.0f), Vec3(0, -170.0f, 0), 22, kInk, "Not sold while your health is full.");
    return c.root;
}

// --- shop pictures ----------------------------------------------------------------------

eng::Rgba rgba(eng::Color c, float a = 1.0f) {
    // Clamping comes before scaling, so a channel of 1.08 gives 255 and does not wrap round in the
    // byte; 0.5 gives 127.5, rounded to 128. The alpha is taken from the second argument, and any
    // alpha inside the colour is ignored.
    auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.x), b(c.y), b(c.z), b(a)};
}

// A rounded card of one colour with a lighter rim.
std::shared_ptr<eng::Sprite> roundedCard(eng::Color fill, eng::Color rim) {
    const int w = 128, h = 64, r = 14;
    eng::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance from the pixel to the inner rectangle that lies r inside the edges, zero
            // within it. At x = 0 dx is 14, from 14 to 113 it is 0, and at 127 it is 14 again. The
            // corner pixel (0, 0) gets d = 19.8, more than 14, and is skipped, which rounds the
            // corner.
            const int dx = std::max({r - x, x - (w - 1 - r), 0}), dy = std::max({r - y, y - (h - 1 - r), 0});
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            if (d > r) continue;
            // The rim is four pixels wide: x = 3 has d = 11 and takes the rim colour, x = 4 has d
            // = 10 and takes the fill.
            img.set(x, y, rgba(d > r - 4 || x < 4 || y < 4 || x > w - 5 || y > h - 5 ? rim : fill));
        }
    return eng::Sprite::fromImage(std::move(img));
}

// A round badge with `stars` marks.
std::shared_ptr<eng::Sprite> badge(eng::Color fill, int stars) {
    const int n = 64;
    eng::Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The centre is 31.5 because the middle of 64 pixels falls between 31 and 32. The disc
            // reaches 31, and its outer four pixels are the ink ring.
            const float dx = x - 31.5f, dy = y - 31.5f, d = std::sqrt(dx * dx + dy * dy);
            if (d > 31.0f) continue;
            img.set(x, y, rgba(d > 27.0f ? palette::ink : fill));
        }
    for (int k = 0; k < stars; ++k) {
        // Spaces the marks 14 apart around x = 32. Three give 18, 32 and 46. For two, the integer
        // division yields 0, so the extra 7 shifts them to 25 and 39. Up to four marks fit; a
        // fifth would put the first at 4 and its left tip at -1, outside the image.
        const int cx = 32 + (k - (stars - 1) / 2) * 14 - ((stars % 2) ? 0 : 7);
        for (int y = 26; y < 38; ++y)
            for (int x = cx - 5; x <= cx + 5; ++x)
                if (std::abs(x - cx) + std::abs(y - 32) <= 6) img.set(x, y, rgba(palette::cream));
    }
    return eng::Sprite::fromImage(std::move(img));
}

// A customer's face: skin, hair and hat colours vary by number.
std::shared_ptr<eng::Sprite> face(int n) {
    // Numbers start at 1, because n - 1 indexes the hats and 0 would give -1. Face 1 gets the
    // second skin and the first hat, face 6 the first skin and the last hat. Skins repeat after
    // three, but six faces have six different hats.
    const eng::Color skins[] = {eng::rgb(0xF0C8A0), eng::rgb(0xD9A47A), eng::rgb(0xB07850)};
    const eng::Color hats[] = {palette::roof, palette::portal, palette::pine, palette::gold, palette::iron, palette::heal};
    const int size = 96;
    eng::Image img(size, size);
    const eng::Color skin = skins[n % 3], hat = hats[(n - 1) % 6];
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x - 47.5f, dy = y - 52.0f, d = std::sqrt(dx * dx + dy * dy);
            eng::Color c;
            // The hat is tested before the head, so it covers the top of the circle. It narrows
            // towards the face, from a half-width of 40 at row 0 to 28.4 at row 29.
            if (y < 30 && std::abs(dx) < 40 - y * 0.4f) c = hat;
            else if (d < 34.0f) c = skin;
            else continue;
            // Eyes and mouth replace the colour chosen above, and pixels outside hat and head have
            // already been skipped, so the features cannot spill over. The mouth is centred on row
            // 68 for even numbers and 70 for odd ones, a small change of expression.
            if ((std::abs(dx + 12) < 4 || std::abs(dx - 12) < 4) && std::abs(y - 50) < 4) c = palette::ink;
            if (std::abs(dx) < 12 && std::abs(y - 68 - (n % 2) * 2) < 2) c = palette::roofDark;
            img.set(x, y, rgba(c));
        }
    return eng::Sprite::fromImage(std::move(img));
}

} // namespace

void registerShopSprites() {
    // A rate is logs for one coin, so the fewest logs pay best: class 3 (3-8) is gold with three
    // marks, 2 silver, 1 (12 and more) bronze with one.
    const eng::Color fills[] = {eng::rgb(0xD08A4E), eng::rgb(0xCFD6DC), palette::gold};
    for (int cls = 1; cls <= 3; ++cls) {
        // The class number does double duty: less one it picks the colour, and as it stands it is
        // the badge's count of marks. Class 2 thus gets fills[1], silver, with two marks.
        eng::Sprites::registerSprite(Sylvark::ShopPanel::Background(cls), roundedCard(fills[cls - 1], palette::cream));
        eng::Sprites::registerSprite(Sylvark::ShopPanel::Badge(cls), badge(fills[cls - 1], cls));
    }
    for (int n = 1; n <= 6; ++n) eng::Sprites::registerSprite(Sylvark::ShopPanel::Face(n), face(n));
}

void buildEconomyPanels(eng::Scene& s, eng::Transform* canvas, Sylvark::UIManger& ui) {
    // Comes first, so the pictures are already registered when the shop panel is built.
    registerShopSprites();
    ui.LoggingFieldTips = loggingPanel(s, canvas);
    ui.ShopPanelTips = shopPanel(s, canvas);
    GameObject* keep = keepPanel(s, canvas);
    // Here Foundation holds the toast, not a building site. The lookup needs no null test because
    // keepPanel() has just added the component to this object.
    keep->getComponent<Sylvark::KeepPanel>()->Foundation = keepToast(s, canvas);
    ui.KeepPanel = keep;
    ui.BlacksmithPanelTips = blacksmithPanel(s, canvas);
    ui.HospitalPanel = hospitalPanel(s, canvas);
    ui.TowerCollegePanel = collegePanel(s, canvas);
}

} // namespace content
