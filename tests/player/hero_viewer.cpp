// Opens the real window (run under xvfb-run) on a patch of the home base with the hero and plays
// him the way a player would: the login panel, the camera's login swing, walking by keyboard,
// mouse drag and gamepad, and swinging at a tree-tagged object. Writes a screenshot of each
// moment into the given folder and checks that the hero moved and the camera followed.
#include "content/prefabs/player/PlayerPrefabs.h"
#include "content/Content.h"
#include "engine/runtime/Runtime.h"
#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"
#include "content/prefabs/wood/WoodModels.h"
#include "game/flow/GameManger.h"
#include "game/flow/UIManger.h"
#include "game/player/CameraShareScript.h"
#include "game/player/PlayerController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/ui/JoystickView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Presentation.h"
#include "tests/support/ScreenshotCheck.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

using namespace eng;
using Sylvark::CameraShareScript;
using Sylvark::GameManger;
using Sylvark::PlayerController;
using Sylvark::UIManger;

namespace {

// Counts failed checks over the whole run; main turns a count above zero into exit status 1.
int failures = 0;
// Prints and counts but does not stop, so one failed moment still lets the later screenshots be
// written.
void check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok) ++failures;
}

// Borrowed pointers into the scene, which owns the objects. They are valid only as long as that
// scene lives.
struct World {
    PlayerController* hero = nullptr;
    CameraShareScript* follow = nullptr;
    UIManger* ui = nullptr;
    GameObject* testTree = nullptr;
};

// The given point is the middle of the house's footprint: collider and walls are raised by half
// the height, so the house stands on the ground there.
GameObject* house(Scene& s, Vec3 at, Vec3 size, Color wall, Color roof) {
    GameObject* g = s.createObject("House");
    g->transform().setPosition(at);
    g->addComponent<BoxCollider>(size, Vec3(0, size.y * 0.5f, 0));
    // The three parts become one mesh, each row giving shape, position, rotation, scale and
    // colour. The roof is a four-sided cone turned by 45 degrees to line its edges up with the
    // walls, and its centre lies 0.8, half its height of 1.6, above them. The door's centre is
    // 0.01 outside the -z wall; with its thickness of 0.05 it sticks out 0.035 and does not
    // flicker against the wall.
    auto mesh = content::merge({
        {Mesh::box(), Vec3(0, size.y * 0.5f, 0), Vec3(0), size, wall},
        {Mesh::cone(0.5f, 1.0f, 4), Vec3(0, size.y + 0.8f, 0), Vec3(0, 45, 0), Vec3(size.x * 1.5f, 1.6f, size.z * 1.5f), roof},
        {Mesh::box(), Vec3(0, 0.7f, -size.z * 0.5f - 0.01f), Vec3(0), Vec3(0.8f, 1.4f, 0.05f), content::palette::ink},
    });
    content::meshObject(s, "Model", &g->transform(), mesh);
    return g;
}

