// The pause panel on a canvas of its own in front of every other panel (a lost focus may pause
// over the death panel), and the HUD's pause button beside the settings.
#include "content/prefabs/home/HomeHud.h"
#include "content/prefabs/kit/Ui.h"
#include "content/prefabs/kit/Palette.h"
#include "content/prefabs/kit/Panel.h"

#include "game/flow/PausePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>

namespace content {

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using kit::image;
using kit::label;
using kit::rect;
namespace ui = eng::ui;

// The kit's button, at `anchor` of its parent (also its pivot).
ui::Button* button(eng::Scene& s, eng::Transform* parent, const char* name, const char* caption, Vec2 size, Vec2 anchor,
                   Vec3 at, eng::Color c, std::function<void()> onClick) {
    ui::Button* b = panel::button(s, parent, name, size, at, c, caption, nullptr, 30);
    // The kit builds every button centred on its parent, so anchor and pivot are both moved here
    // and `at` counts from the chosen point. With (1, 1) and an offset of (-156, -20), the
    // button's top-right corner lies 156 left of and 20 below the parent's top-right corner.
    auto* r = b->gameObject().getComponent<ui::RectTransform>();
    r->setAnchor(anchor);
    r->pivot = anchor;
    panel::addClick(b, std::move(onClick));
    return b;
}

} // namespace

// Fills two trees: the pause canvas, which is returned, and one button on the HUD canvas. The
// PausePanel component links them, since the callbacks on both sides go through a handle to it.
GameObject* buildPausePanel(eng::Scene& s, eng::Transform* hudCanvas, GameObject* settingsPanel) {
    GameObject* root = s.createObject("PauseCanvas");
    auto* canvas = root->addComponent<ui::Canvas>();
    canvas->sortingOrder = 100;
    root->addComponent<ui::RectTransform>()->stretch();
    auto* pause = root->addComponent<Sylvark::PausePanel>();
    eng::Handle<Sylvark::PausePanel> h(pause);
    // Turns a PausePanel method into a click callback. The callback holds copies of the handle and
    // the method pointer, so it outlives this function and does nothing once the component is
    // gone.
    auto call = [h](void (Sylvark::PausePanel::*method)()) {
        return [h, method] {
            if (Sylvark::PausePanel* p = h.get()) (p->*method)();
        };
    };

    GameObject* panel = s.createObject("PausePanel", &root->transform());
    panel->addComponent<ui::RectTransform>()->stretch();
    image(panel, eng::Color(0.0f, 0.0f, 0.0f, 0.5f), true);
    GameObject* card = rect(s, "Card", &panel->transform(), Vec2(420.0f, 380.0f), Vec3(0));
    image(card, palette::cream, true);
    // The card is 380 high, so its top edge is at 190; a band 70 high centred at 155 fills 120 to
    // 190.
    GameObject* band = rect(s, "Band", &card->transform(), Vec2(420.0f, 70.0f), Vec3(0, 155.0f, 0));
    image(band, palette::bark);
    label(s, "Title", &band->transform(), Vec2(400.0f, 64.0f), Vec3(0), 34, palette::cream, "Paused");
    const Vec2 size(260.0f, 64.0f);
    ui::Button* resume = button(s, &card->transform(), "Resume", "Resume", size, Vec2(0.5f), Vec3(0, 50.0f, 0),
                                palette::gold, call(&Sylvark::PausePanel::OnResume));
    resume->focusFirst = true;
    button(s, &card->transform(), "Settings", "Settings", size, Vec2(0.5f), Vec3(0, -35.0f, 0), palette::plank,
           call(&Sylvark::PausePanel::OnSettings));
    button(s, &card->transform(), "Quit", "Quit", size, Vec2(0.5f), Vec3(0, -120.0f, 0), palette::stone,
           call(&Sylvark::PausePanel::OnQuit));
    panel->addComponent<ui::FocusGroup>()->cancel = resume;
    // Only this child is hidden. The component sits on the root, which stays active, so Open can
    // be called while the panel is off.
    panel->setActive(false);
    pause->Panel = panel;
    pause->SettingsPanel = settingsPanel;

    // Left of the settings button in the top-right corner.
    button(s, hudCanvas, "PauseButton", "II", Vec2(64.0f, 52.0f), Vec2(1.0f), Vec3(-156.0f, -20.0f, 0), palette::plankDark,
           [h] {
               // This button lives under the HUD canvas and may outlast the pause canvas, hence
               // the check of the handle.
               if (Sylvark::PausePanel* p = h.get()) p->Open();
           });
    return root;
}

} // namespace content
