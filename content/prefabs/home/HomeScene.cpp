// The home base: the scene the runner creates at start-up.
#include "content/prefabs/home/HomeScene.h"
#include "content/Content.h"

#include "content/prefabs/building/BuildingModels.h"
#include "content/prefabs/building/EconomyPanels.h"
#include "content/prefabs/home/HomeHud.h"
#include "content/prefabs/home/Scatter.h"
#include "content/prefabs/level/LevelContent.h"
#include "content/prefabs/monsters/MonsterPrefabs.h"
#include "content/prefabs/player/PlayerPrefabs.h"
#include "content/prefabs/promo/PromoPrefabs.h"
#include "content/prefabs/wood/TreeAdsModels.h"
#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"
#include "content/prefabs/wood/WoodModels.h"

#include "game/building/BuildingFade.h"
#include "game/building/Foundation.h"
#include "game/building/GuideTrail.h"
#include "game/core/Alive.h"
#include "game/core/UserData.h"
#include "game/flow/CampaignRecord.h"
#include "game/flow/GameManger.h"
#include "game/flow/UIManger.h"
#include "game/monsters/BaseBrushMonster.h"
#include "game/player/CameraShareScript.h"
#include "game/presentation/AudioManager.h"
#include "game/services/ads/view/HouseAdView.h"
#include "game/wood/OcclusionTree.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using eng::GameObject;
using eng::Mesh;
using eng::Vec3;
using namespace content;
using namespace content::home;

GameObject* ground(eng::Scene& s, eng::Transform* parent) {
    // The patches are thin boxes resting on y = 0. Their heights differ, 0.04 for the yard and
    // 0.05 for the path, so where they overlap the two top faces don't lie in one plane and
    // flicker.
    auto mesh = merge({
        {Mesh::box(Vec3(140.0f, 1.0f, 140.0f)), Vec3(0, -0.5f, 0), Vec3(0), Vec3(1), palette::grass},
        {Mesh::box(Vec3(34.0f, 0.04f, 30.0f)), Vec3(-2.0f, 0.02f, 5.0f), Vec3(0), Vec3(1), palette::dirt * 1.05f},
        {Mesh::box(Vec3(4.0f, 0.05f, 22.0f)), Vec3(-12.0f, 0.025f, -8.0f), Vec3(0, 25, 0), Vec3(1), palette::dirt},
    });
    GameObject* g = meshObject(s, "Ground", parent, mesh, kCentre);
    g->setTag("Ground");
    // Only the grass slab is solid. It is 1 thick and centred at -0.5, which puts the walking
    // surface at exactly y = 0; the dirt patches are for show. It reaches 70 from the centre, so
    // even the largest fence, at 55, stands on it.
    auto* box = g->addComponent<eng::BoxCollider>(Vec3(140.0f, 1.0f, 140.0f), Vec3(0, -0.5f, 0));
    box->setNavRole(eng::NavRole::Walkable);
    return g;
}

