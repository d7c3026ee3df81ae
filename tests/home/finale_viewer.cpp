// Writes screenshots of the campaign's end in a real window: the victory screen over the last
// arena, the portal door at home afterwards, and the death panel telling a hero with lopsided
// gear which piece to raise.
// Usage: finale_viewer OUT_DIR
#include "tests/home/ViewerKit.h"
#include "content/Content.h"
#include "engine/runtime/Runtime.h"

#include "game/config/DataAssets.h"
#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/flow/GameManger.h"
#include "game/flow/LoadEnemyManager.h"
#include "game/flow/Portal.h"
#include "game/flow/UIManger.h"
#include "game/player/BlastFuse.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;
using Sylvark::PlayeData;

namespace {

// At this fixed step frame counts read as game time: 150 frames are 2.5 s.
constexpr float kFrame = 1.0f / 60.0f;

// Drives one scene through stick reports and button clicks. It holds references, so the scene and
// renderer must outlive it.
struct Run {
    eng::Scene& scene;
    eng::Renderer& renderer;
    fs::path out;
    // A failed screenshot is printed and the run goes on; it does not change the exit code.
    void shot(const std::string& name) {
        std::string err;
        const fs::path file = out / (name + ".png");
        if (renderer.screenshot(file, &err)) std::printf("wrote %s\n", file.c_str());
        else std::printf("FAILED: %s: %s\n", file.c_str(), err.c_str());
    }
    // Gives the origin when there is no living player, so callers need no null check.
    eng::Vec3 hero() const {
        auto* h = Sylvark::alive(Sylvark::PlayerController::_instance);
        return h ? h->transform().position() : eng::Vec3(0.0f);
    }
    // Steers on the ground plane at full tilt whatever the distance: from the origin, a goal at
    // (3, 0, 4) gives a stick of (0.6, 0.8). Within 0.3 units the stick is centred, which also
    // avoids normalizing a zero vector.
    void towards(const eng::Vec3& goal) {
        eng::Vec3 d = goal - hero();
        const eng::Vec2 flat(d.x, d.z);
        eng::Input::instance().injectGamepadStick(glm::length(flat) > 0.3f ? glm::normalize(flat) : eng::Vec2(0.0f));
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.step(kFrame);
    }
    // Clicks the first button found under the panel, then steps two frames. An empty handle or a
    // panel without a button gives false and steps nothing.
    bool press(const eng::Handle<eng::GameObject>& panel) {
        auto* b = panel ? panel->getComponentInChildren<eng::ui::Button>() : nullptr;
        if (!b) return false;
        b->click();
        step(2);
        return true;
    }
    // Walks the hero to the home portal until a level object exists, for at most 40 s of game
    // time, and reports whether one does. The stick is centred afterwards so he does not walk on
    // into the level.
    bool enterLevel(Sylvark::GameManger& gm) {
        eng::Vec3 portal(0.0f);
        for (auto* p : scene.findObjectsOfType<Sylvark::Portal>())
            if (p->Type == Sylvark::Portal::kHome) portal = p->transform().position();
        for (int f = 0; f < 60 * 40 && !gm.LevelObj; ++f) {
            towards(portal);
            step();
        }
        eng::Input::instance().injectGamepadStick(eng::Vec2(0.0f));
        step(5);
        return static_cast<bool>(gm.LevelObj);
    }
};

// The first frame runs before the interface manager is looked up; the 150 after PLAY let the
// opening camera move finish.
void start(eng::Scene& scene) {
    scene.step(kFrame);
    if (auto* ui = Sylvark::alive(Sylvark::UIManger::_instance))
        if (auto* play = ui->LoginPanel->getComponentInChildren<eng::ui::Button>()) play->click();
    for (int i = 0; i < 150; ++i) scene.step(kFrame);
}

} // namespace

