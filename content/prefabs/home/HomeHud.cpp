/*
 * Builds the home scene's screen interface in code: one canvas with the counters, level bar,
 * joystick, guide pages, tower panel, login screen, guidance lines and raid banner. buildHomeHud
 * creates the objects and hands their texts, images and buttons to the gameplay components that
 * drive them, then returns the ones the scene still has to wire. Panels that belong to a
 * particular moment are built complete and switched off, so showing one later is a matter of
 * activating it. Click listeners hold handles and test them before use, since a button's target
 * can be gone by the time it is pressed. The joystick has to exist before the start hint, which
 * keeps a reference to it.
 */
#include "content/prefabs/home/HomeHud.h"

#include "content/prefabs/building/BuildingModels.h"
#include "content/prefabs/kit/Ui.h"
#include "content/prefabs/kit/Palette.h"

#include "game/building/FoundationPanel.h"
#include "game/flow/GameManger.h"
#include "game/flow/GuidePanel.h"
#include "game/building/ObjectiveLine.h"
#include "game/flow/StartHint.h"
#include "game/flow/UiMain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Joystick.h"
#include "engine/ui/JoystickView.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace content {

namespace {

namespace ui = eng::ui;
using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

using kit::image;
using kit::label;
using kit::rect;

// A counter chip in the top-left corner: an icon and a number.
ui::Text* counter(eng::Scene& s, eng::Transform* parent, const char* name, float y, eng::Color icon, eng::Color rim,
                  eng::Transform** iconOut = nullptr) {
    // Anchored to the top-left corner, so y is negative going down. The callers step by 62 (-20,
    // -82, -144), which leaves a gap of 10 between chips 52 high; a further chip should keep that
    // step.
    GameObject* chip = rect(s, name, parent, Vec2(190.0f, 52.0f), Vec3(20.0f, y, 0), Vec2(0.0f, 1.0f));
    image(chip, eng::Color(0.23f, 0.14f, 0.08f, 0.72f));
    // Offsets inside the chip count from its middle. The icon covers x = -84 to -48 and the number
    // -38 to 82, within a chip reaching from -95 to 95.
    GameObject* ic = rect(s, "Icon", &chip->transform(), Vec2(36.0f, 36.0f), Vec3(-66.0f, 0, 0));
    image(ic, rim);
    // The smaller square on top of the 36-wide one leaves a border of 6 on each side, which is how
    // the rim is drawn.
    GameObject* inner = rect(s, "Inner", &ic->transform(), Vec2(24.0f, 24.0f), Vec3(0));
    image(inner, icon);
    if (iconOut) *iconOut = &ic->transform();
    // Only the text is returned. The chip is its direct parent, and buildHomeHud relies on that to
    // hide the health chip, so don't put another object between them.
    return label(s, "Count", &chip->transform(), Vec2(120.0f, 48.0f), Vec3(22.0f, 0, 0), 30, palette::cream, "0",
                eng::TextAnchor::MiddleLeft);
}

// One guide page: the name its object gets, its heading and its text. The pointers refer to string
// literals, so nothing here is owned or freed.
struct PageText {
    const char* name;
    const char* title;
    const char* body;
};

// GuideUi order: 0 keep, 1 blacksmith, 2 logging yard, 3 hospital, 4 portal door,
// 5 small logging yard, 6 shop and tower college.
constexpr PageText kPages[] = {
    {"Keep", "The keep stands!",
     "Your base has begun. A new pad glows nearby: bring logs there to raise a logging yard. "
     "Trees regrow two minutes after they fall."},
    {"Blacksmith", "The blacksmith is open",
     "Walk into the forge to order a sharper axe or a stronger shield for gold. "
     "The new piece flies out - walk over it to put it on."},
    {"LoggingField", "Logging yard built",
     "It fills with logs on its own, even while the game is closed. Walk in to collect them all at once. "
     "Next up: a shop."},
    {"Hospital", "Hospital built",
     "Buy back your health here before a fight. The fence moves out: the forest beyond is yours to chop."},
    {"Door", "The portal door is ready",
     "Stand on the portal to enter a level. Gather logs there to build towers and hold off the skeleton waves."},
    {"SmallLoggingField", "Small logging yard built", "A second yard: more logs every minute, even while you are away."},
    {"Trade", "A new building is open",
     "The shop buys your spare logs for gold; the tower college makes watchtowers hit harder and last longer. "
     "Walk into a building to open it, then follow the next glowing pad."},
};

GameObject* guidePages(eng::Scene& s, eng::Transform* canvas) {
    GameObject* panel = s.createObject("GuideTipsPanel", canvas);
    auto* guide = panel->addComponent<Sylvark::GuidePanel>();
    // Pages are appended in table order, so a row's position in kPages is its index in GuideUi.
    // Inserting or moving a row shifts the pages after it.
    for (const PageText& p : kPages) {
        GameObject* page = s.createObject(p.name, &panel->transform());
        page->addComponent<ui::RectTransform>()->stretch();
        image(page, eng::Color(0.0f, 0.0f, 0.0f, 0.45f), true);
        GameObject* card = rect(s, "Card", &page->transform(), Vec2(620.0f, 330.0f), Vec3(0));
        image(card, palette::cream, true);
        // The card is 330 high, so its top edge is at +165 from the middle. A band 64 high centred
        // at 133 covers 101 to 165 and ends flush with that edge; the title uses the same centre.
        GameObject* band = rect(s, "Band", &card->transform(), Vec2(620.0f, 64.0f), Vec3(0, 133.0f, 0));
        image(band, palette::bark);
        label(s, "Title", &card->transform(), Vec2(580.0f, 60.0f), Vec3(0, 133.0f, 0), 32, palette::cream, p.title);
        label(s, "Body", &card->transform(), Vec2(560.0f, 170.0f), Vec3(0, 10.0f, 0), 24, palette::ink, p.body);
        GameObject* ok = rect(s, "Close", &card->transform(), Vec2(180.0f, 56.0f), Vec3(0, -122.0f, 0));
        image(ok, palette::gold, true);
        label(s, "Label", &ok->transform(), Vec2(170.0f, 50.0f), Vec3(0), 28, palette::ink, "OK");
        auto* button = ok->addComponent<ui::Button>();
        // The OK button also serves as the page's cancel control, so leaving a page either way
        // ends in the same OnClose call.
        page->addComponent<ui::FocusGroup>()->cancel = button;
        eng::Handle<Sylvark::GuidePanel> g = guide;
        eng::Handle<GameObject> pg = page;
        button->onClick.addListener([g, pg] {
            if (g && pg) g->OnClose(pg.get());
        });
        // Each page starts hidden while the panel that holds them stays active, so a single page
        // can be shown on its own.
        page->setActive(false);
        guide->GuideUi.push_back(page);
    }
    return panel;
}

GameObject* towerPanel(eng::Scene& s, eng::Transform* canvas) {
    // Above the banner strip along the bottom edge.
    GameObject* panel = rect(s, "FoundationPanel", canvas, Vec2(460.0f, 190.0f), Vec3(0, 100.0f, 0), Vec2(0.5f, 0.0f));
    image(panel, eng::Color(0.23f, 0.14f, 0.08f, 0.8f), true);
    // The hero stands on the pad while it shows: the arrows and the stick keep walking him.
    panel->addComponent<ui::FocusGroup>()->modal = false;
    auto* fp = panel->addComponent<Sylvark::FoundationPanel>();
    const char* names[] = {"Archer tower", "Cannon tower"};
    // Index 0 is the archer button on the left and 1 the cannon on the right, the same numbering
    // buildWatchtower uses. The buttons are 200 wide at x = -112 and 112, which leaves 24 between
    // them.
    for (int i = 0; i < 2; ++i) {
        GameObject* b = rect(s, i == 0 ? "Bartizan" : "Turret", &panel->transform(), Vec2(200.0f, 150.0f), Vec3(i == 0 ? -112.0f : 112.0f, 0, 0));
        image(b, i == 0 ? palette::plank : palette::stone, true);
        label(s, "Name", &b->transform(), Vec2(190.0f, 40.0f), Vec3(0, 45.0f, 0), 24, palette::ink, names[i]);
        // The 20 is only the text at creation. FoundationPanel gets the label below, so it can
        // write the price itself.
        ui::Text* price = label(s, "Price", &b->transform(), Vec2(190.0f, 40.0f), Vec3(0, -30.0f, 0), 30, palette::ink, "20");
        (i == 0 ? fp->BartizanTxt : fp->TurretTxt) = price;
        auto* button = b->addComponent<ui::Button>();
        (i == 0 ? fp->BartizanBut : fp->TurretBut) = button;
        // The listener copies the handle and the index. Capturing i by reference would leave it
        // pointing at a loop variable that no longer exists when the button is clicked.
        eng::Handle<Sylvark::FoundationPanel> h = fp;
        button->onClick.addListener([h, i] {
            if (h) h->Onbuild(i);
        });
    }
    // Makes a hidden one-line message just above the panel: the panel's top is at 95 and the line
    // covers 97 to 127. The three hints share this spot, so two shown together would overlap.
    auto hint = [&](const char* name, const char* msg) {
        ui::Text* t = label(s, name, &panel->transform(), Vec2(440.0f, 30.0f), Vec3(0, 112.0f, 0), 20, palette::cream, msg);
        t->gameObject().setActive(false);
        return eng::Handle<GameObject>(&t->gameObject());
    };
    fp->Levelturret = hint("Levelturret", "Cannon towers open at level 2");
    fp->Levelbartizan = hint("Levelbartizan", "Archer towers shoot fast; cannons hit hard");
    fp->Tower = hint("Tower", "Towers cost 10 more logs each");
    // Hidden last, once the component has its texts, buttons and hints.
    panel->setActive(false);
    return panel;
}

} // namespace