// A fence square around the centre; the three sizes are the base's growing borders.
GameObject* fence(eng::Scene& s, eng::Transform* parent, const char* name, float half) {
    GameObject* root = s.createObject(name, parent);
    root->transform().setLocalPosition(kCentre);
    // Rounding down keeps the posts at least 3 apart: half = 45 gives 30 gaps of 3.0, and half =
    // 50 gives 33 gaps of about 3.03. half must be 1.5 or more, because with no gaps the division
    // below has nothing to divide by.
    const int posts = static_cast<int>(half * 2.0f / 3.0f);
    auto m = std::make_shared<Mesh>();
    for (int side = 0; side < 4; ++side) {
        for (int i = 0; i <= posts; ++i) {
            // Runs from -half to +half with both ends included, so each side has posts + 1 posts
            // and neighbouring sides both place one at the shared corner.
            const float t = -half + 2.0f * half * static_cast<float>(i) / static_cast<float>(posts);
            // Sides 0 and 1 run along x at -z and +z; sides 2 and 3 run along z at -x and +x. The
            // rails and colliders below use the same numbering.
            const Vec3 at = side == 0 ? Vec3(t, 0, -half) : side == 1 ? Vec3(t, 0, half) : side == 2 ? Vec3(-half, 0, t) : Vec3(half, 0, t);
            m->append(Mesh::cylinder(0.12f, 1.3f, 6), glm::translate(eng::Mat4(1.0f), at + Vec3(0, 0.65f, 0)), palette::plankDark);
        }
        const bool alongX = side < 2;
        const Vec3 mid = side == 0 ? Vec3(0, 0, -half) : side == 1 ? Vec3(0, 0, half) : side == 2 ? Vec3(-half, 0, 0) : Vec3(half, 0, 0);
        const Vec3 railSize = alongX ? Vec3(2.0f * half, 0.12f, 0.1f) : Vec3(0.1f, 0.12f, 2.0f * half);
        for (float y : {0.5f, 1.0f})
            m->append(Mesh::box(railSize), glm::translate(eng::Mat4(1.0f), mid + Vec3(0, y, 0)), palette::plank);
        // The visible posts and rails go into one mesh on the root, while each side gets its own
        // collider. A single box around the whole fence would fill the base inside it. The walls
        // are 2 high and 0.6 thick, more than the rails, and also block navigation.
        GameObject* wall = s.createObject("Side", &root->transform());
        wall->transform().setLocalPosition(mid + Vec3(0, 1.0f, 0));
        wall->addComponent<eng::BoxCollider>(alongX ? Vec3(2.0f * half, 2.0f, 0.6f) : Vec3(0.6f, 2.0f, 2.0f * half))
            ->setNavRole(eng::NavRole::Blocking);
    }
    root->addComponent<eng::MeshRenderer>(m, eng::colors::white);
    // Switching the root off takes the colliders with it, so a fence that isn't shown doesn't stop
    // anyone either.
    root->setActive(false);
    return root;
}

// Plants the trees: three jittered rings around the base, then a hand-placed grove. Both draw from
// the same random sequence, so the rings have to be planted first for the grove to keep its look.
GameObject* forest(eng::Scene& s, eng::Transform* parent) {
    GameObject* root = s.createObject("Forest", parent);
    // The seed is fixed, so the forest comes out the same at each launch. One more or one fewer
    // draw from rnd changes every tree planted after it.
    Scatter rnd{20261223u};
    // The ring around the base, three rows deep.
    const float radii[] = {32.0f, 36.5f, 41.0f};
    int n = 0;
    for (float r : radii) {
        // About one tree for every 4.8 of circumference, rounded down: radius 32 gives 41 trees,
        // 36.5 gives 47 and 41 gives 53.
        const int count = static_cast<int>(2.0f * 3.14159265f * r / 4.8f);
        // Each ring starts at its own random angle, so the trees of different rows don't line up
        // into straight lanes.
        const float offset = rnd.range(0.0f, 360.0f);
        for (int i = 0; i < count; ++i, ++n) {
            const float a = (offset + 360.0f * static_cast<float>(i) / static_cast<float>(count)) * eng::kDeg2Rad;
            // The jitter is at most 1 either way and the rings are 4.5 apart, so rows stay at
            // least 2.5 apart. The outermost tree is at most 42 from the centre, inside the
            // smallest fence at 45.
            const float rr = r + rnd.range(-1.0f, 1.0f);
            const Vec3 at = kCentre + Vec3(rr * std::sin(a), 0, rr * std::cos(a));
            // n keeps counting from ring to ring, so every third tree is of kind 2 across the
            // whole forest and the pattern doesn't restart with each row.
            buildTree(s, &root->transform(), (n % 3 == 1) ? 2 : 1, at, rnd.range(0.0f, 360.0f), rnd.range(0.9f, 1.15f));
        }
    }
    // A grove near the first-launch spot, so the first logs are a few steps away.
    const Vec3 grove[] = {{-25, 0, -18}, {-21, 0, -21}, {-16.5f, 0, -22}, {-12, 0, -20}, {-9, 0, -16.5f},
                          {-28, 0, -22}, {-19, 0, -25}, {-14, 0, -25.5f}, {-30, 0, -9}, {-31, 0, -15}};
    // These positions are used as they stand, not as offsets from kCentre like the rings. The
    // kinds alternate, beginning with 2.
    for (size_t i = 0; i < std::size(grove); ++i)
        buildTree(s, &root->transform(), i % 2 == 0 ? 2 : 1, grove[i], rnd.range(0.0f, 360.0f), rnd.range(0.95f, 1.1f));
    return root;
}

