// Screenshots of the base economy in a real window: every building panel (once affordable,
// once not) and the keep at each of its levels. Usage: economy_viewer OUT_DIR [WIDTH HEIGHT]
#include "tests/home/HomePilot.h"
#include "content/Content.h"
#include "engine/runtime/Runtime.h"
#include "tests/home/ViewerKit.h"
#include "tests/services/RecordingAnalytics.h"
#include "tests/services/ScriptedAdNetwork.h"

#include "game/core/PlayeData.h"
#include "game/core/UserData.h"
#include "game/flow/GameManger.h"
#include "game/flow/UIManger.h"
#include "game/player/PlayerController.h"
#include "game/services/ConstApp.h"
#include "game/services/ServiceSettings.h"
#include "game/wood/LoggingField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Presentation.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace Sylvark;

// Seeds the save, opens the window, instantiates the home scene and steps it by hand at a fixed
// 1/60 s, so nothing moves between screenshots except by the frames asked for here. It then
// photographs six panels twice, rich and poor, followed by the keep at levels 0 to 2 and a logging
// yard. The live managers are read through their _instance pointers, so a frame has to run before
// they are used.
int main(int argc, char** argv) {
    eng::Runtime runtime;  // the viewer's run: input, store, resources
    content::registerAll(runtime.resources());
    const fs::path out = argc > 1 ? argv[1] : "economy_shots";
    // Width and height count only as a pair: with a width alone, argc is 3 and both fall back to
    // 1280 by 720.
    const int w = argc > 3 ? std::stoi(argv[2]) : 1280, h = argc > 3 ? std::stoi(argv[3]) : 720;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    fs::create_directories(out);
    if (!hometest::openViewerWorld("sylvark-economy-viewer", 3)) return 1;
    // The save is filled before the scene is instantiated, so the home starts from these values.
    PlayeData::SetFirstLanding(1);
    PlayeData::SetBuildStage(7);
    PlayeData::SetLoggingYardData(1);
    PlayeData::SetTree(2400);
    PlayeData::SetGold(50);
    PlayeData::SetArms(1);
    PlayeData::SetArmsLoop(2);
    PlayeData::SetShieldLoop(1);

    std::string reason;
    auto window = eng::Window::open("Sylvark economy", w, h, &reason);
    if (!window) {
        std::printf("no window: %s\n", reason.c_str());
        return 1;
    }
    {
        // The scene lives in its own block so that it is destroyed before the prefs are closed
        // below.
        eng::Scene scene;
        scene.makeCurrent();
        eng::InputSystem::ensure(scene);
        eng::Renderer& renderer = eng::ui::installPresentation(scene, window.get());
        scene.instantiate(eng::Resources::load("Sylvark/Scenes/Home"));
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) scene.step(1.0f / 60.0f);
        };
        frames(1);
        auto shot = [&](const std::string& name) {
            std::string err;
            const fs::path file = out / (name + "_" + size + ".png");
            if (renderer.screenshot(file, &err)) std::printf("wrote %s\n", file.c_str());
            else std::printf("screenshot %s failed: %s\n", name.c_str(), err.c_str());
        };
        UIManger* ui = UIManger::_instance.get();
        GameManger* gm = GameManger::_instance.get();
        auto* hero = PlayerController::_instance.get();
        if (!ui || !gm || !hero) return 1;
        if (ui->LoginPanel) ui->LoginPanel->setActive(false);
        frames(150);
        // Gold is held twice, in the save and in the live GoldNum, and both are set so they cannot
        // disagree while a panel is shown.
        auto setGold = [&](int g) {
            PlayeData::SetGold(g);
            UserData::_instance->GoldNum = g;
        };
        // Pointers to the handles pair each file name with its panel without copying the handles.
        const std::pair<const char*, eng::Handle<eng::GameObject>*> panels[] = {
            {"logging_yard", &ui->LoggingFieldTips}, {"shop", &ui->ShopPanelTips},       {"keep", &ui->KeepPanel},
            {"blacksmith", &ui->BlacksmithPanelTips}, {"hospital", &ui->HospitalPanel}, {"tower_college", &ui->TowerCollegePanel}};
        // Two passes, affordable first: the shop gives panel_shop_1280x720.png with 500 gold and
        // 2400 logs, then panel_shop_short_1280x720.png with 10 gold and 6 logs.
        for (int affordable = 1; affordable >= 0; --affordable) {
            setGold(affordable ? 500 : 10);
            PlayeData::SetTree(affordable ? 2400 : 6);
            for (auto& [name, panel] : panels) {
                (*panel)->setActive(true);
                // The opened panel gets three frames before it is captured, and is closed again so
                // that panels do not overlap.
                frames(3);
                shot(std::string("panel_") + name + (affordable ? "" : "_short"));
                (*panel)->setActive(false);
            }
        }
        // The keep at each level, seen from in front.
        eng::GameObject* keep = gm->Architecture[0].get();
        hero->transform().setPosition(keep->transform().position() + eng::Vec3(0, 0, -9.0f));
        // Only the saved level is changed; the 90 frames (1.5 s) that follow give the running
        // scene time to show it.
        for (int level = 0; level <= 2; ++level) {
            PlayeData::SetMainBasel(level);
            frames(90);
            shot("keep_level_" + std::to_string(level));
        }
        // A yard and the small yard with their labels.
        hero->transform().setPosition(gm->Architecture[1]->transform().position() + eng::Vec3(2, 0, -8.0f));
        frames(90);
        shot("logging_yard_label");
    }
    eng::Prefs::instance().close();
    return 0;
}
