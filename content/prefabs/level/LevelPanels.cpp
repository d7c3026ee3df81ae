// The screen interface of level runs: the countdown marker resource, the wave-skip offer, the
// portal tip, the level tips and wave banners, and the win and death panels.
#include "content/prefabs/level/LevelContent.h"

#include "content/prefabs/kit/Ui.h"
#include "content/prefabs/player/PlayerPrefabs.h"
#include "content/prefabs/kit/Palette.h"
#include "content/prefabs/kit/Panel.h"

#include "game/flow/CircleProcess.h"
#include "game/flow/DeathPanel.h"
#include "game/flow/LoadEnemyManager.h"
#include "game/flow/UIManger.h"
#include "game/flow/UiGamesDelay.h"
#include "game/flow/VictoryPanel.h"
#include "game/flow/WinPanel.h"
#include "game/player/CoinAnimation.h"
#include "game/presentation/AdvanceTipsPanel.h"

#include "engine/core/EnableEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>

namespace content::level {

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using kit::image;
using kit::label;
using kit::rect;
namespace ui = eng::ui;

// The background of the two steady hints, the gathering tip and the portal tip; the wave banners
// pass their own red or green instead.
constexpr eng::Color kShade{0.23f, 0.14f, 0.08f, 0.82f};
// Coins of the win panel's burst: batches 1 … 5, 6 … 2 (35 coins).
constexpr int kRewardCoins = 10;

// A clickable button with a label; `onClick` runs while `owner` exists.
template <class T>
ui::Button* button(eng::Scene& s, eng::Transform* parent, const char* name, const char* caption, Vec3 at, eng::Color c, T* owner,
            void (T::*method)()) {
    ui::Button* b = panel::button(s, parent, name, Vec2(220.0f, 64.0f), at, c, caption, nullptr, 30);
    panel::onClick(b, owner, method);
    return b;
}

// A full-screen shade with a centred card and its title; returns the card. The panel is walked
// with keys and the pad like every other.
GameObject* card(eng::Scene& s, GameObject* panel, Vec2 size, const char* title, eng::Color band) {
    // The panel must come in without a RectTransform, since this adds one, so callers make it with
    // createObject and not with rect. They also rely on the FocusGroup and the Image added here:
    // each sets the group's cancel button afterwards, and the victory screen recolours the shade.
    panel->addComponent<ui::RectTransform>()->stretch();
    panel->addComponent<ui::FocusGroup>();
    image(panel, eng::Color(0.0f, 0.0f, 0.0f, 0.45f), true);
    GameObject* c = rect(s, "Card", &panel->transform(), size, Vec3(0));
    image(c, palette::cream, true);
    // The centre sits half the band's height below the card's top edge, so the two edges meet. On
    // a card 320 high that is 160 - 35 = 125, and the band covers 90 to 160.
    GameObject* b = rect(s, "Band", &c->transform(), Vec2(size.x, 70.0f), Vec3(0, size.y * 0.5f - 35.0f, 0));
    image(b, band);
    // A child of the card, not of the band, and created after it so that the text is drawn on top.
    label(s, "Title", &c->transform(), Vec2(size.x - 20.0f, 64.0f), Vec3(0, size.y * 0.5f - 35.0f, 0), 38, palette::cream, title);
    return c;
}

// A tip strip that hides itself two seconds after it shows.
GameObject* tip(eng::Scene& s, eng::Transform* canvas, const char* name, const char* message, float y, int fontSize,
                eng::Color band) {
    // The strip grows with its text: size 26 gives a strip 52 high, size 48 one of 96, with the
    // text box a little lower than the strip.
    GameObject* t = rect(s, name, canvas, Vec2(640.0f, fontSize * 2.0f), Vec3(0, y, 0));
    image(t, band);
    label(s, "Text", &t->transform(), Vec2(630.0f, fontSize * 1.8f), Vec3(0), fontSize, palette::cream, message);
    t->addComponent<Sylvark::UiGamesDelay>();
    t->setActive(false);
    return t;
}

// The marker: a dark disc, the radial fill over it, a skull dot, and the arrow on a pivot.
GameObject* processBut(eng::Scene& s) {
    // Made without a parent, as the root that the registered prefab hands back.
    GameObject* root = s.createObject("ProcessBut");
    root->addComponent<ui::RectTransform>(Vec2(84.0f, 84.0f));
    auto* marker = root->addComponent<Sylvark::CircleProcess>();
    image(root, eng::Color(0.12f, 0.08f, 0.06f, 0.85f));
    // Siblings draw in the order they are made, so the order here is the look: the 72 wide fill
    // leaves a rim of 6 on the 84 wide disc, and the 40 wide core then covers its middle, so the
    // fill reads as a ring 16 wide.
    ui::Image* fill = image(rect(s, "Fill", &root->transform(), Vec2(72.0f, 72.0f), Vec3(0)), palette::roof);
    fill->setFilled(ui::Image::FillMethod::Radial360, ui::Image::RadialTop);
    fill->setFillAmount(0.0f);
    marker->processTrans = fill;
    image(rect(s, "Core", &root->transform(), Vec2(40.0f, 40.0f), Vec3(0)), palette::cream);
    image(rect(s, "Skull", &root->transform(), Vec2(18.0f, 14.0f), Vec3(0, 2.0f, 0)), palette::ink);
    // The pivot stays at the marker's centre with the arrow 58 above it, beyond the disc's edge at
    // 42. Turning the pivot therefore carries the arrow around the marker, and hiding the pivot
    // hides the arrow too.
    GameObject* pivot = s.createObject("ImgAngle", &root->transform());
    GameObject* arrow = rect(s, "Arrow", &pivot->transform(), Vec2(26.0f, 26.0f), Vec3(0, 58.0f, 0));
    // Turns the square on its corner, so that one tip points outward from the marker.
    arrow->transform().setLocalEulerAngles(Vec3(0, 0, 45.0f));
    image(arrow, palette::gold);
    pivot->setActive(false);
    marker->ImgAngle = pivot;
    return root;
}

// The campaign's end over the last arena: a lighter shade than the other panels, so the field
// of the last fight shows around the card, and the game's figures in rows.
GameObject* victoryScreen(eng::Scene& s, eng::Transform* canvas) {
    GameObject* panel = s.createObject("VictoryPanel", canvas);
    auto* victory = panel->addComponent<Sylvark::VictoryPanel>();
    GameObject* c = card(s, panel, Vec2(600.0f, 470.0f), "The campaign is won!", eng::rgb(0xB8862B));
    // Replaces the 0.45 shade that card() has just put on the panel, so it has to come after that
    // call.
    panel->getComponent<ui::Image>()->color = eng::Color(0.0f, 0.0f, 0.0f, 0.25f);
    label(s, "Body", &c->transform(), Vec2(560.0f, 40.0f), Vec3(0, 150.0f, 0), 24, palette::ink,
         "Thirty levels held against the skeletons.");
    // The member pointer says which field of VictoryPanel receives the row's value text, which
    // lets one loop build and wire the rows.
    struct Row {
        const char* name;
        const char* label;
        eng::Handle<ui::Text> Sylvark::VictoryPanel::*value;
    };
    const Row rows[] = {{"GameTime", "Game time", &Sylvark::VictoryPanel::TimeTxt},
                        {"Levels", "Levels won", &Sylvark::VictoryPanel::LevelsTxt},
                        {"Tries", "Tries", &Sylvark::VictoryPanel::TriesTxt},
                        {"Felled", "Skeletons felled", &Sylvark::VictoryPanel::FelledTxt},
                        {"GoldEarned", "Gold earned", &Sylvark::VictoryPanel::GoldTxt}};
    // Rows step down by 46: 95, 49, 3, -43, -89. The last one ends at -110 and the button starts
    // at -153, so a sixth row, at -135, would run into the button unless the card grows.
    float y = 95.0f;
    for (const Row& r : rows) {
        GameObject* row = rect(s, r.name, &c->transform(), Vec2(500.0f, 42.0f), Vec3(0, y, 0));
        label(s, "Label", &row->transform(), Vec2(260.0f, 40.0f), Vec3(-115.0f, 0, 0), 26, palette::ink, r.label,
             eng::TextAnchor::MiddleLeft);
        victory->*r.value = label(s, "Value", &row->transform(), Vec2(220.0f, 40.0f), Vec3(140.0f, 0, 0), 30, palette::ink, "0",
                                 eng::TextAnchor::MiddleLeft);
        y -= 46.0f;
    }
    // The only button doubles as the group's cancel button, so the panel can be left by keys or
    // pad as well as by a click.
    panel->getComponent<ui::FocusGroup>()->cancel =
        button(s, &c->transform(), "Close", "Return home", Vec3(0, -185.0f, 0), palette::gold, victory,
               &Sylvark::VictoryPanel::OnClose);
    panel->setActive(false);
    return panel;
}

} // namespace