GameObject* scenery(eng::Scene& s, eng::Transform* parent) {
    // Rocks, bushes, a well and a cart: the full home scenery once the first launch is over.
    GameObject* root = s.createObject("MainScene", parent);
    // Has its own seed, so changing the scenery doesn't disturb the forest, and the other way
    // round.
    Scatter rnd{7u};
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i < 26; ++i) {
        // A random angle over the full circle and a distance of 24 to 29, which stays inside the
        // innermost tree ring (31 at its nearest).
        const float a = rnd.range(0.0f, 6.283f), r = rnd.range(24.0f, 29.0f);
        const Vec3 at = kCentre + Vec3(r * std::sin(a), 0, r * std::cos(a));
        const bool rock = i % 2 == 0;
        const float size = rnd.range(0.5f, 1.1f);
        // The scale is applied before the move, so the height offset stays 0.15 or 0.35 whatever
        // the size. At size 1 a rock's lower edge is at 0.15 - 0.42 = -0.27, so it looks bedded in
        // the ground and not set on top.
        m->append(rock ? Mesh::sphere(0.6f, 6, 4) : Mesh::sphere(0.7f, 7, 4),
                  glm::translate(eng::Mat4(1.0f), at + Vec3(0, rock ? 0.15f : 0.35f, 0)) *
                      glm::scale(eng::Mat4(1.0f), Vec3(size * 1.3f, size * (rock ? 0.7f : 0.9f), size)),
                  rock ? palette::stone : palette::leaf * 0.9f);
    }
    m->append(Mesh::cylinder(0.9f, 0.9f, 10), glm::translate(eng::Mat4(1.0f), Vec3(-2.0f, 0.45f, -4.0f)), palette::stone);
    // The dark cylinder is narrower than the stone one but rises to 0.975 against 0.9. Its top
    // therefore shows inside the stone rim and reads as the opening of the well.
    m->append(Mesh::cylinder(0.7f, 0.95f, 10), glm::translate(eng::Mat4(1.0f), Vec3(-2.0f, 0.5f, -4.0f)), palette::ink);
    m->append(Mesh::cone(1.3f, 0.9f, 4), glm::translate(eng::Mat4(1.0f), Vec3(-2.0f, 2.1f, -4.0f)), palette::roof);
    m->append(Mesh::cylinder(0.08f, 1.7f, 6), glm::translate(eng::Mat4(1.0f), Vec3(-2.8f, 1.0f, -4.0f)), palette::plankDark);
    m->append(Mesh::cylinder(0.08f, 1.7f, 6), glm::translate(eng::Mat4(1.0f), Vec3(-1.2f, 1.0f, -4.0f)), palette::plankDark);
    // Everything above is one mesh with one renderer and no colliders, so the hero can walk
    // through it.
    root->addComponent<eng::MeshRenderer>(m, eng::colors::white);
    root->setActive(false);
    return root;
}

GameObject* guideMarks(eng::Scene& s, eng::Transform* parent) {
    // First-launch scenery: a signpost at the start spot pointing into the grove.
    GameObject* root = s.createObject("Guide", parent);
    // The board is tilted 8 degrees, and the cone is turned by -90 around z so that its tip faces
    // +x at the raised end, flattened in z to match the board.
    auto sign = merge({
        {Mesh::cylinder(0.09f, 2.0f, 6), Vec3(0, 1.0f, 0), Vec3(0), Vec3(1), palette::plankDark},
        {Mesh::box(Vec3(1.3f, 0.42f, 0.08f)), Vec3(0.45f, 1.7f, 0), Vec3(0, 0, 8), Vec3(1), palette::plank},
        {Mesh::cone(0.3f, 0.4f, 4), Vec3(1.2f, 1.76f, 0), Vec3(0, 0, -90), Vec3(1, 1, 0.3f), palette::plank},
    });
    GameObject* post = meshObject(s, "Signpost", &root->transform(), sign, Vec3(-16.0f, 0, -9.5f));
    post->transform().setLocalEulerAngles(Vec3(0, -60.0f, 0));
    root->setActive(false);
    return root;
}