// Creates the HUD in the scene and fills parts of gm and hud along the way. The returned struct
// holds plain pointers to objects that live in the scene, so copying it copies no interface, and
// the pointers are good only while those objects exist.
HomeHud buildHomeHud(eng::Scene& s, Sylvark::GameManger& gm) {
    HomeHud hud;
    GameObject* canvas = s.createObject("HudCanvas");
    auto* screen = canvas->addComponent<ui::Canvas>();
    canvas->addComponent<ui::RectTransform>()->stretch();
    hud.canvas = canvas;

    auto* main = canvas->addComponent<Sylvark::UiMain>();
    main->textGoldCount = counter(s, &canvas->transform(), "Gold", -20.0f, palette::gold, eng::rgb(0xB8862B), &hud.goldIcon);
    main->textTreeCount = counter(s, &canvas->transform(), "Logs", -82.0f, palette::logEnd, palette::logSide);
    main->textHeroHp = counter(s, &canvas->transform(), "HeroHp", -144.0f, eng::rgb(0xD9473A), eng::rgb(0x7A2A22));
    main->textHeroHp->fontSize = 22;
    // The text's parent is the chip made by counter, so icon, background and number disappear
    // together rather than leaving an empty box.
    main->textHeroHp->transform().parent()->gameObject().setActive(false);  // shown in a level run

    GameObject* level = rect(s, "LevelProgress", &canvas->transform(), Vec2(420.0f, 40.0f), Vec3(0, -24.0f, 0), Vec2(0.5f, 1.0f));
    image(level, eng::Color(0.23f, 0.14f, 0.08f, 0.75f));
    GameObject* fill = rect(s, "Bar", &level->transform(), Vec2(404.0f, 26.0f), Vec3(0));
    ui::Image* bar = image(fill, palette::roof);
    // The bar is uncovered from its left end and starts at 0. Progress is shown through the fill
    // amount, so the image keeps its width of 404, with 8 to spare on each side of the frame.
    bar->setFilled(ui::Image::FillMethod::Horizontal, ui::Image::Left);
    bar->setFillAmount(0.0f);
    main->LevelProgress = level;
    main->bar = bar;
    // Created after the bar and under the same parent, so the level text lies over the fill.
    main->leveltxt = label(s, "Level", &level->transform(), Vec2(400.0f, 36.0f), Vec3(0), 24, palette::cream, "Level 1");
    level->setActive(false);

    // Reward pictures and wave markers sit here, in screen pixels from the centre.
    GameObject* process = s.createObject("ProcessPar", &canvas->transform());
    // Rewards and markers are parented here by the game manager, which is why the HUD builder
    // needs gm.
    gm.ProcessPar = &process->transform();

    // The object's name comes from the Joystick class's own constant; use that constant rather
    // than a literal, so both keep agreeing.
    GameObject* joystick = s.createObject(eng::Joystick::kObjectName, &canvas->transform());
    hud.joystick = joystick->addComponent<eng::Joystick>();
    joystick->addComponent<eng::JoystickView>();

    hud.guidePanel = guidePages(s, &canvas->transform());
    hud.foundationPanel = towerPanel(s, &canvas->transform());

    // The login screen: the title and a play button (shown by the game at start).
    GameObject* login = s.createObject("LoginPanel", &canvas->transform());
    login->addComponent<ui::RectTransform>()->stretch();
    image(login, eng::Color(0.1f, 0.07f, 0.04f, 0.35f), true);
    label(s, "Title", &login->transform(), Vec2(640.0f, 120.0f), Vec3(0, 150.0f, 0), 96, palette::cream, "Sylvark");
    label(s, "Subtitle", &login->transform(), Vec2(640.0f, 50.0f), Vec3(0, 70.0f, 0), 26, palette::gold,
         "Chop the forest, raise the base, hold the portal");
    GameObject* play = rect(s, "Play", &login->transform(), Vec2(240.0f, 72.0f), Vec3(0, -120.0f, 0));
    image(play, palette::gold, true);
    label(s, "Label", &play->transform(), Vec2(230.0f, 66.0f), Vec3(0), 36, palette::ink, "PLAY");
    play->addComponent<ui::Button>()->focusFirst = true;
    login->addComponent<ui::FocusGroup>();
    // The play button has no click listener yet. It is passed out in hud.loginButton, and the home
    // scene attaches the action once its UIManger exists.
    login->setActive(false);
    hud.loginPanel = login;
    hud.loginButton = play;

    // Guidance under the top edge, clear of the counters (left) and the settings (right): the
    // objective line, and under it the start hint, which stays until the hero first moves.
    GameObject* guidance = rect(s, "Guidance", &canvas->transform(), Vec2(680.0f, 110.0f), Vec3(0, -24.0f, 0), Vec2(0.5f, 1.0f));
    GameObject* goal = rect(s, "Objective", &guidance->transform(), Vec2(680.0f, 54.0f), Vec3(0), Vec2(0.5f, 1.0f));
    image(goal, eng::Color(0.23f, 0.14f, 0.08f, 0.72f));
    // The component sits on the canvas and not on the guidance panel it is given, so hiding that
    // panel leaves the component on an active object.
    auto* objective = canvas->addComponent<Sylvark::ObjectiveLine>();
    objective->Panel = guidance;
    objective->Canvas = screen;
    objective->Label = label(s, "Text", &goal->transform(), Vec2(664.0f, 50.0f), Vec3(0), 19, palette::cream, "");
    // One cost per stage, in building order and not in order of type: the fifth entry is the cost
    // of type 9, followed by 7 and 6. The position in the list is the stage, so the order matters.
    for (int type : {2, 3, 4, 5, 9, 7, 6}) objective->StageCosts.push_back(buildCost(type));
    // As wide as the objective line above it: narrower, the hint ran past its band upright.
    GameObject* tip = rect(s, "StartTip", &guidance->transform(), Vec2(680.0f, 40.0f), Vec3(0, -62.0f, 0), Vec2(0.5f, 1.0f));
    image(tip, eng::Color(0.23f, 0.14f, 0.08f, 0.6f));
    label(s, "Text", &tip->transform(), Vec2(664.0f, 36.0f), Vec3(0), 19, palette::cream,
         "Drag or use WASD to walk - walk into a tree to chop it");
    // The tip is a child of the guidance panel, so it is hidden along with it. The joystick handed
    // over here was created further up; building the tip earlier would pass null.
    tip->addComponent<Sylvark::StartHint>()->MoveJoystick = hud.joystick;

    // The raid warning, low on the screen in either orientation: above the ad banner and the
    // skill bar, clear of the counters, the objective line and the hero.
    GameObject* banner = rect(s, "RaidBanner", &canvas->transform(), Vec2(460.0f, 60.0f), Vec3(0, 200.0f, 0), Vec2(0.5f, 0.0f));
    image(banner, eng::Color(0.48f, 0.12f, 0.1f, 0.85f));
    label(s, "Text", &banner->transform(), Vec2(450.0f, 56.0f), Vec3(0), 32, palette::cream, "Skeletons are coming!");
    // Starts hidden; the scene passes it on to the home raids, which hold it as their Banner.
    banner->setActive(false);
    hud.raidBanner = banner;
    return hud;
}

} // namespace content
