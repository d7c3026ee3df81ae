/*
 * Runs the hero from three inputs: joystick reports, the frame updates and the swing clip's
 * events. OnMove steps him and sets IsMove; lateUpdate then looks for a target and sets the
 * animator's flags from the result. The clip it starts calls back into Attack1start and Attackend,
 * which switch the weapon's hit volume and, against monsters, add to SkillNumber. SkillBar drains
 * that charge in update; once it reaches duration, lateUpdate raises IsSkillEnd and SkillBar times
 * the skill until SkillEnd clears both. Saved upgrade levels decide hit points, damage and the
 * models worn.
 */
#include "game/player/PlayerController.h"

#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"
#include "game/flow/GameManger.h"
#include "game/flow/UIManger.h"
#include "game/player/Arms.h"
#include "game/player/AtHome.h"
#include "game/player/Health.h"
#include "game/player/Shield.h"
#include "game/player/WeaponDamage.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Joystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <string>

namespace Sylvark {

eng::Handle<PlayerController> PlayerController::_instance;

namespace {

// These helpers resolve the handle on every call and do nothing when it is empty, so callers may
// pass parts that a prefab leaves unset or that are already gone.
void setShown(const eng::Handle<eng::GameObject>& g, bool shown) {
    if (eng::GameObject* o = g.get()) o->setActive(shown);
}
void setBool(const eng::Handle<eng::Animator>& a, const char* name, bool v) {
    if (eng::Animator* an = a.get()) an->setBool(name, v);
}
void setFill(const eng::Handle<eng::ui::Image>& img, float f) {
    if (eng::ui::Image* i = img.get()) i->setFillAmount(f);
}
void showImage(const eng::Handle<eng::ui::Image>& img, bool shown) {
    if (eng::ui::Image* i = img.get()) i->gameObject().setActive(shown);
}

} // namespace

// Claims both _instance and HeroLink::current, which have to name the same hero. A surplus hero
// returns before binding events or touching the back logs.
void PlayerController::awake() {
    // The hero being replaced may linger until the frame ends; it no longer counts.
    PlayerController* current = _instance.get();
    if (!current || current->destroyed() || current->gameObject().destroyed()) {
        _instance = this;
        HeroLink::current = this;
    } else if (current != this) {
        scene().destroy(&gameObject());
        return;
    }
    // The swing clips reach these by name; the argument tells the event apart, and each handler
    // ignores any text but its own.
    bindMethod("Attack1start", [this](std::string_view arg) { Attack1start(arg); });
    bindMethod("Attackend", [this](std::string_view arg) { Attackend(arg); });
    BackTreeData();
    UpHpAttack();
}

void PlayerController::start() {
    nearTargets_.reserve(kNearTargetsAtOnce);  // a crowd in reach from the first look
    animator = gameObject().getComponent<eng::Animator>();
    mmRigidbody = gameObject().getComponent<eng::Rigidbody>();
    // The HUD parts belong to GameManger, so they are copied here rather than set on the hero;
    // without a live manager the fields keep what they had.
    if (GameManger* gm = alive(GameManger::_instance)) {
        CuttingEffect = gm->EffectTree;
        SkillProgress = gm->SkillProgress;
        bar = gm->bar;
        barEnd = gm->barEnd;
        HPNum = gm->Hp;
    }
    moveJoystic = eng::Joystick::find(scene());
    if (eng::Joystick* j = moveJoystic.get()) {
        j->onMove.add(*this, [this](eng::Vec2 v) { OnMove(v); });
        j->onMoveEnd.add(*this, [this] { OnMoveEnd(); });
    }
    LoadArms();
    LoadShield();
}

// --- joystick ---------------------------------------------------------------------------

void PlayerController::OnMoveEnd() { IsMove = false; }

void PlayerController::OnMove(eng::Vec2 vec) {
    GameManger* gm = alive(GameManger::_instance);
    if (gm && gm->IsWin) return;
    // Set before the length test, so a stick held at its centre still counts as moving and keeps
    // FaceNearestMonster from turning the hero. The test itself compares a squared length: 1e-10
    // means a push shorter than 0.00001.
    IsMove = true;
    if (glm::dot(vec, vec) < 1e-10f) return;
    setBool(animator, "Tiao", false);
    Move(vec.x, vec.y);
}

void PlayerController::Move(float h, float v) {
    if (GameManger* gm = alive(GameManger::_instance); gm && (gm->IsGuideMove || gm->IsLevelMove)) return;
    if (h == 0.0f && v == 0.0f) return;
    eng::Vec3 dir(h, 0.0f, v);
    if (eng::Camera* cam = eng::Camera::mainOf(scene())) dir = cam->transform().rotation() * dir;
    // The camera's pitch tilts the direction, so it is flattened and then brought back to length
    // 1. With a camera pitched by 60°, a push of (0, 1) keeps only 0.5 along z after flattening;
    // normalising makes it 1 again, and the step is the full kStep however far the stick is
    // pushed.
    dir.y = 0.0f;
    dir = eng::normalizeSafe(dir);
    const eng::Vec3 at = transform().position();
    transform().lookAt(eng::Vec3(at.x + h, at.y, at.z + v));
    const eng::Vec3 target = at + dir * kStep;
    if (eng::Rigidbody* body = mmRigidbody.get(); body && body->isActiveAndEnabled()) body->movePosition(target);
    else transform().setPosition(target);
}

// --- per frame --------------------------------------------------------------------------

void PlayerController::update() {
    const float dt = eng::Time::deltaTime();
    if (HPNum) {
        const eng::Vec3 at = transform().position();
        // The height is absolute, not added to the hero's own y, so the display stays level while
        // he moves.
        HPNum->setPosition(eng::Vec3(at.x, kHpLabelHeight, at.z));
    }
    SkillBar();
    // While IsWin holds, the skill is cancelled every frame and WinTime counts down. Clearing
    // IsWin at zero makes the panel open once per win, and WinTime is refilled for the next one.
    if (GameManger* gm = alive(GameManger::_instance); gm && gm->IsWin) {
        SkillEnd();
        WinTime -= dt;
        setBool(animator, "Attack3", false);
        if (WinTime <= 0.0f) {
            gm->IsWin = false;
            setBool(animator, "Tiao", false);
            setBool(animator, "Idle", true);
            if (UIManger* ui = alive(UIManger::_instance); ui && ui->WinPanel) ui->WinPanel->setActive(true);
            WinTime = 3.0f;
        }
    }
    // The timer runs only while the flash is shown and is refilled when it goes out, so a flash
    // lasts about a second no matter how often touchFlash asks for it meanwhile.
    if (eng::GameObject* flash = CollisionEffect.get(); flash && flash->activeSelf()) {
        EffectTime -= dt;
        if (EffectTime <= 0.0f) {
            flash->setActive(false);
            EffectTime = 1.0f;
        }
    }
}

// Looked up afresh on each call instead of cached, because the collider in WeaponController
// changes with the weapon model. Callers must expect null.
WeaponDamage* PlayerController::weaponDamage() const {
    eng::BoxCollider* box = WeaponController.get();
    return box && !box->destroyed() ? box->gameObject().getComponent<WeaponDamage>() : nullptr;
}

void PlayerController::setWeaponEnabled(bool on) {
    if (eng::BoxCollider* box = WeaponController.get()) box->setEnabled(on);
}

void PlayerController::lateUpdate() {
    WeaponDamage* weapon = weaponDamage();
    auto weaponEffect = [weapon](bool attack, bool skill) {
        if (!weapon) return;
        setShown(weapon->AttackEffect, attack);
        setShown(weapon->SkillEffect, skill);
    };
    // SkillNumber is not drained while the skill runs, so this block repeats every frame until
    // SkillEnd zeroes it. That repetition matters: it turns the hit volume on again if a swing's
    // "end" event has just switched it off.
    if (SkillNumber >= duration) {
        setWeaponEnabled(true);
        IsSkillEnd = true;
        for (const char* p : {"Run", "Idle", "Attack2", "RunAttack2"}) setBool(animator, p, false);
        setBool(animator, "Attack3", true);
        weaponEffect(false, true);
        setShown(SurroundEffect, true);
    }
    if (IsSkillEnd) return;
    // Turning comes before looking, so that the fan already starts from the new facing in this
    // same frame.
    FaceNearestMonster();
    if (Look(eay)) {
        for (const char* p : {"Run", "Idle", "Attack3"}) setBool(animator, p, false);
        if (weapon) setShown(weapon->SkillEffect, false);
        setShown(SurroundEffect, false);
        setBool(animator, "Attack2", !IsMove);
        setBool(animator, "RunAttack2", IsMove);
    } else {
        IfNeedChangeSpeed(false);
        for (const char* p : {"Attack2", "RunAttack2", "Attack3"}) setBool(animator, p, false);
        // Clearing the attack drops the swing before its "end" event: without this its hit
        // volume would stay on, striking whatever walks into the hero with no swing at all.
        setWeaponEnabled(false);
        weaponEffect(false, false);
        setShown(SurroundEffect, false);
        setBool(animator, "Run", IsMove);
        setBool(animator, "Idle", !IsMove);
    }
}

// --- target fan ---------------------------------------------------------------------------

bool PlayerController::FaceNearestMonster() {
    if (IsMove) return false;  // the stick always wins
    GameManger* gm = alive(GameManger::_instance);
    if (!gm || gm->IsWin) return false;
    const eng::Vec3 at = transform().position();
    const eng::GameObject* nearest = nullptr;
    // Distances are compared squared and on the ground plane only: the limit is 2.6 * 2.6 = 6.76,
    // and a monster's height does not count.
    float best = kFaceReach * kFaceReach;
    for (const auto& h : gm->mEnemyList) {
        const eng::GameObject* m = h.get();
        if (!m || m->destroyed() || !m->activeInHierarchy()) continue;
        const eng::Vec3 d = m->transform().position() - at;
        const float d2 = d.x * d.x + d.z * d.z;
        if (d2 < best) {
            best = d2;
            nearest = m;
        }
    }
    // A monster standing on the hero's very spot gives no direction; normalising that zero vector
    // below would produce NaN.
    if (!nearest || best < 1e-6f) return false;
    const eng::Vec3 to = nearest->transform().position();
    // Already facing it (within a couple of degrees): leave the transform untouched.
    const eng::Vec3 f = transform().forward();
    const eng::Vec2 want = glm::normalize(eng::Vec2(to.x - at.x, to.z - at.z));
    if (glm::dot(glm::normalize(eng::Vec2(f.x, f.z)), want) > kFacingCos) return true;
    // Aims at the hero's own height, so he turns about the vertical and does not lean toward a
    // taller or lower monster.
    transform().lookAt(eng::Vec3(to.x, at.y, to.z));
    return true;
}

// Must list the same tags as the branches of LookAround: a tag missing here is filtered out in
// Look before a ray is ever cast at it.
bool PlayerController::IsTarget(const eng::GameObject& g) {
    return g.compareTag("Enemy") || g.compareTag("Enemy_1") || g.compareTag("Tree") || g.compareTag("TreeAds");
}

// Tries the middle ray first and then pairs ever further out, so the target nearest the line of
// sight wins over one at the edge. With lookAccurate at 50 the last pair lies at 50 * 1.3 = 65° to
// either side. A hit also updates IsEnemy or the swing speed through LookAround.
bool PlayerController::Look(eng::Transform* obj) {
    if (!obj) return false;
    // A ray is accepted only when its first hit is a target, so it has to pass through that
    // target's box. One broadphase query finds the targets in reach; the fan then casts, in its
    // order, just the rays that cross one of their boxes.
    const eng::Vec3 from = obj->position();
    const eng::Vec3 reach(kRayLength);
    eng::Physics::overlapBounds(from - reach, from + reach, nearTargets_, kRayMask);
    std::erase_if(nearTargets_, [](const eng::BoundsHit& h) { return !IsTarget(h.collider->gameObject()); });
    if (nearTargets_.empty()) return false;
    const eng::Vec3 forward = obj->forward();
    // Only a cheap pre-test: a ray that crosses a target's box can still strike something else
    // first, which LookAround then refuses. The direction has to be built from the same angle and
    // axis as there, or rays that would hit get skipped.
    auto worthCasting = [&](float angle) {
        const eng::Vec3 dir = glm::normalize(eng::angleAxis(angle, eng::Vec3(0, 1, 0)) * forward);
        for (const eng::BoundsHit& h : nearTargets_)
            if (h.crossedBy(from, dir, kRayLength)) return true;
        return false;
    };
    if (worthCasting(0.0f) && LookAround(obj, 0.0f, eng::Vec4(0, 1, 0, 1))) return true;
    for (int i = 1; i <= lookAccurate; ++i) {
        const float angle = kRayStepDegrees * static_cast<float>(i);
        if (worthCasting(-angle) && LookAround(obj, -angle, eng::Vec4(1, 0, 0, 1))) return true;
        if (worthCasting(angle) && LookAround(obj, angle, eng::Vec4(0, 0, 1, 1))) return true;
    }
    return false;
}

// Judges only the first thing the ray meets, so anything untagged in front hides the target behind
// it. IsEnemy, set here, later decides in Attack1start whether the swing charges the skill.
bool PlayerController::LookAround(eng::Transform* obj, float eulerAnger, eng::Vec4 /*DebugColor*/) {
    if (!obj) return false;
    const eng::Vec3 dir = eng::angleAxis(eulerAnger, eng::Vec3(0, 1, 0)) * obj->forward();
    eng::RaycastHit hit;
    if (!eng::Physics::raycast(obj->position(), dir, &hit, kRayLength, kRayMask)) return false;
    eng::GameObject* g = hit.gameObject();
    if (!g) return false;
    if (g->compareTag("Enemy") || g->compareTag("Enemy_1")) {
        IsEnemy = true;
        return true;
    }
    if (g->compareTag("Tree")) {
        IsEnemy = false;
        return true;
    }
    if (g->compareTag("TreeAds")) {
        IfNeedChangeSpeed(true);
        return true;
    }
    return false;
}

// Running and standing swings have separate animator parameters, and only the one for the present
// state is written. The fast value is exactly twice the slow one when running (2.6 to 1.3) and
// about twice when standing (5.0 to 2.4).
void PlayerController::IfNeedChangeSpeed(bool MoveSpeed) {
    eng::Animator* a = animator.get();
    if (IsMove) {
        speed = MoveSpeed ? 2.6f : 1.3f;
        if (a) a->setFloat("RunAttackSpeed", speed);
    } else {
        speed = MoveSpeed ? 5.0f : 2.4f;
        if (a) a->setFloat("AttackSpeed", speed);
    }
}

// --- attack and skill ---------------------------------------------------------------------

void PlayerController::Attack1start(std::string_view end) {
    if (end != "start") return;
    setWeaponEnabled(true);
    // Swings at trees add no charge. Each swing at a monster adds 1 while SkillBar takes 0.3 a
    // second; with two swings a second from empty, the ninth leaves 7.8 and the tenth reaches
    // 8.65, past the default duration of 8.
    if (IsEnemy) {
        isPlay = true;
        SkillNumber += 1.0f;
    }
    if (WeaponDamage* w = weaponDamage()) setShown(w->AttackEffect, true);
}

void PlayerController::Attackend(std::string_view end) {
    if (end != "end") return;
    setWeaponEnabled(false);
    if (WeaponDamage* w = weaponDamage()) setShown(w->AttackEffect, false);
}

void PlayerController::SkillBar() {
    if (!isPlay) return;
    setShown(SkillProgress, true);
    const float dt = eng::Time::deltaTime();
    if (!IsSkillEnd) {
        if (SkillNumber > 0.0f) {
            SkillNumber -= dt * SkillAttenuation;
        } else {
            setShown(SkillProgress, false);
            SkillNumber = 0.0f;
        }
        // The charge may overshoot duration or dip just below zero for a frame, hence the clamp.
        setFill(bar, eng::clamp01(SkillNumber / duration));
    } else {
        showImage(bar, false);
        showImage(barEnd, true);
        setFill(bar, 0.0f);
        SkillTimeEnd += dt;
        const float left = 1.0f - eng::clamp01(SkillTimeEnd / SkillTime);
        setFill(barEnd, left);
        // Ends at a tenth left rather than at zero: with SkillTime at 5 the skill lasts about 4.5
        // seconds.
        if (left <= 0.1f) SkillEnd();
    }
}

// Also called on every frame of a win, so it must stay harmless when no skill is running.
// SkillNumber and IsSkillEnd have to be cleared together; with the charge left full, the next
// lateUpdate would start the skill again.
void PlayerController::SkillEnd() {
    SkillTimeEnd = 0.0f;
    isPlay = false;
    setFill(barEnd, 1.0f);
    showImage(bar, true);
    showImage(barEnd, false);
    setShown(SkillProgress, false);
    setWeaponEnabled(false);
    SkillNumber = 0.0f;
    IsSkillEnd = false;
}

// --- hit points and damage ----------------------------------------------------------------

void PlayerController::UpHpAttack() {
    HpNumber = HitPointsForShield(saved::Shield());
    AttackNumber = DamageForArms(saved::Arms());
    // Current and full points are set alike, so calling this after an upgrade also heals the hero
    // completely. Shield level 2 gives 2 * 200 + 300 = 700 points, weapon level 3 gives 3 * 50 +
    // 25 = 175 damage.
    if (Health* hp = gameObject().getComponent<Health>()) {
        hp->Hp = HpNumber;
        hp->MaxHp = HpNumber;
        hp->total_power = HpNumber;
    }
    if (WeaponDamage* w = weaponDamage()) w->AttackNum = AttackNumber;
}

// --- start places -------------------------------------------------------------------------

void PlayerController::StartLocation(int type) {
    GameManger* gm = alive(GameManger::_instance);
    // Starting from the remembered place is what lets an unknown type put the hero back where he
    // was last placed.
    eng::Vec3 location = UpdataPos;
    if (type == 3 && saved::BuildStage() <= 5) type = 2;
    switch (type) {
    case 1:
        eng::Log::info("移动");
        AtHome::IsBrush = false;
        location = eng::Vec3(0.0f, 0.0f, -200.0f);
        if (gm && gm->GifObj) gm->GifObj->setActive(false);
        break;
    case 3:
        AtHome::IsBrush = true;
        location = eng::Vec3(-3.5f, 0.0f, -13.7f);
        if (gm && gm->GifObj) gm->GifObj->setActive(true);
        break;
    case 2:
        AtHome::IsBrush = true;
        location = eng::Vec3(-18.0f, 0.0f, -11.11f);
        break;
    default:
        break;
    }
    transform().setLocalEulerAngles(eng::Vec3(0.0f, 180.0f, 0.0f));
    transform().setPosition(location);
    UpdataPos = location;
}

// --- back logs ----------------------------------------------------------------------------

void PlayerController::BackTreeData() {
    const int count = saved::Tree();
    if (count <= 0) return;
    const int n = static_cast<int>(BackTree.size());
    // From a full stack on, every model is shown even if the back has more than 18: with 20
    // models, 17 saved logs show 17 and 18 show all 20.
    const int shown = count >= kFullStack ? n : std::min(count, n);
    for (int i = 0; i < shown; ++i)
        if (BackTree[i]) BackTree[i]->setActive(true);
}

void PlayerController::UpBackTree() {
    const int n = static_cast<int>(BackTree.size());
    const int count = saved::Tree();
    eng::Log::info("当前树木{}背部树木{}", count, n);
    if (count >= n) return;
    // Works down from the top log: with 18 models and 5 saved logs, indices 17 to 5 go dark and 0
    // to 4 stay.
    for (int i = n - 1; i >= 0 && i >= count; --i)
        if (BackTree[i] && BackTree[i]->activeSelf()) BackTree[i]->setActive(false);
}

// Clears the back whatever the saved count says, and leaves that count alone.
void PlayerController::OnBackTree() {
    for (auto& log : BackTree)
        if (log) log->setActive(false);
}

// --- saved weapon and shield --------------------------------------------------------------

void PlayerController::LoadArms() {
    if (saved::Arms() == 0) return;  // the built-in weapon stays
    if (GameManger* gm = alive(GameManger::_instance); gm && gm->ArmsParent && gm->ArmsParent->childCount() > 0)
        scene().destroy(&gm->ArmsParent->child(0)->gameObject());
    // The level and the model number are saved separately. A level without a model number gets
    // model 1, stored first so that the read below already sees it.
    if (saved::ArmsLoop() == 0) PlayeData::SetArmsLoop(1);
    const int model = saved::ArmsLoop();
    eng::Log::info("{}", model);
    eng::Prefab prefab = eng::Resources::load("Sylvark/Arms/" + std::to_string(model));
    if (!prefab) return;
    eng::GameObject* g = scene().instantiate(prefab);
    if (!g) return;
    // The full qualification is needed because the member Arms, the hand slot, hides the class of
    // that name here. The flag marks the weapon as worn, which keeps touchFlash from flashing for
    // it.
    if (auto* arms = g->getComponent<::Sylvark::Arms>()) arms->Isinitialization = true;
    g->transform().setParent(Arms, false);
    g->transform().setLocalScale(eng::Vec3(1.0f));
    g->transform().setLocalPosition(eng::Vec3(0.0f));
    g->transform().setLocalEulerAngles(eng::Vec3(0.0f));
}

// Follows the steps of LoadArms with the shield's own saved values, but removes no earlier model
// and turns the new one half round in its slot.
void PlayerController::LoadShield() {
    if (saved::Shield() == 0) return;
    if (saved::ShieldLoop() == 0) PlayeData::SetShieldLoop(1);
    eng::Prefab prefab = eng::Resources::load("Sylvark/Shield/" + std::to_string(saved::ShieldLoop()));
    if (!prefab) return;
    eng::GameObject* g = scene().instantiate(prefab);
    if (!g) return;
    if (auto* shield = g->getComponent<::Sylvark::Shield>()) shield->Isinitialization = true;
    g->transform().setParent(Shield, false);
    g->transform().setLocalScale(eng::Vec3(1.0f));
    g->transform().setLocalPosition(eng::Vec3(0.0f));
    g->transform().setLocalEulerAngles(eng::Vec3(0.0f, 180.0f, 0.0f));
}

// --- touch flash --------------------------------------------------------------------------

void PlayerController::touchFlash(eng::Collider& other) {
    if (!other.isTrigger()) return;
    eng::GameObject& g = other.gameObject();
    bool flash = false;
    if (g.compareTag("Arms")) {
        auto* m = g.getComponent<::Sylvark::Arms>();
        // A tagged model without its component counts as not worn and flashes too.
        flash = !m || !m->Isinitialization;
    } else if (g.compareTag("Shield")) {
        auto* m = g.getComponent<::Sylvark::Shield>();
        flash = !m || !m->Isinitialization;
    } else if (g.compareTag("Prop")) {
        flash = true;
    }
    if (flash) setShown(CollisionEffect, true);
}

void PlayerController::onTriggerEnter(eng::Collider& other) { touchFlash(other); }
// Staying in contact lights the flash again after update has put it out, so it lasts as long as
// the touch.
void PlayerController::onTriggerStay(eng::Collider& other) { touchFlash(other); }

} // namespace Sylvark
