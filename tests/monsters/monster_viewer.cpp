// Opens the real window (run under xvfb-run) and photographs the two kinds and a home raid as
// a player sees them: a back-stab skeleton circling the hero in its sneaking gait and striking
// his back, a bomb carrier's glowing bomb and its blast, and a raid at the base. The action
// runs without drawing and the renderer joins each scene for its shots, so the viewer is quick.
#include "tests/home/ViewerKit.h"
#include "content/Content.h"
#include "engine/runtime/Runtime.h"

#include "content/prefabs/arena/Arena.h"
#include "content/prefabs/home/HomeScene.h"
#include "content/prefabs/monsters/MonsterPrefabs.h"
#include "content/prefabs/player/PlayerPrefabs.h"

#include "game/flow/GameManger.h"
#include "game/flow/UIManger.h"
#include "game/monsters/BackBlowMonster.h"
#include "game/monsters/BaseBrushMonster.h"
#include "game/monsters/BlastMonster.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/media/Image.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Presentation.h"
#include "tests/support/ScreenshotCheck.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

using namespace eng;
using Sylvark::BackBlowMonster;
using Sylvark::BlastMonster;
using Sylvark::GameManger;
using Sylvark::PlayerController;

namespace {

// A failed check is counted and the run goes on, so one bad scene still leaves the other pictures
// to look at. The count decides the exit code.
int failures = 0;
void check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok) ++failures;
}

constexpr float kDt = 1.0f / 60.0f;

// The check's own explanation is added to the printed line, so a rejected picture says why.
void shot(Renderer& r, const std::filesystem::path& file) {
    std::string why;
    check(test::screenshotShowsPicture(r, file, &why), "screenshot " + file.string() + " " + why);
}

// Steps until `done` holds (at most `limit` seconds); whether it did.
template <class F> bool until(Scene& s, double limit, F done) {
    // The condition is tested before each step, so one that already holds costs no frame and the
    // scene stays exactly where it was met.
    for (double t = 0; t < limit; t += kDt) {
        if (done()) return true;
        s.runFrames(1, kDt);
    }
    // The loop leaves after a step, so the state that the last step produced still has to be
    // tested.
    return done();
}

GameObject* camera(Scene& s, Vec3 at, Vec3 lookAt) {
    GameObject* cam = s.createObject("Main Camera");
    cam->addComponent<Camera>()->fieldOfView = 50.0f;
    cam->transform().setPosition(at);
    cam->transform().lookAt(lookAt);
    return cam;
}

void arenaShots(Window& window, const std::filesystem::path& out) {
    Scene scene;
    scene.makeCurrent();
    InputSystem::ensure(scene);
    PhysicsWorld::of(scene);
    AnimationSystem::ensure(scene);
    TweenSystem::ensure(scene);
    AudioSystem::ensure(scene);
    ui::UiSystem::ensure(scene);
    content::arena::StandAlone shared = content::arena::standAlone(scene);
    content::arena::Settings st;
    st.pads = 0;
    content::arena::Arena arena = content::arena::build(scene, st);
    content::arena::buildNavigation(scene);
    check(arena.hero != nullptr, "the hero stands in the arena");
    if (!arena.hero) return;
    auto* heroHp = arena.hero->getComponent<Sylvark::Health>();
    scene.runFrames(2, kDt);
    heroHp->Hp = heroHp->MaxHp = heroHp->total_power = 100000.0f;  // the shots need him standing
    // His thumb rests on the stick: he keeps facing ahead instead of turning to the sneaker.
    if (auto* pc = arena.hero->getComponent<Sylvark::PlayerController>()) pc->IsMove = true;
    camera(scene, Vec3(6.5f, 6.0f, -6.0f), Vec3(0, 0.6f, 2.5f));

    // A back-stab skeleton comes at him from the front.
    GameObject* sneaker = scene.instantiate(Resources::load(content::monsters::kulouPath(2, content::monsters::kBackStab)),
                                            Vec3(1.0f, 0, 13.0f), Quat(1, 0, 0, 0));
    shared.gm->mEnemyList.push_back(sneaker);
    auto* b = sneaker->getComponent<BackBlowMonster>();
    check(until(scene, 20.0, [&] { return b->animator && b->animator->getBool("Setalth") && b->Pursuitdistance > 4.5f; }), "it circles in front of him");
    scene.runFrames(40, kDt);
    Renderer& r = ui::installPresentation(scene, &window);
    scene.runFrames(2, kDt);
    shot(r, out / "monsters_1_backstab_circling.png");
    const float before = heroHp->Hp;
    check(until(scene, 30.0, [&] { return heroHp->Hp < before; }), "it struck his back");
    scene.runFrames(6, kDt);
    shot(r, out / "monsters_2_backstab_behind.png");
    scene.destroy(sneaker);
    scene.runFrames(1, kDt);

    // A bomb carrier walks into him: the bomb glows, then bursts.
    GameObject* bomberObj = scene.instantiate(Resources::load(content::monsters::kulouPath(1, content::monsters::kBlast)),
                                              Vec3(-1.0f, 0, 9.0f), Quat(1, 0, 0, 0));
    shared.gm->mEnemyList.push_back(bomberObj);
    auto* bomber = bomberObj->getComponent<BlastMonster>();
    auto lit = [&] { return bomber->_renderer && bomber->_renderer->material().color.x > 0.9f && bomber->_renderer->material().color.y < 0.3f; };
    check(until(scene, 10.0, lit), "its fuse was lit");
    scene.runFrames(60, kDt);
    shot(r, out / "monsters_3_bomb_glowing.png");
    check(until(scene, 1.5, [&] { return bomber->AttackBox && bomber->AttackBox->enabled(); }), "the blast opened 2 s after");
    scene.runFrames(7, kDt);
    shot(r, out / "monsters_4_blast.png");
    std::printf("hero lost %.0f of %.0f in the blast\n", heroHp->MaxHp - heroHp->Hp, heroHp->MaxHp);
}

