// The working parts of each finished building: the components of the economy, the points they
// use, their labels and animations. Built into every copy of a building (inside its site and in
// the home scene's building list), so a building works whether it was just finished or restored.
#include "content/prefabs/building/BuildingModels.h"
#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"
#include "content/prefabs/wood/WoodModels.h"

#include "game/building/ArchitectureManager.h"
#include "game/building/Blacksmith.h"
#include "game/building/BlacksmithPeople.h"
#include "game/building/EnclosingWall.h"
#include "game/building/Hospital.h"
#include "game/building/Keep.h"
#include "game/building/KeepCollider.h"
#include "game/building/Shop.h"
#include "game/building/TowerCollege.h"
#include "game/wood/LoggingField.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

#include <string>

namespace content {

namespace {

using eng::AnimationClip;
using eng::AnimatorCondition;
using eng::GameObject;
using eng::Mesh;
using eng::PoseProperty;
using eng::Vec3;
namespace pl = palette;

// An empty child at a local offset. The parts use it as a bare position, as a container, or as an
// object to add components to.
GameObject* point(eng::Scene& s, const char* name, GameObject& parent, Vec3 at) {
    GameObject* g = s.createObject(name, &parent.transform());
    g->transform().setLocalPosition(at);
    return g;
}

eng::TextMesh* label3d(eng::Scene& s, GameObject& parent, const char* name, Vec3 at, const std::string& text,
                       eng::Color c) {
    GameObject* g = point(s, name, parent, at);
    auto* t = g->addComponent<eng::TextMesh>();
    t->setText(text);
    t->characterSize = kPadLabelSize;  // a stock count never outshouts the pads
    t->color = c;
    t->alwaysOnTop = true;
    return t;
}

// --- keep ---------------------------------------------------------------------------------

std::shared_ptr<const Mesh> keepRing(float half, float height, eng::Color c) {
    // Sides 0 and 1 run along x at z = -half and +half; sides 2 and 3 run along z at x = -half and
    // +half. With half = 3.6 and height = 1.4, as keepParts() passes, the walls are 7.2 long and
    // 0.5 thick, centred on those lines.
    auto m = std::make_shared<Mesh>();
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float off = (side % 2 == 0) ? -half : half;
        const Vec3 at = alongX ? Vec3(0, height * 0.5f, off) : Vec3(off, height * 0.5f, 0);
        m->append(Mesh::box(alongX ? Vec3(2 * half, height, 0.5f) : Vec3(0.5f, height, 2 * half)),
                  glm::translate(eng::Mat4(1.0f), at), c);
        for (int k = -2; k <= 2; ++k) {
            // Five crenels per side, at -0.8, -0.4, 0, 0.4 and 0.8 of half: for 3.6 that is every
            // 1.44 from -2.88 to 2.88, which leaves the corners free for the towers. Being 0.4
            // high and centred 0.2 above the wall, they sit on its top.
            const float along = static_cast<float>(k) * half * 0.4f;
            const Vec3 crenel = alongX ? Vec3(along, height + 0.2f, off) : Vec3(off, height + 0.2f, along);
            m->append(Mesh::box(Vec3(0.45f, 0.4f, 0.55f)), glm::translate(eng::Mat4(1.0f), crenel), c);
        }
    }
    for (float x : {-half, half})
        for (float z : {-half, half}) {
            // Corner towers rise 1.2 above the wall, to 2.6 for a 1.4 wall. The cone is 1.2 high,
            // so its centre at height + 1.8 puts its foot on that top.
            m->append(Mesh::cylinder(0.7f, height + 1.2f, 8), glm::translate(eng::Mat4(1.0f), Vec3(x, (height + 1.2f) * 0.5f, z)), c);
            m->append(Mesh::cone(0.9f, 1.2f, 8), glm::translate(eng::Mat4(1.0f), Vec3(x, height + 1.8f, z)), pl::roof);
        }
    // The gate on the front.
    m->append(Mesh::box(Vec3(1.6f, 1.8f, 0.6f)), glm::translate(eng::Mat4(1.0f), Vec3(0, 0.9f, -half - 0.05f)), pl::plankDark);
    return m;
}

// Builds one complete model per upgrade level, side by side under the keep, instead of adding
// pieces to a single one. UpgradeKeep is filled in loop order, so its index is the level. Only
// level 0 starts active; as the models overlap, two active at once would draw through each other.
void keepParts(eng::Scene& s, GameObject& g) {
    auto* keep = g.addComponent<Sylvark::Keep>();
    for (int level = 0; level < 3; ++level) {
        GameObject* model = s.createObject("Keep" + std::to_string(level), &g.transform());
        GameObject* core = meshObject(s, "Core", &model->transform(), keepMesh());
        if (level >= 1) {
            // Widened by 1.15 the core's corner towers reach about 3.34, just inside the ring's
            // inner wall faces at 3.35. A larger factor, or a smaller ring, would push them into
            // the walls.
            core->transform().setLocalScale(Vec3(1.15f, 1.25f, 1.15f));
            meshObject(s, "Ring", &model->transform(), keepRing(3.6f, 1.4f, pl::stoneDark));
        }
        if (level >= 2) {
            // The shaft spans y = 6.7 to 9.7 and swallows the scaled core's own flag, whose pole
            // ends at 9.0. That is why a new pole and flag are placed above the cone's tip at
            // 11.5.
            auto top = merge({
                {Mesh::cylinder(1.0f, 3.0f, 10), Vec3(0, 8.2f, 0), Vec3(0), Vec3(1), pl::stone},
                {Mesh::cone(1.3f, 1.8f, 10), Vec3(0, 10.6f, 0), Vec3(0), Vec3(1), pl::gold},
                {Mesh::box(Vec3(0.06f, 1.4f, 0.06f)), Vec3(0, 12.0f, 0), Vec3(0), Vec3(1), pl::plankDark},
                {Mesh::box(Vec3(0.9f, 0.5f, 0.04f)), Vec3(0.45f, 12.4f, 0), Vec3(0), Vec3(1), pl::roof},
            });
            meshObject(s, "Tower", &model->transform(), top);
        }
        model->setActive(level == 0);
        keep->UpgradeKeep.push_back(model);
    }
    // The upgrade zone before the gate.
    GameObject* zone = point(s, "KeepCollider", g, Vec3(0, 1.0f, -4.6f));
    // Same layer as the portals and pads, so the target rays pass through the zone. It reaches
    // from z = -5.8 to -3.4, which takes in the ground before the ring's gate.
    zone->setLayer(kIgnoreRaysLayer);
    zone->addComponent<eng::BoxCollider>(Vec3(3.0f, 2.0f, 2.4f))->setTrigger(true);
    zone->addComponent<Sylvark::KeepCollider>();
    // The zone's origin is 1 above the ground, so the mat is lowered by 0.97 and its top comes to
    // about y = 0.055. If the zone is raised or lowered, this offset has to follow.
    auto mat = merge({{Mesh::box(Vec3(3.0f, 0.05f, 2.4f)), Vec3(0, -0.97f, 0), Vec3(0), Vec3(1), pl::gold * 0.9f}});
    meshObject(s, "Mat", &zone->transform(), mat);
}

// --- logging yards ------------------------------------------------------------------------

eng::ControllerPtr yardWork() {
    // One controller for both yard kinds, created on first use. The clip finds the blade by the
    // child name "Saw" and announces its events by string, so the compiler does not notice a
    // rename on one side only. In each pass sylvarkStart comes before sylvark.
    static const eng::ControllerPtr ctl = [] {
        auto clip = std::make_shared<AnimationClip>("work", 1.0f, true);
        clip->pulse("Saw", PoseProperty::Rotation, Vec3(0, 0, 180.0f));
        clip->event(0.05f, "sylvarkStart");
        clip->event(0.5f, "sylvark");
        auto c = std::make_shared<eng::AnimatorController>("LoggingField");
        c->addState("Work", clip);
        return c;
    }();
    return ctl;
}

// kind becomes the component's Type, while scale only places things and has to equal the one given
// to yardMesh(). Both kinds get the same duration here, so the component has to tell them apart by
// Type.
void yardParts(eng::Scene& s, GameObject& g, int kind, float scale) {
    auto* yard = g.addComponent<Sylvark::LoggingField>();
    yard->Type = kind;
    yard->duration = 300.0f;  // the main yard fills in five minutes; the small one one log a second
    yard->changeType = Sylvark::ChangeType::Linear;
    // The roof's tip is at 3.0 times scale, so the text sits at 4.2 over the main yard's 3.0 and
    // at 3.12 over the small yard's 2.1. The fixed 0.6 is there because the letters do not shrink
    // with the yard.
    yard->leveltxt = label3d(s, g, "leveltxt", Vec3(0, 3.6f * scale + 0.6f, 0), "0", pl::cream);
    // Forty resting places in a stack beside the saw: 2 layers of 4 x 5.
    GameObject* stack = point(s, "TreeObj", g, Vec3(-0.8f * scale, 0.35f, 0.0f));
    for (int i = 0; i < Sylvark::LoggingField::kSlots; ++i) {
        // Twenty slots fill the bottom layer before the next begins; within a layer k / 5 is the
        // column and k % 5 the row. Slot 27 is layer 1, k = 7, column 1, row 2, so before scaling
        // it lies at (-0.18, 0.3, 0). Subtracting 1.5 and 2 centres the grid on the stack, and
        // TreeObj keeps this order, lowest logs first.
        const int layer = i / 20, k = i % 20;
        GameObject* slot = point(s, "Slot", *stack,
                                 Vec3((static_cast<float>(k / 5) - 1.5f) * 0.36f, 0.3f * static_cast<float>(layer),
                                      (static_cast<float>(k % 5) - 2.0f) * 0.42f) * scale);
        yard->TreeObj.push_back(slot);
    }
    // The quarter turn about x is baked into the mesh, which leaves the object's own z axis as the
    // disc's axle. The clip's rotation about z therefore spins the blade in its plane instead of
    // tumbling it.
    GameObject* saw = meshObject(s, "Saw", &g.transform(),
                                 merge({{Mesh::cylinder(0.5f, 0.06f, 12), Vec3(0), Vec3(90, 0, 0), Vec3(1), pl::iron}}),
                                 Vec3(1.2f * scale, 1.1f * scale, -0.1f));
    yard->ParTree = &saw->transform();
    auto* anim = g.addComponent<eng::Animator>(yardWork());
    yard->animator = anim;
}

// --- shop ---------------------------------------------------------------------------------

eng::ControllerPtr shopSign() {
    // Close is the only state, so an enabled animator goes straight into it. The IsStop event sits
    // at the very end of the one second, non-looping clip.
    static const eng::ControllerPtr ctl = [] {
        auto clip = std::make_shared<AnimationClip>("close", 1.0f, false);
        clip->pulse("Sign", PoseProperty::Rotation, Vec3(0, 0, 12.0f));
        clip->event(1.0f, "IsStop");
        auto c = std::make_shared<eng::AnimatorController>("Shop");
        c->addState("Close", clip);
        return c;
    }();
    return ctl;
}

void shopParts(eng::Scene& s, GameObject& g) {
    auto* shop = g.addComponent<Sylvark::Shop>();
    meshObject(s, "Sign", &g.transform(),
                                  merge({{Mesh::box(Vec3(1.6f, 0.5f, 0.06f)), Vec3(0), Vec3(0), Vec3(1), pl::plankDark},
                                         {Mesh::box(Vec3(1.4f, 0.35f, 0.07f)), Vec3(0), Vec3(0), Vec3(1), pl::gold}}),
                                  Vec3(0, 3.6f, -1.4f));
    GameObject* clock = point(s, "objTime", g, Vec3(0, 4.5f, -1.2f));
    auto* t = clock->addComponent<eng::TextMesh>();
    t->setText("10");
    t->characterSize = 1.2f;
    t->color = pl::roof;
    t->alwaysOnTop = true;
    // The countdown starts hidden, and its "10" is just a starting text. The shop receives both
    // the object, to show or hide, and the text, to update.
    clock->setActive(false);
    shop->objTime = clock;
    shop->objTimeTxt = t;
    auto* anim = g.addComponent<eng::Animator>(shopSign());
    // Switched off until needed; otherwise the sign would swing as soon as the shop appears.
    anim->setEnabled(false);
    shop->animator = anim;
}

// --- blacksmith ---------------------------------------------------------------------------

eng::ControllerPtr smithHammer() {
    // The Attack bool alone moves the smith between the two states, in both directions. The path
    // "Body/Arm" is relative to the animator's object, so the arm has to stay a child of Body.
    // TAttack uses the same 0.55 as the end of the strike, which ties it to the blow landing; move
    // both times together.
    static const eng::ControllerPtr ctl = [] {
        auto idle = std::make_shared<AnimationClip>("idle", 1.4f, true);
        idle->pulse("Body", PoseProperty::Position, Vec3(0, 0.03f, 0));
        auto hammer = std::make_shared<AnimationClip>("hammer", 0.8f, true);
        hammer->strike("Body/Arm", Vec3(-110, 0, 0), Vec3(30, 0, 0), 0.4f, 0.55f);
        hammer->event(0.55f, "TAttack");
        auto c = std::make_shared<eng::AnimatorController>("Smith");
        c->addBool("Attack");
        c->addState("Idle", idle);
        c->addState("Hammer", hammer);
        c->addTransition("Idle", "Hammer", {AnimatorCondition::isTrue("Attack")});
        c->addTransition("Hammer", "Idle", {AnimatorCondition::isFalse("Attack")});
        return c;
    }();
    return ctl;
}

// The animator and BlacksmithPeople sit together on the smith figure, not on the building, because
// the clip paths start at that figure. The Blacksmith on the building reaches the same animator
// through its pointer. Both points lie in front of the collider, whose face is at z = -1.8:
// BirthPos just outside it, OutendPos nearly 3 units further on.
void smithParts(eng::Scene& s, GameObject& g) {
    auto* smith = g.addComponent<Sylvark::Blacksmith>();
    smith->BirthPos = &point(s, "BirthPos", g, Vec3(-0.8f, 1.3f, -1.9f))->transform();
    smith->OutendPos = &point(s, "OutendPos", g, Vec3(0.0f, 0.15f, -4.6f))->transform();
    GameObject* man = point(s, "Smith", g, Vec3(-0.8f, 0.0f, -2.6f));
    man->transform().setLocalEulerAngles(Vec3(0, 90, 0));
    GameObject* body = meshObject(s, "Body", &man->transform(),
                                  merge({{Mesh::capsule(0.3f, 0.9f, 8), Vec3(0, 0.8f, 0), Vec3(0), Vec3(1), pl::bark},
                                         {Mesh::sphere(0.26f, 8, 6), Vec3(0, 1.5f, 0), Vec3(0), Vec3(1), eng::rgb(0xE0B088)},
                                         {Mesh::box(Vec3(0.5f, 0.5f, 0.1f)), Vec3(0, 0.9f, -0.28f), Vec3(0), Vec3(1), pl::ink}}));
    // An empty pivot at the shoulder. The handle runs from it to 0.7 along -z with the head at
    // that end, so turning Arm swings the hammer around the shoulder rather than around its own
    // middle.
    GameObject* arm = s.createObject("Arm", &body->transform());
    arm->transform().setLocalPosition(Vec3(0.32f, 1.2f, 0));
    meshObject(s, "Hammer", &arm->transform(),
               merge({{Mesh::cylinder(0.04f, 0.7f, 6), Vec3(0, 0, -0.35f), Vec3(90, 0, 0), Vec3(1), pl::plankDark},
                      {Mesh::box(Vec3(0.22f, 0.18f, 0.3f)), Vec3(0, 0, -0.7f), Vec3(0), Vec3(1), pl::iron}}));
    auto* anim = man->addComponent<eng::Animator>(smithHammer());
    smith->animator = anim;
    auto* people = man->addComponent<Sylvark::BlacksmithPeople>();
    GameObject* sparks = point(s, "IronEffect", *man, Vec3(0, 0.8f, 0.7f));
    auto* ps = sparks->addComponent<eng::ParticleSystem>();
    ps->looping = true;
    ps->playOnAwake = true;
    ps->burstCount = 12;
    ps->rateOverTime = 20.0f;
    ps->startSpeed = 2.4f;
    ps->startSize = 0.08f;
    ps->spreadAngle = 80.0f;
    ps->startColor = eng::rgb(0xFFD060);
    // Zero alpha at the end makes each spark fade out while it reddens, rather than vanish at
    // once.
    ps->endColor = eng::Color(1.0f, 0.4f, 0.1f, 0.0f);
    // Off by default; BlacksmithPeople gets the object as IronEffect and can switch the whole
    // effect on and off.
    sparks->setActive(false);
    people->IronEffect = sparks;
}

// --- hospital, college ------------------------------------------------------------------

void hospitalParts(eng::Scene& s, GameObject& g) {
    auto* h = g.addComponent<Sylvark::Hospital>();
    // Both points are outside the building's collider, which ends at z = -1.8 and x = 2.3, so
    // whatever is placed there does not start inside it.
    h->BirthPos = &point(s, "BirthPos", g, Vec3(0, 1.0f, -2.0f))->transform();
    h->OutendPos = &point(s, "OutendPos", g, Vec3(3.2f, 1.0f, -3.2f))->transform();
}

eng::ControllerPtr collegeUpgrade() {
    // Up has no condition for going back: it returns to Idle by exit time, once the clip has
    // played. Idle enters Up whenever UpLeve is true, so the bool has to be cleared before the
    // clip ends or the animation starts over.
    static const eng::ControllerPtr ctl = [] {
        auto idle = std::make_shared<AnimationClip>("idle", 2.0f, true);
        auto up = std::make_shared<AnimationClip>("up", 0.8f, false);
        up->pulse("Crystal", PoseProperty::Scale, Vec3(2.2f), Vec3(1.0f));
        up->pulse("Crystal", PoseProperty::Position, Vec3(0, 0.8f, 0));
        auto c = std::make_shared<eng::AnimatorController>("TowerCollege");
        c->addBool("UpLeve");
        c->addState("Idle", idle);
        c->addState("Up", up);
        c->addTransition("Idle", "Up", {AnimatorCondition::isTrue("UpLeve")});
        eng::TransitionOptions done;
        done.hasExitTime = true;
        c->addTransition("Up", "Idle", {}, done);
        return c;
    }();
    return ctl;
}

// The crystal is a separate object rather than part of collegeMesh() because the clip moves and
// scales it, finding it by the name "Crystal". Its lower end is at about 8.17, clear of the
// spire's tip at 7.7.
void collegeParts(eng::Scene& s, GameObject& g) {
    auto* college = g.addComponent<Sylvark::TowerCollege>();
    GameObject* crystal = meshObject(s, "Crystal", &g.transform(),
                                     merge({{Mesh::sphere(0.45f, 8, 6), Vec3(0), Vec3(0), Vec3(1, 1.4f, 1), pl::portal}}),
                                     Vec3(0, 8.8f, 0));
    crystal->getComponent<eng::MeshRenderer>()->material().unlit = true;
    college->animator = g.addComponent<eng::Animator>(collegeUpgrade());
}

// --- portal door: wall slots across its approach --------------------------------------------

void wallSlots(eng::Scene& s, GameObject& g) {
    // Slots stand at x = -2.4, -1.2, 0, 1.2 and 2.4. Their triggers are 1.1 wide, so the 1.2 step
    // leaves a 0.1 gap and the hero's centre is never in two at once. StaysOnWin is set only for
    // this row; other callers of buildWallSlot() get the component's default.
    GameObject* row = point(s, "WallSlots", g, Vec3(0, 0, -5.5f));
    for (int i = 0; i < 5; ++i)
        buildWallSlot(s, &row->transform(), Vec3(static_cast<float>(i - 2) * 1.2f, 0, 0))
            ->getComponent<Sylvark::EnclosingWall>()->StaysOnWin = true;
}

} // namespace

