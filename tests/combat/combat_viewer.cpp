// Opens the real window (run under xvfb-run) on the arena and writes screenshots into the given
// folder: the twelve skeleton templates side by side, skeletons of every tier fighting the
// hero, the towers shooting, the coins flying to the hero after a win, and a coin burst.
#include "content/prefabs/arena/Arena.h"
#include "content/Content.h"
#include "engine/runtime/Runtime.h"
#include "content/prefabs/monsters/MonsterPrefabs.h"

#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/defence/ArcherArrow.h"
#include "game/defence/Tower.h"
#include "game/defence/Trajectory.h"
#include "game/flow/GameManger.h"
#include "game/monsters/BackBlowMonster.h"
#include "game/monsters/BlastMonster.h"
#include "game/monsters/Corpse.h"
#include "game/player/CoinAnimation.h"
#include "game/player/CoinProp.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/Presentation.h"
#include "tests/support/ScreenshotCheck.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

using namespace eng;

namespace {

// Checks never stop the run. They add up here, and main turns any count above zero into exit code
// 1.
int failures = 0;
void check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok) ++failures;
}

// Records its own check, with the reason when the picture is refused. Callers that wrap the result
// in check() count a refused picture twice, which does no harm because only zero or not zero
// matters at the end.
bool shot(Renderer& r, const std::filesystem::path& file) {
    std::string why;
    const bool shown = test::screenshotShowsPicture(r, file, &why);
    check(shown, "screenshot " + file.string() + " " + why);
    return shown;
}

// The flag adds 1 or 0, so components found on inactive objects don't count as being in play.
template <class T> int count(Scene& s) {
    int n = 0;
    for (T* c : s.findObjectsOfType<T>()) n += c->gameObject().activeInHierarchy();
    return n;
}

} // namespace