void raidShot(Window& window, const std::filesystem::path& out) {
    Scene scene;
    scene.makeCurrent();
    Random::seed(3);
    InputSystem::ensure(scene);
    AnimationSystem::ensure(scene);
    TweenSystem::ensure(scene);
    AudioSystem::ensure(scene);
    ui::UiSystem::ensure(scene);
    Sylvark::PlayeData::SetFirstLanding(1);
    Sylvark::PlayeData::SetBuildStage(1);  // raids wait for the keep
    Sylvark::PlayeData::SetArms(2);
    Sylvark::PlayeData::SetShield(2);
    GameObject* home = scene.instantiate(Resources::load(content::home::kPath));
    check(home != nullptr, "the home scene");
    if (!home) return;
    scene.runFrames(1, kDt);
    if (auto* ui = Sylvark::UIManger::_instance.get(); ui && ui->LoginPanel)
        if (auto* play = ui->LoginPanel->getComponentInChildren<ui::Button>()) play->click();
    GameManger* gm = GameManger::_instance.get();
    check(until(scene, Sylvark::BaseBrushMonster::kBrushTime + 5.0, [&] { return gm && !gm->mEnemyList.empty(); }), "a raid came");
    std::printf("raid of %zu\n", gm->mEnemyList.size());
    // They walk from the forest edge towards the hero; catch them on the way in.
    scene.runFrames(60 * 9, kDt);
    Renderer& r = ui::installPresentation(scene, &window);
    scene.runFrames(2, kDt);
    shot(r, out / "monsters_5_raid_at_the_base.png");
}

} // namespace

int main(int argc, char** argv) {
    eng::Runtime runtime;  // the viewer's run: input, store, resources
    content::registerAll(runtime.resources());
    pendingTextureDeletes();
    const std::filesystem::path out = argc > 1 ? argv[1] : ".";
    std::filesystem::create_directories(out);
    std::string reason;
    auto window = Window::open("Sylvark monsters", 1280, 720, &reason);
    if (!window) {
        std::printf("FAILED: no window: %s\n", reason.c_str());
        return 1;
    }
    if (!hometest::openViewerWorld("sylvark-monster-viewer", 3)) {
        std::printf("FAILED: no store\n");
        return 1;
    }
    arenaShots(*window, out);
    Input::instance().reset();
    raidShot(*window, out);
    Prefs::instance().close();
    std::printf("%s\n", failures == 0 ? "all ok" : "some checks FAILED");
    return failures == 0 ? 0 : 1;
}