// Puts the whole world together and returns the parts main needs. The hero is created last, once
// the manager, the screen and the camera he works with exist.
World build(Scene& s) {
    World w;
    Scene::BuildScope scope(s);
    GameObject* ground = s.createObject("Ground");
    ground->setTag("Ground");
    ground->addComponent<MeshRenderer>(PrimitiveType::Plane, content::palette::grass)->transform().setLocalScale(Vec3(8, 1, 8));
    ground->transform().setPosition(Vec3(-18, 0, -11));
    auto* dirt = s.createObject("Path")->addComponent<MeshRenderer>(PrimitiveType::Box, content::palette::dirt);
    // A slab 0.01 thick centred at 0.005 rests on the ground, its top just high enough to be drawn
    // over the grass.
    dirt->transform().setPosition(Vec3(-18, 0.005f, -6));
    dirt->transform().setLocalScale(Vec3(3, 0.01f, 18));

    house(s, Vec3(-24, 0, -4), Vec3(4, 3, 3.5f), content::palette::plank, content::palette::roof);
    house(s, Vec3(-11, 0, -3), Vec3(3.5f, 2.6f, 3), content::palette::stone, content::palette::roofDark);
    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 0.52 radians nearly close a full turn, so the trees form an ellipse
        // around (-18, -7) with radii 14 and 12. Kinds alternate between 1 and 2 and sizes cycle
        // through 0.9, 0.95 and 1.0. For i = 3 the angle is 1.56, which gives about (-17.8, 0, 5),
        // kind 2, size 0.9.
        const float a = static_cast<float>(i) * 0.52f;
        content::buildTree(s, nullptr, 1 + i % 2, Vec3(-18 + std::cos(a) * 14.0f, 0, -11 + std::sin(a) * 12.0f + 4.0f),
                           static_cast<float>(i) * 37.0f, 0.9f + 0.05f * static_cast<float>(i % 3));
    }
    // The tree-tagged test object: a stump with a crown the hero's rays find.
    GameObject* stump = s.createObject("TestTree");
    stump->setTag("Tree");
    stump->setLayer(8);
    stump->addComponent<BoxCollider>(Vec3(0.7f, 2.5f, 0.7f), Vec3(0, 1.25f, 0));
    content::meshObject(s, "Model", &stump->transform(),
                        content::merge({{Mesh::cylinder(0.35f, 1.6f, 8), Vec3(0, 0.8f, 0), Vec3(0), Vec3(1), content::palette::bark},
                                        {Mesh::sphere(0.9f, 8, 5), Vec3(0, 2.0f, 0), Vec3(0), Vec3(1), content::palette::leaf}}));
    // Kept off until the last part of main, so that he does not stop to swing at it during the
    // walks.
    stump->setActive(false);
    w.testTree = stump;

    // The shared state the hero reads (the manager sleeps: this viewer places things itself).
    GameObject* managers = s.createObject("GameManger");
    // Switched off before the component is added, so the manager is never live in this scene.
    managers->setActive(false);
    auto* gm = managers->addComponent<GameManger>();
    // Set by hand, because the hero's code reaches the shared state through this pointer and the
    // manager is asleep.
    GameManger::_instance = gm;
    GameObject* hp = content::buildHeroHpDisplay(s);
    gm->Hp = &hp->transform();
    // The children are found by name and used at once, so the builder of the display has to keep
    // these names. The same holds for the skill bar's two images below.
    gm->PlayrHp = hp->transform().find("PlayrHp")->gameObject().weakSelf().lock();
    gm->PlayrHpNum = hp->transform().find("PlayrHpNum")->gameObject().getComponent<TextMesh>();

    // Screen: canvas, joystick, skill bar, settings, login panel.
    GameObject* canvasObj = s.createObject("Canvas");
    canvasObj->addComponent<ui::Canvas>();
    GameObject* joy = s.createObject(Joystick::kObjectName, &canvasObj->transform());
    // Stretched over the canvas, so a drag can begin away from the screen's corner, as the mouse
    // part of main does.
    joy->addComponent<ui::RectTransform>()->stretch();
    joy->addComponent<Joystick>();
    joy->addComponent<JoystickView>();
    GameObject* skill = content::buildSkillProgress(s, &canvasObj->transform());
    gm->SkillProgress = skill;
    gm->bar = skill->transform().find("bar")->gameObject().getComponent<ui::Image>();
    gm->barEnd = skill->transform().find("barEnd")->gameObject().getComponent<ui::Image>();
    content::buildSettingsPanel(s, &canvasObj->transform());
    content::buildAudioManager(s);

    GameObject* login = s.createObject("LoginPanel", &canvasObj->transform());
    login->addComponent<ui::RectTransform>()->stretch();
    // An alpha of 0.35 leaves the base visible through the panel in the first screenshot.
    login->addComponent<ui::Image>()->color = Color(0.1f, 0.07f, 0.04f, 0.35f);
    GameObject* title = s.createObject("Title", &login->transform());
    title->addComponent<ui::RectTransform>(Vec2(800, 120))->setAnchor(Vec2(0.5f, 0.75f));
    auto* titleText = title->addComponent<ui::Text>("Sylvark 伐木英雄", 64);
    titleText->color = content::palette::cream;
    GameObject* start = s.createObject("StartButton", &login->transform());
    // main clicks at the same fractions of the screen, 0.5 and 0.3; if the button moves, the click
    // has to move with it.
    start->addComponent<ui::RectTransform>(Vec2(260, 80))->setAnchor(Vec2(0.5f, 0.3f));
    start->addComponent<ui::Image>()->color = content::palette::gold;
    auto* startButton = start->addComponent<ui::Button>();
    GameObject* startText = s.createObject("Text", &start->transform());
    startText->addComponent<ui::RectTransform>(Vec2(260, 80));
    startText->addComponent<ui::Text>("开始 Start", 34)->color = content::palette::ink;

    w.ui = canvasObj->addComponent<UIManger>();
    w.ui->LoginPanel = login;
    w.ui->pos = &s.createObject("LoginPos")->transform();
    w.ui->pos->setPosition(Vec3(0, -6.0f, 8.0f));
    w.ui->pos_1 = &s.createObject("LoginPos_1")->transform();
    // The listener holds a handle and not the raw pointer, so a click that comes after the manager
    // is gone does nothing.
    Handle<UIManger> uiRef(w.ui);
    startButton->onClick.addListener([uiRef] { if (auto* u = uiRef.get()) u->OnCloseLogin(); });

    // Camera: the follow offset's anchor sits under a stretched holder, so its tween to
    // (0, -3.5, 6.4) ends at about (0, -8.4, 10.2): the view the login swing ends in.
    GameObject* cam = s.createObject("Main Camera");
    cam->addComponent<Camera>();
    w.follow = cam->addComponent<CameraShareScript>();
    GameObject* holder = s.createObject("CameraOffset");
    holder->transform().setLocalScale(Vec3(1.0f, 2.4f, 1.6f));
    GameObject* anchor = s.createObject("pos_1", &holder->transform());
    // Under the stretched holder this starts at (0, -2.5 * 2.4, 5.0 * 1.6) = (0, -6, 8), the same
    // point as LoginPos above, so the swing begins without a jump.
    anchor->transform().setLocalPosition(Vec3(0, -2.5f, 5.0f));
    w.follow->pos_1 = &anchor->transform();
    w.follow->camerto = {Vec3(-3.5f, 14, -26)};
    w.follow->targetAngles = 38.0f;

    GameObject* heroObj = s.instantiate(Resources::load("Player"));
    w.hero = heroObj->getComponent<PlayerController>();
    // With the manager asleep, the hero is entered in the target list here.
    gm->mAttackTager.push_back(heroObj);
    return w;
}