// Plays two homes one after the other on the same window and store. The first, at saved level 30,
// is won, left through the exit and walked back to the portal; the second, at level 9, ends with
// the hero's death. A step that cannot be completed ends the program with code 1.
int main(int argc, char** argv) {
    eng::Runtime runtime;  // the viewer's run: input, store, resources
    content::registerAll(runtime.resources());
    const fs::path out = argc > 1 ? argv[1] : "finale_shots";
    fs::create_directories(out);
    if (!hometest::openViewerWorld("sylvark-finale-viewer", 7)) return 1;
    PlayeData::SetFirstLanding(1);
    PlayeData::SetBuildStage(8);
    PlayeData::SetMainBasel(2);
    PlayeData::SetEnclosingWallData(1);
    PlayeData::SetLevel(30);
    PlayeData::SetArms(22);
    PlayeData::SetShield(44);
    Sylvark::DataError error;
    if (!Sylvark::DataAssets::Load(error)) return 1;
    auto window = hometest::openViewerWindow("Sylvark finale", 1280, 720);
    if (!window) return 1;
    {
        eng::Scene scene;
        Run r{scene, hometest::presentHome(scene, *window), out};
        start(scene);
        auto* gm = Sylvark::alive(Sylvark::GameManger::_instance);
        auto* ui = Sylvark::alive(Sylvark::UIManger::_instance);
        if (!gm || !ui || !r.enterLevel(*gm)) return 1;
        // Remembers the frame at which each monster was first found alive.
        std::map<const eng::GameObject*, int> seen;
        auto* run = gm->LevelObj->getComponent<Sylvark::LoadEnemyManager>();
        // Allows up to 300 s of game time for the arena to be won.
        for (int f = 0; f < 60 * 300 && run && !ui->WinPanel->activeSelf(); ++f) {
            if (ui->AdvanceTipsPanel->activeInHierarchy()) r.press(ui->AdvanceTipsPanel);
            for (auto* h : scene.findObjectsOfType<Sylvark::Health>())
                if (h->type == 2 && h->Hp > 0.0f && f - seen.emplace(&h->gameObject(), f).first->second > 30) {
                    Sylvark::BlastFuse::Hit(*h);
                    h->RefreshHp(1e9f, 0);
                }
            r.step();
        }
        // Reached without a win only when the time ran out or the level had no enemy manager.
        if (!ui->WinPanel->activeSelf()) return 1;
        r.step(60);
        r.press(ui->WinPanel);
        r.step(10);
        r.shot("1_victory_screen");
        // Looked up by name only after the win panel's button has been pressed.
        eng::GameObject* victory = scene.find("VictoryPanel");
        if (!victory) return 1;
        victory->getComponentInChildren<eng::ui::Button>()->click();
        r.step(2);
        // Heads for the exit until IsCopy clears, for at most 20 s.
        for (int f = 0; f < 60 * 20 && gm->IsCopy; ++f) {
            r.towards(run->WinExportl[1]->transform().position());
            r.step();
        }
        eng::Input::instance().injectGamepadStick(eng::Vec2(0.0f));
        eng::Vec3 portal(0.0f);
        for (auto* p : scene.findObjectsOfType<Sylvark::Portal>())
            if (p->Type == Sylvark::Portal::kHome) portal = p->transform().position();
        // Stops 6 units short, so the hero stands before the door without entering it.
        for (int f = 0; f < 60 * 20 && glm::distance(r.hero(), portal) > 6.0f; ++f) {
            r.towards(portal);
            r.step();
        }
        eng::Input::instance().injectGamepadStick(eng::Vec2(0.0f));
        r.step(30);
        r.shot("2_portal_door_after_the_campaign");
    }
    // The save changes between the two scenes, so the second home starts with weapon 14 against
    // shield 6.
    PlayeData::SetLevel(9);
    PlayeData::SetArms(14);
    PlayeData::SetShield(6);
    {
        eng::Scene scene;
        Run r{scene, hometest::presentHome(scene, *window), out};
        start(scene);
        auto* gm = Sylvark::alive(Sylvark::GameManger::_instance);
        auto* ui = Sylvark::alive(Sylvark::UIManger::_instance);
        if (!gm || !ui || !r.enterLevel(*gm)) return 1;
        // Damage far beyond his health fells the hero at once; half a second later the panel is
        // captured.
        if (auto* h = Sylvark::alive(Sylvark::PlayerController::_instance)) h->getComponent<Sylvark::Health>()->RefreshHp(1e9f, 0);
        r.step(30);
        r.shot("3_death_panel_lopsided_gear");
    }
    return 0;
}