int main(int argc, char** argv) {
    eng::Runtime runtime;  // the viewer's run: input, store, resources
    content::registerAll(runtime.resources());
    pendingTextureDeletes();
    const std::filesystem::path out = argc > 1 ? argv[1] : ".";
    std::filesystem::create_directories(out);
    // Starts every run from an empty store even when the folder is reused. A file that isn't there
    // is no error.
    std::filesystem::remove(out / "viewer-prefs.db");
    std::string reason;
    auto window = Window::open("Sylvark combat", 1280, 720, &reason);
    if (!window) {
        std::printf("FAILED: no window: %s\n", reason.c_str());
        return 1;
    }
    Prefs::instance().open(out / "viewer-prefs.db");
    // Set before the scene exists, so everything built below starts with these values in place.
    Sylvark::PlayeData::SetLevel(1);
    Sylvark::PlayeData::SetArms(10);
    Sylvark::PlayeData::SetShield(15);
    {
        // The inner block ends the scene's life before the store is closed, and the window
        // declared outside it outlives the scene.
        Scene scene;
        scene.makeCurrent();
        InputSystem::ensure(scene);
        PhysicsWorld::of(scene);
        AnimationSystem::ensure(scene);
        TweenSystem::ensure(scene);
        AudioSystem::ensure(scene);
        Renderer& renderer = ui::installPresentation(scene, window.get());
        const float dt = 1.0f / 60.0f;
        // Time advances by fixed steps, whatever the real drawing speed: 20 frames are a third of
        // a second, 120 are two seconds.
        auto frames = [&](int n) { scene.runFrames(n, dt); };

        GameObject* cam = scene.createObject("Main Camera");
        cam->addComponent<Camera>()->fieldOfView = 50.0f;
        scene.createObject(Joystick::kObjectName)->addComponent<Joystick>();
        auto managers = content::arena::standAlone(scene);
        Sylvark::GameManger* gm = managers.gm;

        // 1. The twelve templates in a row, tier 1 at the front.
        {
            cam->transform().setPosition(Vec3(0, 4.5f, -11));
            cam->transform().setEulerAngles(Vec3(20, 0, 0));
            content::arena::Settings st;
            st.hero = false;
            st.pads = 0;
            auto lineup = content::arena::build(scene, st);
            std::vector<GameObject*> shown;
            for (int tier = 1; tier <= 3; ++tier)
                for (int kind = 0; kind < 4; ++kind) {
                    // Kinds spread along x, tiers go back along z, and each tier shifts 0.6
                    // sideways so the rows don't hide one another. Tier 1, kind 0 stands at x
                    // -4.2, z -3.0, and tier 3, kind 3 at x 4.2, z 1.4.
                    const Vec3 at((static_cast<float>(kind) - 1.5f) * 2.4f + (tier - 2) * 0.6f, 0, static_cast<float>(tier - 1) * 2.2f - 3.0f);
                    GameObject* m = scene.instantiate(Resources::load(content::monsters::kulouPath(tier, kind)), at,
                                                      quatFromEuler(Vec3(0, 180, 0)));
                    // Each kind's state machine stands still for the line-up.
                    for (eng::Component* brain : {static_cast<eng::Component*>(m->getComponent<Sylvark::Corpse>()),
                                                  static_cast<eng::Component*>(m->getComponent<Sylvark::BackBlowMonster>()),
                                                  static_cast<eng::Component*>(m->getComponent<Sylvark::BlastMonster>())})
                        if (brain) brain->setEnabled(false);
                    shown.push_back(m);
                }
            frames(20);
            check(shot(renderer, out / "combat_1_templates.png"), "the twelve skeleton templates");
            for (GameObject* m : shown) scene.destroy(m);
            scene.destroy(lineup.root);
            // Lets a frame pass over the destroyed line-up before the next arena is built in the
            // same place.
            frames(1);
        }

        // 2. The fight: hero, an archer and a cannon tower, skeletons of every tier.
        content::arena::Settings st;
        st.pads = 3;
        st.padRadius = 4.5f;
        auto arena = content::arena::build(scene, st);
        content::arena::buildNavigation(scene);
        // An archer tower front right, a cannon tower front left; the third pad stays empty.
        for (int i : {0, 2}) {
            GameObject* t = scene.instantiate(Resources::load(i == 0 ? "Sylvark/Architecture/Bartizan1" : "Sylvark/Architecture/Bartizan3"),
                                              arena.pads[static_cast<size_t>(i)]);
            // The list takes the object that carries the Tower component, which may be a child of
            // the instance and not its root.
            gm->mAttackTager.push_back(&t->getComponentInChildren<Sylvark::Tower>()->gameObject());
        }
        // Close behind and above the hero, like the game's follow camera.
        auto follow = [&] {
            // Equal height and distance would need a pitch of 45 degrees to centre on the hero's
            // feet. At 42 the view meets the ground about one unit beyond him.
            cam->transform().setPosition(arena.hero->transform().position() + Vec3(0, 9.5f, -9.5f));
            cam->transform().setEulerAngles(Vec3(42, 0, 0));
        };
        follow();
        // Pairs of tier and kind in order of appearance. The first six cover each tier with kinds
        // 0 and 1 once, and as the tiers repeat every three entries, spawned % 3 below gives each
        // tier its own spawn index.
        const int kinds[9][2] = {{1, 0}, {2, 1}, {3, 0}, {1, 1}, {2, 0}, {3, 1}, {1, 0}, {2, 0}, {3, 0}};
        Input& in = Input::instance();
        // Pushes the stick fully towards the nearest living skeleton within 7 units, and centres
        // it otherwise so that the hero stands still and lets them come.
        auto steer = [&] {
            GameObject* best = nullptr;
            float bestD = 1e9f;
            const Vec3 hero = arena.hero->transform().position();
            for (const auto& h : gm->mEnemyList)
                if (GameObject* g = h.get(); g && !g->destroyed()) {
                    const float d = glm::length(g->transform().position() - hero);
                    if (d < bestD) bestD = d, best = g;
                }
            if (!best || bestD > 7.0f) {
                in.injectGamepadStick(Vec2(0));
                return;
            }
            const Vec3 d = best->transform().position() - hero;
            // World x and z go straight onto the stick's axes: a skeleton 3 to the right and 4
            // ahead gives (0.6, 0.8).
            in.injectGamepadStick(glm::normalize(Vec2(d.x, d.z)));
        };
        bool sawArrow = false, sawShell = false, sawFight = false;
        int spawned = 0;
        // Ends once all nine have appeared and the list is empty. Testing spawned as well keeps an
        // empty list between two arrivals from ending the fight early. The cap of 3600 frames is
        // one minute of game time, and skeletons left by then fail the check after the loop.
        for (int f = 0; f < 60 * 60 && (spawned < 9 || !gm->mEnemyList.empty()); ++f) {
            // Arrivals fall on frames 0, 50 and so on up to 400.
            if (spawned < 9 && f % 50 == 0) {
                content::arena::spawn(scene, arena, content::monsters::kulouPath(kinds[spawned][0], kinds[spawned][1]), spawned % 3);
                ++spawned;
            }
            // The stick is set before the frame that reads it, and the camera moves after it, so
            // the pictures below are framed on where the hero now stands.
            steer();
            frames(1);
            follow();
            const int arrows = count<Sylvark::ArcherArrow>(scene), arcs = count<Sylvark::Trajectory>(scene);
            int attacking = 0;
            for (auto* c : scene.findObjectsOfType<Sylvark::Corpse>()) attacking += c->currentState == Sylvark::Corpse::FSMState::Attack;
            // Waiting for six arrivals means every tier has entered, and three attackers at once
            // make it a real melee.
            if (!sawFight && attacking >= 3 && spawned >= 6) {
                sawFight = shot(renderer, out / "combat_2_fight.png");
                check(sawFight, "skeletons of every tier fight the hero");
            }
            if (!sawArrow && arrows > 0) {
                // The flag is set only by an accepted picture, so a refused one is tried again on
                // the next frame, though its failure stays counted.
                sawArrow = shot(renderer, out / "combat_3_tower_arrow.png");
                check(sawArrow, "the archer tower's arrow in flight");
            }
            if (!sawShell && arcs > 0) {
                // Trajectory components of other types are passed over, and the break limits this
                // to one picture a frame.
                for (auto* t : scene.findObjectsOfType<Sylvark::Trajectory>())
                    if (t->type == 2) {
                        sawShell = shot(renderer, out / "combat_4_shell.png");
                        check(sawShell, "a cannon shell in the air");
                        break;
                    }
            }
        }
        check(gm->mEnemyList.empty(), "every skeleton fell");
        check(arena.hero->getComponent<Sylvark::Health>()->Hp > 0.0f, "the hero stands");
        in.injectGamepadStick(Vec2(0));

        // 3. The win: every coin left lying flies to the hero.
        int lying = 0;
        // Counted before the win is declared, because the coins start to move after it.
        for (auto* c : scene.findObjectsOfType<Sylvark::CoinProp>()) lying += !c->IsMove;
        gm->IsWin = true;
        // Nine frames, 0.15 seconds, leave the coins still on their way when the picture is taken.
        for (int f = 0; f < 9; ++f) {
            frames(1);
            follow();
        }
        check(shot(renderer, out / "combat_5_coins_fly.png"), "coins flying to the hero after the win");
        // Without this, the check that no coin remains would also pass if none had ever dropped.
        check(lying > 0, "coins were lying before the win");
        frames(120);
        check(scene.findObjectsOfType<Sylvark::CoinProp>().empty(), "every coin reached the hero");

        // 4. A coin burst thrown up to the hero from the ground beside him.
        const Vec3 hero = arena.hero->transform().position();
        cam->transform().setPosition(hero + Vec3(0.0f, 6.5f, -6.5f));
        cam->transform().setEulerAngles(Vec3(38, 0, 0));
        // The burst starts 3 units to the side and 3 ahead of the hero, half a unit up, and ends 2
        // units above his position.
        Sylvark::CoinAnimation::Play(0, hero + Vec3(3.0f, 0.5f, 3.0f), hero + Vec3(0, 2.0f, 0), 12, false);
        frames(20);
        check(shot(renderer, out / "combat_6_coin_burst.png"), "a burst of coins");
        frames(120);
    }
    Prefs::instance().close();
    std::printf("%s\n", failures == 0 ? "all ok" : "FAILURES");
    return failures == 0 ? 0 : 1;
}