// Takes the screenshot, checks it and reports the reason if no picture is seen. main passes the
// result to a second check that names the moment, so one blank picture prints two FAILED lines.
bool notBlank(Renderer& r, const std::filesystem::path& file) {
    std::string why;
    const bool shown = test::screenshotShowsPicture(r, file, &why);
    check(shown, "screenshot " + file.string() + " " + why);
    return shown;
}

} // namespace

int main(int argc, char** argv) {
    // Declared first so that it outlives the window and the scene, which use its input, store and
    // resources until they are destroyed.
    eng::Runtime runtime;  // the viewer's run: input, store, resources
    // Has to precede build, which loads the Player prefab by name.
    content::registerAll(runtime.resources());
    // The renderer's list of textures to delete must outlive the textures kept in statics (the
    // joystick's sprites): make it first, so it is destroyed last.
    pendingTextureDeletes();
    // Without an argument the files go to the current folder; a missing folder is created.
    const std::filesystem::path out = argc > 1 ? argv[1] : ".";
    std::filesystem::create_directories(out);
    std::string reason;
    auto window = Window::open("Sylvark hero", 1280, 720, &reason);
    // Without a window there is nothing to draw or check, so the run ends here with status 1 and
    // the reason.
    if (!window) {
        std::printf("FAILED: no window: %s\n", reason.c_str());
        return 1;
    }
    // The saved values live in the output folder, so a later run into the same folder opens the
    // same file again.
    Prefs::instance().open(out / "viewer-prefs.db");
    PlayerController* heroSeen = nullptr;
    {
        // The scene has its own block, so its objects are destroyed while the store and the window
        // are still open.
        Scene scene;
        InputSystem::ensure(scene);
        PhysicsWorld::of(scene);
        AnimationSystem::ensure(scene);
        TweenSystem::ensure(scene);
        AudioSystem::ensure(scene);
        // Ties drawing to this window; the renderer it returns is the one the screenshots are read
        // from.
        Renderer& renderer = ui::installPresentation(scene, window.get());
        World w = build(scene);
        heroSeen = w.hero;
        // A fixed step makes frame counts stand for game time however long drawing takes: 60
        // frames are one second.
        const float dt = 1.0f / 60.0f;
        scene.runFrames(2, dt);
        w.hero->StartLocation(2);
        Input& in = Input::instance();
        auto frames = [&](int n) { scene.runFrames(n, dt); };
        auto heroAt = [&] { return w.hero->transform().position(); };
        auto state = [&] { return w.hero->animator->currentState(); };
        // The camera should stand at the hero's position minus Dir. Both are read afresh on each
        // call, so the check fits any moment after a frame.
        auto followed = [&] {
            return glm::length(w.follow->transform().position() - (heroAt() - w.follow->Dir)) < 1e-3f;
        };

        frames(90);
        check(notBlank(renderer, out / "hero_1_login.png"), "login panel over the base");

        // Click the start button where it is drawn (0.5, 0.3 of the screen).
        const Vec2 button(Screen::width() * 0.5f, Screen::height() * 0.3f);
        // Press and release each get a frame of their own at the same spot, so the button sees a
        // complete click and not a drag.
        in.injectPointer(PointerEvent::Type::Down, 0, button);
        frames(1);
        in.injectPointer(PointerEvent::Type::Up, 0, button);
        frames(1);
        check(w.ui->IsLoad, "the start button began the login swing");
        // 50 frames, about 0.8 s, stop well inside the 2 s swing, so the pitch read next is an
        // intermediate one.
        frames(50);
        check(notBlank(renderer, out / "hero_2_swing.png"), "mid-swing");
        const float pitchMid = w.follow->PlayerAngles;
        frames(90);
        // By now 140 frames, 2.3 s, have passed and IsLoad must be off again. The pitch below 39
        // at mid-swing proves a gradual turn, as a jump to 40 would satisfy the end value alone.
        check(!w.ui->IsLoad && w.follow->PlayerAngles > 39.9f && pitchMid < 39.0f,
              "the swing pitched the camera from 16 to 40 degrees in 2 s");
        check(followed(), "the camera follows the hero");
        check(notBlank(renderer, out / "hero_3_follow.png"), "play view");

        const Vec3 p0 = heroAt();
        in.injectKey(Key::W, true);
        frames(40);
        check(state() == "Run", "keyboard: running (" + state() + ")");
        // Taken while the key is still held, so the picture shows him running.
        check(notBlank(renderer, out / "hero_4_keyboard.png"), "walking by keyboard");
        in.injectKey(Key::W, false);
        // Two frames let the release take effect before his position is read as the start of the
        // next part.
        frames(2);
        const Vec3 p1 = heroAt();
        check(p1.z - p0.z > 3.0f, "keyboard W walked him forward " + std::to_string(p1.z - p0.z));
        check(followed(), "the camera followed the walk");

        // A mouse drag down and left: he walks back toward the camera, to the left.
        const Vec2 from(Screen::width() * 0.7f, Screen::height() * 0.45f);
        in.injectPointer(PointerEvent::Type::Down, 0, from);
        frames(1);
        // A single move is enough: the stick keeps its offset until the pointer goes up, so he
        // walks through all 35 frames.
        in.injectPointer(PointerEvent::Type::Move, 0, from + Vec2(-60, -60));
        frames(35);
        check(notBlank(renderer, out / "hero_5_drag.png"), "walking by mouse drag (joystick drawn)");
        in.injectPointer(PointerEvent::Type::Up, 0, from + Vec2(-60, -60));
        frames(2);
        const Vec3 p2 = heroAt();
        // Both axes are compared, since a drag read along one axis alone would still move him.
        check(p2.x < p1.x - 1.0f && p2.z < p1.z - 1.0f, "the drag walked him back and left");

        // The live platform pump reads the (absent) pad every frame, so the stick is re-injected
        // each frame as a held pad would keep reporting it.
        for (int i = 0; i < 40; ++i) {
            in.injectGamepadStick(Vec2(1.0f, 0.0f));
            frames(1);
        }
        check(notBlank(renderer, out / "hero_6_gamepad.png"), "walking by gamepad");
        in.injectGamepadStick(Vec2(0.0f));
        frames(2);
        const Vec3 p3 = heroAt();
        check(p3.x > p2.x + 2.0f, "the gamepad stick walked him right from x " + std::to_string(p2.x) + " to " +
                                      std::to_string(p3.x) + " (" + std::to_string(w.follow->transform().position().x) + ")");
        // Two frames after the release the animator may still be leaving Run, so both states pass
        // here; 15 frames later only Idle does.
        check(state() == "Idle" || state() == "Run", "idle after the stick is released (" + state() + ")");
        frames(15);
        check(state() == "Idle", "idle (" + state() + ")");
        check(notBlank(renderer, out / "hero_7_idle.png"), "standing");

        // The tree-tagged object right in front of him: he swings at it.
        const Vec3 front = heroAt() + w.hero->transform().forward() * 1.4f;
        // Just x and z come from the hero and y is set to 0, so the stump stands on the ground. At
        // 1.4 ahead and with a box 0.7 wide, its near side is about 1 unit away.
        w.testTree->transform().setPosition(Vec3(front.x, 0, front.z));
        w.testTree->setActive(true);
        int swings = 0;
        bool was = false;
        for (int i = 0; i < 60; ++i) {
            frames(1);
            // The weapon handle is tested first, as it may be empty. Counting changes from off to
            // on makes a volume that stays on for several frames one swing.
            const bool on = w.hero->WeaponController && w.hero->WeaponController->enabled();
            swings += on && !was;
            was = on;
            // The nineteenth frame, about 0.3 s after the stump appears, should fall within the
            // first swing.
            if (i == 18) check(notBlank(renderer, out / "hero_8_attack.png"), "swinging at the tree-tagged object");
        }
        check(state() == "Attack", "attacking (" + state() + ")");
        check(swings >= 1, "the swing clip switched the weapon on " + std::to_string(swings) + " times");
        std::printf("hero at (%.2f, %.2f, %.2f)\n", heroAt().x, heroAt().y, heroAt().z);
    }
    (void)heroSeen;
    // Closed after the scene's block has ended, so objects that save something while being
    // destroyed still find the store open.
    Prefs::instance().close();
    std::printf("%s\n", failures ? "FAILED" : "all checks passed");
    return failures ? 1 : 0;
}
