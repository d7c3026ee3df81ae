// Plays level 1 in a real window from a base with the portal door built and the hero's starting
// equipment, and writes screenshots of the fight and of the win panel's coin burst.
// Usage: level_viewer OUT_DIR
#include "tests/home/ViewerKit.h"
#include "content/Content.h"
#include "engine/runtime/Runtime.h"

#include "game/config/DataAssets.h"
#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/flow/GameManger.h"
#include "game/flow/Portal.h"
#include "game/flow/UIManger.h"
#include "game/player/CoinAnimation.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    eng::Runtime runtime;  // the viewer's run: input, store, resources
    content::registerAll(runtime.resources());
    const fs::path out = argc > 1 ? argv[1] : "level_shots";
    fs::create_directories(out);
    if (!hometest::openViewerWorld("sylvark-level-viewer", 7)) return 1;
    Sylvark::PlayeData::SetFirstLanding(1);
    Sylvark::PlayeData::SetBuildStage(8);
    Sylvark::PlayeData::SetLevel(1);
    Sylvark::DataError error;
    if (!Sylvark::DataAssets::Load(error)) return 1;
    auto window = hometest::openViewerWindow("Sylvark level", 1280, 720);
    if (!window) return 1;
    {
        eng::Scene scene;
        eng::Renderer& renderer = hometest::presentHome(scene, *window);
        scene.step(1.0f / 60.0f);
        auto shot = [&](const std::string& name) {
            std::string err;
            const fs::path file = out / (name + ".png");
            if (renderer.screenshot(file, &err)) std::printf("wrote %s\n", file.c_str());
        };
        auto& input = eng::Input::instance();
        auto* ui = Sylvark::alive(Sylvark::UIManger::_instance);
        if (!ui) return 1;
        if (auto* play = ui->LoginPanel->getComponentInChildren<eng::ui::Button>()) play->click();
        auto* gm = Sylvark::alive(Sylvark::GameManger::_instance);
        auto towards = [&](const eng::Vec3& goal) {
            auto* h = Sylvark::alive(Sylvark::PlayerController::_instance);
            if (!h) return;
            eng::Vec3 d = goal - h->transform().position();
            d.y = 0;
            const float len = std::sqrt(d.x * d.x + d.z * d.z);
            input.injectGamepadStick(len > 0.3f ? eng::Vec2(d.x, d.z) / len : eng::Vec2(0.0f));
        };
        eng::Vec3 portal(0.0f);
        for (auto* p : scene.findObjectsOfType<Sylvark::Portal>())
            if (p->Type == Sylvark::Portal::kHome) portal = p->transform().position();
        for (int f = 0; f < 60 * 30 && !gm->LevelObj; ++f) {
            towards(portal);
            scene.step(1.0f / 60.0f);
        }
        bool shotFight = false;
        int after = -1;
        for (int f = 0; f < 60 * 240; ++f) {
            auto* h = Sylvark::alive(Sylvark::PlayerController::_instance);
            if (!h) break;
            eng::GameObject* near = nullptr;
            float best = 1e9f;
            for (const auto& m : gm->mEnemyList) {
                if (!m || m->getComponent<Sylvark::Health>()->Hp <= 0.0f) continue;
                const float d = glm::distance(m->transform().position(), h->transform().position());
                if (d < best) best = d, near = m.get();
            }
            if (!near) towards(eng::Vec3(0, 0, -196));
            else {
                eng::Vec3 to = near->transform().position() - h->transform().position();
                to.y = 0;
                const bool ahead = glm::dot(glm::normalize(to), h->transform().forward()) > std::cos(glm::radians(45.0f));
                if (best < 1.8f && ahead) input.injectGamepadStick(eng::Vec2(0.0f));
                else towards(near->transform().position());
                if (!shotFight && gm->mEnemyList.size() >= 3 && best < 2.0f) shotFight = (shot("1_fight_fresh_hero"), true);
            }
            scene.step(1.0f / 60.0f);
            if (after < 0 && ui->WinPanel->activeSelf()) after = 0;
            if (after >= 0) {
                input.injectGamepadStick(eng::Vec2(0.0f));
                if (after == 2 || after == 12 || after == 30 || after == 50) shot("2_win_burst_" + std::to_string(after));
                if (++after > 60) break;
            }
        }
    }
    return 0;
}
