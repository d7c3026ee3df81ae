// Plays the home loop in a real window from a fresh install, through the joystick only, and
// writes screenshots of the moments worth seeing: chopping, a full back of logs, a site
// receiving logs, and each finished building. Usage: home_viewer OUT_DIR [stage]
#include "tests/home/HomePilot.h"
#include "content/Content.h"
#include "engine/runtime/Runtime.h"
#include "tests/home/ViewerKit.h"
#include "content/prefabs/building/BuildingModels.h"
#include "tests/services/RecordingAnalytics.h"
#include "tests/services/ScriptedAdNetwork.h"

#include "game/building/BuildController.h"
#include "game/core/PlayeData.h"
#include "game/flow/GameManger.h"
#include "game/player/PlayerController.h"
#include "game/services/ConstApp.h"
#include "game/wood/TreeReward.h"
#include "game/services/ServiceSettings.h"
#include "game/wood/Tree.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Presentation.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// Drives a scripted playthrough at a fixed 1/60 s per step, so pacing is counted in frames and not
// in wall-clock time. Each pass of the main loop reads the saved build stage, lets the pilot
// steer, steps the scene, then inspects the scene for moments not yet photographed. The pilot and
// the checks share the stage kept in PlayeData, which also ends the loop. Exit codes are 0 when
// the wanted stage was reached, 1 when the world or window could not be opened, and 2 when the
// frames ran out first.
int main(int argc, char** argv) {
    eng::Runtime runtime;  // the viewer's run: input, store, resources
    content::registerAll(runtime.resources());
    const fs::path out = argc > 1 ? argv[1] : "home_shots";
    const int stageWanted = argc > 2 ? std::stoi(argv[2]) : 2;
    fs::create_directories(out);
    if (!hometest::openViewerWorld("sylvark-home-viewer", 7)) return 1;

    std::string reason;
    auto window = eng::Window::open("Sylvark home", 1280, 720, &reason);
    if (!window) {
        std::printf("no window: %s\n", reason.c_str());
        return 1;
    }
    // The inner block makes the scene, pilot and renderer use end before the store is closed
    // below, while the window and runtime outlive the scene.
    int code = 0;
    {
        eng::Scene scene;
        scene.makeCurrent();
        eng::InputSystem::ensure(scene);
        eng::Renderer& renderer = eng::ui::installPresentation(scene, window.get());
        scene.instantiate(eng::Resources::load("Sylvark/Scenes/Home"));
        scene.step(1.0f / 60.0f);
        hometest::HomePilot::pressPlay();  // the title screen holds the hero until PLAY
        scene.step(1.0f / 60.0f);
        hometest::HomePilot pilot(scene);
        [[maybe_unused]] eng::Camera* cam = eng::Camera::mainOf(scene);

        // Indexed by stage + 1, capped at 2: stage 0 steers for buildCost(2), stage 1 for
        // buildCost(3), and later stages keep using buildCost(3).
        const int costs[] = {0, content::buildCost(2), content::buildCost(3)};
        bool shotChop = false, shotBack = false, shotSite = false, shotReward = false;
        int shotStage = 0;
        // A failed screenshot is only printed; the run goes on and the exit code does not change.
        auto shot = [&](const std::string& name) {
            std::string err;
            const fs::path file = out / (name + ".png");
            if (renderer.screenshot(file, &err)) std::printf("wrote %s\n", file.c_str());
            else std::printf("screenshot %s failed: %s\n", name.c_str(), err.c_str());
        };
        // The cap is 72000 frames, which is 20 minutes at 60 steps per second.
        for (int frame = 0; frame < 60 * 60 * 20; ++frame) {
            const int stage = Sylvark::PlayeData::GetBuildStage();
            if (stage >= stageWanted) break;
            pilot.steer(costs[std::min(stage + 1, 2)], stage);
            scene.step(1.0f / 60.0f);
            auto* hero = Sylvark::PlayerController::_instance.get();
            // Without a hero the rest of the pass is skipped, guide page included, but the frame
            // still counts towards the cap.
            if (!hero) continue;
            int lit = 0;
            for (auto& l : hero->BackTree) lit += l && l->activeSelf();
            // Pieces, pictures and flying logs are pooled: only those out count.
            int pickups = 0, flying = 0, rewards = 0;
            for (auto& g : scene.objects()) {
                if (g->destroyed() || !g->activeInHierarchy()) continue;
                pickups += g->name() == "Log";
                flying += g->name() == "treeg2";
                rewards += g->getComponent<Sylvark::TreeReward>() != nullptr;
            }
            // A reward picture once the first ones have gone back to the pool and come out again.
            if (!shotReward && rewards > 0 && frame > 60 * 30) shotReward = (shot("1b_reward_picture"), true);
            // The comma expression takes the picture and then yields true, so each flag latches
            // after one attempt, even a failed one.
            if (!shotChop && pickups >= 2 && frame % 3 == 0) shotChop = (shot("1_chopping"), true);
            if (!shotBack && lit == 18 && pilot.phase() == "harvest") shotBack = (shot("2_full_back"), true);
            if (!shotSite && flying >= 2) {
                shot("3_site_receiving_logs");
                // The same moment from the side, where the logs in flight are not behind the hero.
                if (cam && Sylvark::GameManger::_instance && Sylvark::GameManger::_instance->FoundationObj) {
                    // No step runs between the two site shots, so both show the same instant. The
                    // camera's position and rotation are saved first and put back before the next
                    // step, so the detour does not leak into play.
                    const eng::Vec3 site = Sylvark::GameManger::_instance->FoundationObj->transform().position();
                    const eng::Vec3 keepPos = cam->transform().position();
                    const eng::Quat keepRot = cam->transform().rotation();
                    const eng::Vec3 from = site + eng::Vec3(-6.5f, 3.2f, -3.5f);
                    cam->transform().setPosition(from);
                    cam->transform().lookAt(site + eng::Vec3(0, 1.0f, -1.5f));
                    shot("3b_site_receiving_logs_side");
                    cam->transform().setPosition(keepPos);
                    cam->transform().setRotation(keepRot);
                }
                shotSite = true;
            }
            // The stage is read again because the step above may have raised it. Going from 0 to 1
            // gives 0 < 1, one picture, and then shotStage = 1 blocks repeats. This must come
            // before closeGuidePage, while the page is still up and time is stopped.
            if (eng::Time::timeScale() == 0.0f && shotStage < Sylvark::PlayeData::GetBuildStage()) {
                shotStage = Sylvark::PlayeData::GetBuildStage();
                shot("4_guide_stage" + std::to_string(shotStage));
            }
            if (pilot.closeGuidePage()) scene.step(1.0f / 60.0f);
        }
        // Two more seconds of play (120 steps) before the closing picture, with a cost of
        // 1073741824 in place of a real price.
        for (int i = 0; i < 120; ++i) {
            pilot.steer(1 << 30, 0);
            scene.step(1.0f / 60.0f);
        }
        // Named after the stage actually reached, so a run that stalls at stage 1 writes
        // 5_after_stage1.
        shot("5_after_stage" + std::to_string(Sylvark::PlayeData::GetBuildStage()));
        std::printf("stage %d, logs %d, game time %.0f s\n", Sylvark::PlayeData::GetBuildStage(),
                    Sylvark::PlayeData::GetTree(), scene.time().time);
        if (Sylvark::PlayeData::GetBuildStage() < stageWanted) code = 2;
    }
    eng::Prefs::instance().close();
    return code;
}