// The arrows that lead the hero in the first minutes, and the glow under the open pad.
void guideTrail(eng::Scene& s, eng::Transform* parent) {
    GameObject* root = s.createObject("GuideTrail", parent);
    // The component sits on the root, which stays active, while the arrows and the glow start
    // hidden. It can therefore keep running with nothing on show.
    auto* trail = root->addComponent<Sylvark::GuideTrail>();
    // The cone's 90 degrees around x turns its tip from up to +z, with the shaft behind it, so an
    // arrow points along its own forward axis.
    auto arrow = merge({
        {Mesh::cone(0.5f, 0.8f, 4), Vec3(0, 0.1f, 0.25f), Vec3(90, 0, 0), Vec3(1, 1, 0.6f), palette::gold},
        {Mesh::box(Vec3(0.3f, 0.08f, 0.7f)), Vec3(0, 0.08f, -0.35f), Vec3(0), Vec3(1), palette::gold},
    });
    // A fixed set of eight arrows sharing one mesh. They start at the origin and hidden, and are
    // meant to be placed before being shown. Unlit material keeps the gold equally bright in
    // shadow.
    for (int i = 0; i < 8; ++i) {
        GameObject* a = meshObject(s, "Arrow", &root->transform(), arrow, Vec3(0));
        a->getComponent<eng::MeshRenderer>()->material().unlit = true;
        a->setActive(false);
        trail->Arrows.push_back(a);
    }
    auto ring = std::make_shared<Mesh>();
    for (int i = 0; i < 24; ++i) {
        const float yaw = 15.0f * static_cast<float>(i);
        // Each slab is first moved out 3.75 and then turned around the middle. 24 steps of 15
        // degrees close the circle; the slabs are 0.95 long and about 0.98 apart along it, so the
        // ring looks nearly unbroken.
        ring->append(Mesh::box(Vec3(0.95f, 0.05f, 0.22f)),
                     glm::rotate(eng::Mat4(1.0f), yaw * eng::kDeg2Rad, Vec3(0, 1, 0)) *
                         glm::translate(eng::Mat4(1.0f), Vec3(0, 0, 3.75f)),
                     palette::gold);
    }
    GameObject* glow = s.createObject("PadGlow", &root->transform());
    glow->addComponent<eng::MeshRenderer>(ring, eng::colors::white)->material().unlit = true;
    glow->setActive(false);
    trail->PadGlow = glow;
}

void wireFollowCamera(Sylvark::CameraShareScript& cam, eng::Transform* offset, const std::vector<eng::Transform*>& flights,
                      const Vec3& keepView) {
    // The camera gets the offset holder itself and not a copy of its position, so it can go on
    // moving it after this call.
    cam.pos_1 = offset;
    // The order is kept: entry 0 of PosEnd is the first flight target passed in, which build makes
    // the pad with index 1.
    for (auto* f : flights) cam.PosEnd.push_back(f);
    cam.camerto.push_back(keepView);
    cam.targetAngles = 30.0f;
}

void wireInterface(Sylvark::UIManger& ui, const HomeHud& hud, eng::Transform* loginView, eng::Transform* loginPitch) {
    ui.FoundationPanel = hud.foundationPanel;
    ui.GuideTipsPanel = hud.guidePanel;
    ui.LoginPanel = hud.loginPanel;
    ui.MoveJoystick = hud.joystick;
    ui.pos = loginView;
    ui.pos_1 = loginPitch;
    // The login button closes the panel and clicks like every button.
    eng::Handle<Sylvark::UIManger> h(&ui);
    // Without a Button component nothing is attached. The sound and the closing are checked
    // separately, so a missing audio manager doesn't keep the login panel open.
    if (auto* button = hud.loginButton->getComponent<eng::ui::Button>())
        button->onClick.addListener([h] {
            if (auto* a = Sylvark::alive(Sylvark::AudioManager::_instance)) a->PlaylButtonClick();
            if (auto* u = Sylvark::alive(h)) u->OnCloseLogin();
        });
}