// Registers the builder function, not a finished marker. The key is LoadEnemyManager's own
// constant, so the path is written in one place.
void registerLevelPanels(eng::ResourceRegistry& resources) {
    resources.registerPrefab(Sylvark::LoadEnemyManager::kProcessPath, processBut);
}

// Each panel follows the same order: its component, its card, the wiring of texts and buttons,
// then hiding. The tips and panels all end up inactive, and the pointers stored in `ui` and in the
// panels are what later code shows them by.
void buildLevelPanels(eng::Scene& s, eng::Transform* canvas, Sylvark::UIManger& ui, GameObject* camera, eng::Transform* goldIcon) {
    // Tips and banners.
    ui.GetIntoTisp = tip(s, canvas, "GetIntoTisp", "Gather logs here and build towers on the pads", 255.0f, 26, kShade);
    // Sits at the same height as the gathering tip, so the two would cover each other if shown
    // together.
    ui.StartTisp = tip(s, canvas, "StartTisp", "The skeletons are coming!", 255.0f, 30, eng::Color(0.45f, 0.1f, 0.08f, 0.85f));
    // The order of the two pushes is the order in the list: the second wave's banner, then the
    // cleared banner. A second call for the same manager would append another pair.
    ui.Wave.push_back(tip(s, canvas, "Wave2", "Wave 2", 250.0f, 48, eng::Color(0.45f, 0.1f, 0.08f, 0.85f)));
    ui.Wave.push_back(tip(s, canvas, "WavesCleared", "All waves cleared", 250.0f, 48, eng::Color(0.2f, 0.35f, 0.12f, 0.85f)));

    // Unlike the strips from tip(), this one has no UiGamesDelay, so it does not time out and
    // stays up until it is deactivated.
    GameObject* portalTip = rect(s, "PortalTipsPanel", canvas, Vec2(620.0f, 56.0f), Vec3(0, 170.0f, 0), Vec2(0.5f, 0.0f));
    image(portalTip, kShade);
    label(s, "Text", &portalTip->transform(), Vec2(610.0f, 52.0f), Vec3(0), 26, palette::cream,
         "Stand still in the portal to enter the level");
    portalTip->setActive(false);
    ui.PortalTipsPanel = portalTip;

    // The wave-skip offer.
    GameObject* advance = s.createObject("AdvanceTipsPanel", canvas);
    auto* offer = advance->addComponent<Sylvark::AdvanceTipsPanel>();
    GameObject* ac = card(s, advance, Vec2(560.0f, 290.0f), "Call the wave now?", palette::roof);
    label(s, "Body", &ac->transform(), Vec2(520.0f, 90.0f), Vec3(0, 20.0f, 0), 26, palette::ink,
         "The skeletons of this wave come at once instead of waiting for their timers.");
    button(s, &ac->transform(), "Advance", "Call now", Vec3(-120.0f, -95.0f, 0), palette::gold, offer,
           &Sylvark::AdvanceTipsPanel::OnAdvance);
    // Cancel is tied to "Not yet" and not to "Call now", so backing out of the offer cannot call
    // the wave.
    advance->getComponent<ui::FocusGroup>()->cancel =
        button(s, &ac->transform(), "Close", "Not yet", Vec3(120.0f, -95.0f, 0), palette::stone, offer,
               &Sylvark::AdvanceTipsPanel::OnClose);
    advance->setActive(false);
    ui.AdvanceTipsPanel = advance;

    // The win panel.
    GameObject* win = s.createObject("WinPanel", canvas);
    auto* winPanel = win->addComponent<Sylvark::WinPanel>();
    GameObject* wc = card(s, win, Vec2(560.0f, 320.0f), "Victory!", eng::rgb(0x5E8A2E));
    label(s, "Body", &wc->transform(), Vec2(520.0f, 40.0f), Vec3(0, 50.0f, 0), 26, palette::ink, "The level is yours. Reward:");
    GameObject* coin = rect(s, "Coin", &wc->transform(), Vec2(44.0f, 44.0f), Vec3(-60.0f, -10.0f, 0));
    image(coin, eng::rgb(0xB8862B));
    image(rect(s, "Inner", &coin->transform(), Vec2(30.0f, 30.0f), Vec3(0)), palette::gold);
    winPanel->Gold = label(s, "Gold", &wc->transform(), Vec2(160.0f, 56.0f), Vec3(40.0f, -10.0f, 0), 44, palette::ink, "0",
                          eng::TextAnchor::MiddleLeft);
    win->getComponent<ui::FocusGroup>()->cancel =
        button(s, &wc->transform(), "Close", "Continue", Vec3(0, -110.0f, 0), palette::gold, winPanel, &Sylvark::WinPanel::OnClose);
    // Without a camera the win panel simply keeps its field as it was; with one it takes the
    // Camera component, whereas the death panel below takes the object itself.
    if (camera) winPanel->mCamera = camera->getComponent<eng::Camera>();
    // As the panel pays, a burst of coins flies from its coin to the gold counter (drawn over
    // the panel, so built after it).
    GameObject* burst = buildScreenCoinAnimation(s, canvas);
    auto* coins = burst->getComponent<Sylvark::CoinAnimation>();
    // The names do not tell the two ends apart: Textpos1 is the coin drawn on the card, where the
    // burst starts, and Textpos is the counter it flies to.
    coins->Textpos1 = &coin->transform();
    coins->Textpos = goldIcon;
    // The listener holds a handle and not the raw pointer, so if the animation is destroyed first,
    // get() gives null and the burst is skipped.
    eng::Handle<Sylvark::CoinAnimation> player = coins;
    // Runs whenever the win panel is enabled, so showing the panel is enough to start the coins.
    // The check for an empty list guards front(), which needs at least one element.
    win->addComponent<eng::EnableEvent>()->addListener([player] {
        if (Sylvark::CoinAnimation* a = player.get(); a && !a->mCoinPrefab.empty())
            a->GetPlay(a->mCoinPrefab.front(), kRewardCoins, false, nullptr);
    });
    win->setActive(false);
    ui.WinPanel = win;

    // The death panel.
    GameObject* death = s.createObject("DeathPanel", canvas);
    auto* deathPanel = death->addComponent<Sylvark::DeathPanel>();
    GameObject* dc = card(s, death, Vec2(560.0f, 370.0f), "You fell", eng::rgb(0x7A2A22));
    // Kept in a field so that the text can be replaced; kLevelText is only what it starts with.
    deathPanel->Body = label(s, "Body", &dc->transform(), Vec2(520.0f, 90.0f), Vec3(0, 55.0f, 0), 26, palette::ink,
                            Sylvark::DeathPanel::kLevelText);
    death->getComponent<ui::FocusGroup>()->cancel =
        button(s, &dc->transform(), "Resurrection", "Return home", Vec3(0, -130.0f, 0), palette::gold, deathPanel,
               &Sylvark::DeathPanel::OnResurrection);
    // Fits the gap between body and button: the body ends at 10, this line covers -12 to -68, and
    // the button starts at -98.
    deathPanel->Advice = label(s, "Advice", &dc->transform(), Vec2(520.0f, 56.0f), Vec3(0, -40.0f, 0), 22, eng::rgb(0x7A2A22), "");
    // Hidden on its own account, so showing the death panel does not bring the line up: it needs
    // both a text and its own activation.
    deathPanel->Advice->gameObject().setActive(false);
    deathPanel->Cam = camera;
    death->setActive(false);
    ui.DeathPanel = death;

    // Reached through the win panel and not through the interface manager. Built last, it is drawn
    // over the other panels.
    winPanel->Victory = victoryScreen(s, canvas);
}

} // namespace content::level
