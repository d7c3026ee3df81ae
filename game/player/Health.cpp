/*
 * Holds the hit points of the hero (type 1), monsters (type 2) and structures (types 3 to 5), and
 * carries out their deaths. RefreshHp just lowers Hp; update then heals the hero, moves a
 * knocked-back monster, draws the bar and, at zero, runs the death that fits the type. That branch
 * is entered again each frame while the object still updates, so steps that must happen once have
 * their own flags. Deaths also edit GameManger's lists of monsters and attackable structures,
 * which targeting and the end of a fight depend on.
 */
#include "game/player/Health.h"

#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"
#include "game/core/PoolControl.h"
#include "game/flow/CampaignRecord.h"
#include "game/flow/DeathPanel.h"
#include "game/flow/GameManger.h"
#include "game/flow/UIManger.h"
#include "game/flow/UiMain.h"
#include "game/player/AtHome.h"
#include "game/presentation/AudioManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <string>

namespace Sylvark {

namespace {

void removeFrom(std::vector<eng::Handle<eng::GameObject>>& list, const eng::GameObject* g) {
    std::erase_if(list, [g](const eng::Handle<eng::GameObject>& h) { return h.get() == g; });
}

void setBool(eng::Animator* a, const char* name, bool v) {
    if (a) a->setBool(name, v);
}

void play(const eng::Handle<eng::ParticleSystem>& fx) {
    if (eng::ParticleSystem* p = fx.get()) p->play();
}

// Backwards means against the body's own facing, not away from whoever struck it.
void pushBack(eng::Rigidbody* body, float distance) {
    if (!body) return;
    eng::Transform& t = body->transform();
    body->movePosition(t.position() - t.forward() * distance);
}

} // namespace

void Health::start() {
    GameManger* gm = alive(GameManger::_instance);
    if (type == 1 && gm) healthBar = gm->PlayrHp;
    if (type == 2) mmRigidbody = gameObject().getComponent<eng::Rigidbody>();
    // The bar is measured against this value, so Hp should hold the full amount by now.
    total_power = Hp;
    animator = gameObject().getComponent<eng::Animator>();
}

void Health::RefreshHp(float HurtIndex, int AttackType) {
    if (type == 3 || type == 4 || type == 5)
        if (AudioManager* audio = alive(AudioManager::_instance)) audio->PlaysylvarkClick();
    if (AttackType == 1 && type == 2) {
        // Another such blow during a knock-back restarts the full time.
        Repeltime = kRepelSeconds;
        IsRepel = true;
        pushBack(mmRigidbody.get(), kRepelHit);
        play(BeHitEfect);
    }
    // Overkill stops at zero: 10 points less a blow of 25 leaves 0. Death follows in update, not
    // here, so a caller can finish its work on a living object.
    const float left = Hp - HurtIndex;
    Hp = left <= 0.0f ? 0.0f : left;
}

void Health::update() {
    GameManger* gm = alive(GameManger::_instance);
    if (type == 1 && gm) {
        if (eng::TextMesh* label = gm->PlayrHpNum.get()) label->setText(std::to_string(static_cast<int>(Hp)));
        if (UiMain* hud = alive(UiMain::_instance)) hud->ShowHeroHp(Hp, MaxHp, gm->IsCopy);
        // Healing comes before showHealth, so the bar drawn this frame includes it.
        rest(eng::Time::deltaTime());
    }

    if (type == 2 && IsRepel) {
        Repeltime -= eng::Time::deltaTime();
        if (Repeltime > 0.0f) pushBack(mmRigidbody.get(), kRepelPerFrame);
        else IsRepel = false;
    }

    showHealth();

    if (Hp > 0.0f) return;
    if (type == 1) heroDeath();
    else if (type == 2) EnemyDath();
    else structureFall();
}

void Health::showHealth() {
    eng::GameObject* bar = healthBar.get();
    if (!bar) return;
    const auto& seen = healthBar.weak();
    // Neither ordering before the other means both refer to the same object. The Image is thus
    // looked up again only when the bar changes, not every frame.
    if (seen.owner_before(barSeen_) || barSeen_.owner_before(seen)) {
        barSeen_ = seen;
        barImage_ = bar->getComponent<eng::ui::Image>();
    }
    // 30 of 75 points fills 0.4; a full mark of zero gives an empty bar instead of a division by
    // zero.
    const float f = total_power > 0.0f ? Hp / total_power : 0.0f;
    if (eng::ui::Image* img = barImage_.get()) img->setFillAmount(f);
    else bar->transform().setLocalScale(eng::Vec3(f > 0.0f ? f : 0.0f, 1.0098f, 1.0098f));
}

void Health::rest(float dt) {
    GameManger* gm = alive(GameManger::_instance);
    bool quiet = gm && AtHome::IsBrush && !gm->IsCopy && Hp > 0.0f;
    if (quiet)
        for (const auto& m : gm->mEnemyList) quiet = quiet && !(m && !m->destroyed());
    // A live monster, a level run or leaving home restarts the wait from zero. Handles to
    // destroyed monsters don't count against the quiet.
    calm_ = quiet ? calm_ + dt : 0.0f;
    // The rate is a share of MaxHp, so a larger pool refills in the same time, and the cap stops
    // the last step from overshooting.
    if (calm_ >= kRestDelay && Hp < MaxHp) Hp = std::min(MaxHp, Hp + MaxHp * kRestPerSecond * dt);
}

void Health::heroDeath() {
    eng::Animator* a = animator.get();
    for (const char* name : {"Idle", "Run", "Attack", "Attac2", "Attac3", "RunAttac2"}) setBool(a, name, false);
    setBool(a, "Death", true);
    // Runs every frame while the body lies there; one removal is enough.
    if (!removalScheduled_) {
        removalScheduled_ = true;
        scene().destroy(&gameObject(), 2.0f);
    }
    // Only a death in a level run fails the level; at home nothing was attempted.
    const GameManger* gm = alive(GameManger::_instance);
    const bool inLevel = gm && gm->IsCopy;
    if (UIManger* ui = alive(UIManger::_instance)) {
        if (eng::GameObject* panel = ui->DeathPanel.get()) {
            if (auto* death = panel->getComponent<DeathPanel>()) death->ShowFor(inLevel);
            else panel->setActive(true);
        }
        if (ui->FoundationPanel) ui->FoundationPanel->setActive(false);
    }
    if (inLevel) PlayeData::SetLevelFail(saved::Level());
    eng::Time::setTimeScale(0.0f);
}

void Health::EnemyDath() {
    eng::Animator* a = animator.get();
    for (const char* name : {"Idle", "Run", "Attack"}) setBool(a, name, false);
    setBool(a, "Death", true);

    GameManger* gm = alive(GameManger::_instance);
    // The dying monster leaves the list before the empty test below, so the last one to fall finds
    // it empty.
    if (gm) removeFrom(gm->mEnemyList, &gameObject());
    // The exploding kind isn't scheduled for removal here.
    if (EnemyType != 3 && !removalScheduled_) {
        removalScheduled_ = true;
        scene().destroy(&gameObject(), 0.5f);
    }
    if (gm && gm->mEnemyList.empty() && !EnemyEnd) {
        EnemyEnd = true;
        if (AudioManager* audio = alive(AudioManager::_instance)) audio->PlayBgClick();
    }
    // Drops and kill counts happen once per monster, though this method runs on every frame until
    // the body is gone.
    if (IsCoinProp) return;
    LoadCoin(0);
    play(DropEfect);
    LoadCoin(1);
    play(DropEfect);
    IsCoinProp = true;
    // About one death in five leaves a life.
    if (eng::Random::range(0, 99) >= 80) {
        LoadLife();
        play(DropEfect);
    }
    // One more monster killed for the HUD's level bar.
    if (auto* hud = alive(UiMain::_instance)) hud->Enemydeath += 1;
    CampaignRecord::AddFelled();
}

void Health::LoadCoin(int index) {
    const eng::Vec3 at = transform().position();
    // With the body at z 5 the two coins lie at 5 and 8, both at height 0.4 whatever the body's
    // height.
    dropAt(kCoinPath, eng::Vec3(at.x, 0.4f, index != 0 ? at.z + 3.0f : at.z));
}

void Health::LoadLife() {
    const eng::Vec3 at = transform().position();
    dropAt(kLifePath, eng::Vec3(at.x + 1.0f, 0.4f, at.z));
}

void Health::dropAt(const char* path, const eng::Vec3& at) {
    // Pooled: a steady fight makes no object. The drop lies beside the body as a new one would,
    // under the body's parent and unturned.
    eng::GameObject* g = PoolControl::Instance().Spawn(path, transform());
    // Without an object from the pool there is no drop, but the rest of the death goes on.
    if (!g) return;
    g->transform().setParent(transform().parent(), false);
    g->transform().setLocalRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The world position is set last, because taking the new parent without keeping the world
    // place would shift it.
    g->transform().setPosition(at);
}

void Health::structureFall() {
    if (type != 3 && type != 4 && type != 5) return;
    // Off this list, the structure can no longer be picked as a target.
    if (GameManger* gm = alive(GameManger::_instance)) removeFrom(gm->mAttackTager, &gameObject());
    if (type == 5) {
        scene().destroy(&gameObject());
        return;
    }
    // Types 3 and 4 are hidden, not destroyed, and BartizanDestroy, if set, is shown instead.
    gameObject().setActive(false);
    if (BartizanDestroy) BartizanDestroy->setActive(true);
    // A tower restored on a home slot was never a site and has none to stop.
    if (eng::Component* site = Builder.get()) site->setEnabled(false);
}

} // namespace Sylvark