// Builds the whole home scene and returns its root. The order matters: engine systems first, then
// the game manager, whose fields are filled step by step as the world, pads, buildings, hero and
// camera are made. The HUD follows because it writes to the game manager, and the panels come
// after it because they are placed on its canvas. The camera and the HUD canvas are created
// without a parent, so they are not children of the returned root.
GameObject* build(eng::Scene& s) {
    // Platform systems the home base runs on; installed with the scene, never inside a frame.
    eng::InputSystem::ensure(s);
    eng::PhysicsWorld::of(s);
    content::monsters::preparePhysics(s);
    eng::AnimationSystem::ensure(s);
    eng::TweenSystem::ensure(s);
    eng::ui::UiSystem::ensure(s);

    GameObject* root = s.createObject("Home");
    eng::Transform* rt = &root->transform();
    root->addComponent<Sylvark::UserData>();
    auto* gm = root->addComponent<Sylvark::GameManger>();
    root->addComponent<Sylvark::CampaignRecord>();

    gm->GroundLv = ground(s, rt);
    forest(s, rt);
    // Three nested fences at 45, 50 and 55 from the centre, each built hidden and kept in its own
    // field so that one can be shown at a time.
    gm->LevelWall = fence(s, rt, "LevelWall", 45.0f);
    gm->LevelWall_1 = fence(s, rt, "LevelWall_1", 50.0f);
    gm->LevelWall_2 = fence(s, rt, "LevelWall_2", 55.0f);
    addEnclosingWallRise(*gm->LevelWall_2);
    gm->MainScene = scenery(s, rt);
    gm->Guide = guideMarks(s, rt);
    guideTrail(s, rt);
    GameObject* treeAds = s.createObject("TreeVideoAdsObj", rt);
    treeAds->transform().setLocalPosition(Vec3(-7.0f, 0, -6.0f));
    // Fills the object passed in, which is why it is created and placed first. It is hidden only
    // after it is complete.
    buildTreeAds(s, *treeAds);
    treeAds->setActive(false);
    gm->TreeVideoAdsObj = treeAds;

    GameObject* pickups = s.createObject("TreesylvarkPar", rt);
    pickups->transform().setLocalPosition(Vec3(0, 2.35f, 0));  // pickups lie at 2.35 - 1.85 = 0.5
    gm->TreesylvarkPar = &pickups->transform();

    GameObject* chips = s.createObject("EffectTree", rt);
    auto* chipFx = chips->addComponent<eng::ParticleSystem>();
    chipFx->burstCount = 14;
    chipFx->startSpeed = 3.2f;
    chipFx->startSize = 0.16f;
    chipFx->spreadAngle = 75.0f;
    chipFx->startColor = palette::logEnd;
    // Chips fade from the log colour to the leaf colour with alpha 0, so they dissolve instead of
    // vanishing at the end of their life.
    chipFx->endColor = eng::Color(palette::leaf.x, palette::leaf.y, palette::leaf.z, 0.0f);
    gm->EffectTree = chipFx;

    // Pads and the finished buildings of each stage.
    GameObject* padRoot = s.createObject("Foundations", rt);
    GameObject* buildingRoot = s.createObject("Architecture", rt);
    // Fourteen entries, one per pad. Entries left null (0 to 6 and 11) are ordinary building pads;
    // the other six are tower pads named after the side they stand on.
    const char* slotNames[14] = {};
    slotNames[7] = Sylvark::GameManger::TopLeft;
    slotNames[8] = Sylvark::GameManger::LowerLeft;
    slotNames[9] = Sylvark::GameManger::TopRight;
    slotNames[10] = Sylvark::GameManger::lowerRight;
    slotNames[12] = Sylvark::GameManger::MiddleLeft;
    slotNames[13] = Sylvark::GameManger::MiddleRight;
    // Addresses of the game manager's own fields, so the loop can set the right one through the
    // table. An index needs an entry in both tables: the loop tests only the name before writing
    // through the address.
    eng::Transform** anchors[14] = {};
    anchors[7] = &gm->TopLeftParent;
    anchors[8] = &gm->LowerLeftParent;
    anchors[9] = &gm->TopRightParent;
    anchors[10] = &gm->lowerRightParent;
    anchors[12] = &gm->MiddleLeftParent;
    anchors[13] = &gm->MiddleRightParent;
    // Maps an Architecture index to its pad. The first seven agree with the pad numbers, but entry
    // 7 belongs to pad 11, since the pads from 7 to 10 are for towers.
    const int architectureOf[8] = {0, 1, 2, 3, 4, 5, 6, 11};  // stage buildings, then the small yard
    for (int i = 0; i < 14; ++i) {
        // A pad's position in gm->Foundation equals its index in kPadTypes and kPadPositions, so
        // the tables have to keep the same order.
        GameObject* pad = buildPad(s, &padRoot->transform(), kPadTypes[i], kPadPositions[i]);
        if (slotNames[i]) {
            auto* f = pad->getComponent<Sylvark::Foundation>();
            f->IsBartizanBase = true;
            f->BartizanBaseDir = slotNames[i];
            // The tower's anchor hangs under the root and not under the pad, so it stays active
            // when the pad is hidden. It has the pad's position, because the pads' parent has no
            // offset of its own.
            GameObject* anchor = s.createObject(std::string(slotNames[i]) + "Parent", rt);
            anchor->transform().setLocalPosition(kPadPositions[i]);
            *anchors[i] = &anchor->transform();
        }
        pad->setActive(false);
        gm->Foundation.push_back(pad);
    }
    for (int i = 0; i < 8; ++i) {
        const int padIndex = architectureOf[i];
        // The building takes both type and position from its pad, so it appears exactly where its
        // pad was. Like the pads, it waits inactive.
        GameObject* b = buildBuilding(s, &buildingRoot->transform(), kPadTypes[padIndex]);
        b->transform().setLocalPosition(kPadPositions[padIndex]);
        b->setActive(false);
        gm->Architecture.push_back(b);
    }
    // Where the blacksmith shows and drops forged pieces.
    GameObject* armsShow = s.createObject("ArmsParent", rt);
    // The two display points are 2.4 apart, 1.5 up and 3.2 towards -z from pad 3. They belong to
    // the root, so they exist even while the building there is hidden.
    armsShow->transform().setLocalPosition(kPadPositions[3] + Vec3(-1.2f, 1.5f, -3.2f));
    gm->ArmsParent = &armsShow->transform();
    GameObject* shieldShow = s.createObject("ShieldParent", rt);
    shieldShow->transform().setLocalPosition(kPadPositions[3] + Vec3(1.2f, 1.5f, -3.2f));
    gm->ShieldParent = &shieldShow->transform();

    // The hero, his health label and the camera.
    if (GameObject* hero = s.instantiate(eng::Resources::load("Player"))) gm->mAttackTager.push_back(hero);
    else eng::Log::error("home scene: the hero prefab \"Player\" is not registered; the home has no hero");
    // The display and each of its two children are looked up separately; whichever is not found
    // leaves its field as it was.
    if (GameObject* hp = buildHeroHpDisplay(s)) {
        gm->Hp = &hp->transform();
        if (eng::Transform* bar = hp->transform().find("PlayrHp")) gm->PlayrHp = &bar->gameObject();
        if (eng::Transform* num = hp->transform().find("PlayrHpNum"))
            gm->PlayrHpNum = num->gameObject().getComponent<eng::TextMesh>();
    }
    buildAudioManager(s);

    GameObject* cam = s.createObject("Main Camera");
    cam->transform().setPosition(Vec3(-18.0f, 9.0f, -22.0f));
    cam->transform().setEulerAngles(Vec3(38.0f, 0, 0));
    cam->addComponent<eng::Camera>()->fieldOfView = 60.0f;
    cam->addComponent<Sylvark::OcclusionTree>();
    cam->addComponent<Sylvark::BuildingFade>();
    {
        // The follow camera tweens its offset holder to local (0, -3.5, 6.4) when it starts;
        // the stretched parent turns that into the play view's (0, -8.4, 10.24) behind and above.
        GameObject* stretch = s.createObject("CameraOffsetHolder", rt);
        stretch->transform().setLocalScale(Vec3(1.0f, 2.4f, 1.6f));
        GameObject* offset = s.createObject("CameraOffset", &stretch->transform());
        // Undoes the parent's stretch: -8.5 / 2.4 times 2.4 is -8.5 again, and likewise 10.5 in z.
        // The camera so starts a little beyond the play view's (0, -8.4, 10.24), and the opening
        // tween is barely visible. Change the scale and these divisors together.
        offset->transform().setLocalPosition(Vec3(0, -8.5f / 2.4f, 10.5f / 1.6f));
        std::vector<eng::Transform*> flights;
        // Flight targets for pads 1 to 5, in that order. Pad 0 is left out because it gets a fixed
        // view of its own, 12 above it and 14 towards -z.
        for (int padIndex : {1, 2, 3, 4, 5}) {
            GameObject* f = s.createObject("GuidePoint", rt);
            f->transform().setLocalPosition(kPadPositions[padIndex]);
            flights.push_back(&f->transform());
        }
        auto* follow = cam->addComponent<Sylvark::CameraShareScript>();
        wireFollowCamera(*follow, &offset->transform(), flights, kPadPositions[0] + Vec3(0, 12.0f, -14.0f));
    }

    HomeHud hud = buildHomeHud(s, *gm);
    if (GameObject* skill = buildSkillProgress(s, &hud.canvas->transform())) {
        // An earlier skill display is destroyed only when a new one was built; otherwise the old
        // one stays in use. The bars are then looked up in the new display, so the game manager
        // doesn't keep drawing to the old ones.
        if (gm->SkillProgress) s.destroy(gm->SkillProgress.get());
        gm->SkillProgress = skill;
        if (eng::Transform* b = skill->transform().find("bar")) gm->bar = b->gameObject().getComponent<eng::ui::Image>();
        if (eng::Transform* b = skill->transform().find("barEnd")) gm->barEnd = b->gameObject().getComponent<eng::ui::Image>();
    }
    // Built before the pause panel, which needs it as the target of its Settings button.
    GameObject* settingsPanel = buildSettingsPanel(s, &hud.canvas->transform());
    buildPausePanel(s, &hud.canvas->transform(), settingsPanel);
    // The cross-promotion display (its animations draw only once downloaded) and the house ads.
    if (GameObject* promo = s.instantiate(eng::Resources::load(promo_prefabs::kPromoDisplay), &hud.canvas->transform())) {
        promo->setName("GifObj");
        gm->GifObj = promo;
    }
    s.createObject("HouseAds", rt)->addComponent<HouseAdView>();
    {
        // The login view: close over the hero, swung out to the play view when play is pressed.
        GameObject* loginView = s.createObject("LoginView", rt);
        // With its offset of 3 and 5, against 8.4 and 10.24 in play, the login camera is less than
        // half as far from the hero.
        loginView->transform().setLocalPosition(Vec3(0, -3.0f, 5.0f));
        GameObject* loginPitch = s.createObject("LoginPitch", rt);
        if (auto* ui = hud.canvas->addComponent<Sylvark::UIManger>()) {
            wireInterface(*ui, hud, &loginView->transform(), &loginPitch->transform());
            // These panels need the UIManger just added and the finished HUD: the canvas as their
            // parent and, for the level panels, the coin icon and the camera.
            level::buildLevelPanels(s, &hud.canvas->transform(), *ui, cam, hud.goldIcon);
            buildEconomyPanels(s, &hud.canvas->transform(), *ui);
        }
        // A guide page stops the game until its OK is pressed: it lies above every card and
        // result panel, or a card left open would hide the only way on.
        if (hud.guidePanel) hud.guidePanel->transform().setSiblingIndex(hud.canvas->transform().childCount() - 1);
    }
    {
        // The home raids, and the mesh they walk on (built once the base has been restored).
        GameObject* raids = s.createObject("BaseBrushMonster", rt);
        GameObject* spawn = s.createObject("EnemyParent", &raids->transform());
        spawn->transform().setLocalPosition(kRaidSpawn);
        // The raiders' parent is at the raid spawn point, while the component sits on the object
        // above it. It also gets the warning banner that the HUD left hidden.
        auto* raider = raids->addComponent<Sylvark::BaseBrushMonster>();
        raider->EnemyParent = &spawn->transform();
        raider->Banner = hud.raidBanner;
        eng::NavMesh::of(s);
        // The surface goes on the scene root, above the ground marked walkable and the fences
        // marked blocking.
        root->addComponent<eng::NavMeshSurface>();
    }
    return root;
}

} // namespace

// Registers the function itself under the home's path, so this call builds nothing; the scene is
// made when that prefab is instantiated.
void content::registerHome(eng::ResourceRegistry& resources) { resources.registerPrefab(content::home::kPath, build); }