GameObject* buildWallSlot(eng::Scene& s, eng::Transform* parent, const Vec3& at) {
    GameObject* slot = s.createObject("EnclosingWall", parent);
    slot->transform().setLocalPosition(at);
    slot->setLayer(kIgnoreRaysLayer);
    slot->addComponent<eng::BoxCollider>(Vec3(1.1f, 1.6f, 0.9f), Vec3(0, 0.8f, 0))->setTrigger(true);
    slot->addComponent<Sylvark::EnclosingWall>();
    meshObject(s, "Mark", &slot->transform(),
               merge({{Mesh::box(Vec3(1.0f, 0.04f, 0.5f)), Vec3(0, 0.02f, 0), Vec3(0), Vec3(1), pl::plankDark},
                      {Mesh::box(Vec3(0.8f, 0.05f, 0.3f)), Vec3(0, 0.03f, 0), Vec3(0), Vec3(1), pl::dirt}}));
    return slot;
}

void addBuildingParts(eng::Scene& s, GameObject& g, int type) {
    g.addComponent<Sylvark::ArchitectureManager>()->Type = type;
    switch (type) {
    case 2: keepParts(s, g); break;
    case 3: yardParts(s, g, 0, 1.0f); break;
    case 8: yardParts(s, g, 1, 0.7f); break;
    case 4: shopParts(s, g); break;
    case 5: smithParts(s, g); break;
    case 7: hospitalParts(s, g); break;
    case 9: collegeParts(s, g); break;
    case 6: wallSlots(s, g); break;
    default: break;
    }
}

} // namespace content
