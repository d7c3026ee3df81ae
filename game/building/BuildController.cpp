#include "game/building/BuildController.h"

#include "game/building/Foundation.h"
#include "game/building/UiLinks.h"
#include "game/core/Alive.h"
#include "game/core/MissingLink.h"
#include "game/core/PlayeData.h"
#include "game/core/Saturated.h"
#include "game/core/SavedValue.h"
#include "game/core/PoolControl.h"
#include "game/core/Shown.h"
#include "game/core/UserData.h"
#include "game/flow/GameManger.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"
#include "game/services/analytics/TdScenes.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <string>

namespace Sylvark {

namespace {

bool isTower(int type) { return type == 0 || type == 1; }

struct StageRow {
    int type;
    const char* logLine;
    const char* eventId;
    const char* key;
    int stage;       // -1: the saved stage stays
    int pad;         // -1: no pad shown
    int guideIndex;  // 0: no camera flight
    int guidePage;
};

// What completing each building does to the base, in build order.
constexpr StageRow kStages[] = {
    {2, "统计建筑主基地", "建造主基地状态", "主基地", 1, 1, 0, 0},
    {3, "统计建筑伐木场", "建造伐木场状态", "伐木场", 2, 2, 1, 2},
    {4, "统计建筑商场", "建造商场状态", "商场", 3, 3, 2, 6},
    {5, "统计建筑铁匠铺", "建造铁匠铺状态", "铁匠铺", 4, 4, 3, 1},
    {6, "统计建筑主基地副本", "建造主基地副本状态", "主基地副本", 7, -1, 0, 4},
    {7, "统计建筑医院", "建造医院状态", "医院", 6, 6, 5, 3},
    {8, "统计建筑小伐木场", "建造小伐木场状态", "小伐木场", -1, -1, 0, 5},
    {9, "统计建筑塔学院", "建造塔学院状态", "塔学院", 5, 5, 4, 6},
};

} // namespace

void BuildController::awake() { animator_ = getComponent<eng::Animator>(); }

float BuildController::displayHp(float* maxHp) const {
    if (Displayobj)
        if (Health* hp = Displayobj->getComponent<Health>()) {
            if (maxHp) *maxHp = hp->MaxHp;
            return hp->Hp;
        }
    if (maxHp) *maxHp = 0.0f;
    return 0.0f;
}

void BuildController::onCollisionStay(const eng::Collision& c) {
    if (c.gameObject && c.gameObject->compareTag("Player")) touchedByHero();
}
void BuildController::onCollisionExit(const eng::Collision& c) {
    if (c.gameObject && c.gameObject->compareTag("Player")) heroGone();
}

void BuildController::onTriggerEnter(eng::Collider& other) {
    if (!other.compareTag("Foundation") || !isTower(Type)) return;
    if (auto* pad = other.gameObject().getComponent<Sylvark::Foundation>())
        if (pad->IsBartizanBase) {
            BartizanBase = true;
            BartizanDir = pad->BartizanBaseDir;
        }
}

void BuildController::onTriggerStay(eng::Collider& other) {
    if (other.compareTag("Player")) touchedByHero();
    else if (other.compareTag("ConsumeTree")) receiveLog(other);
}

void BuildController::onTriggerExit(eng::Collider& other) {
    if (other.compareTag("Player")) heroGone();
}

void BuildController::touchedByHero() {
    GameManger* gm = alive(GameManger::_instance);
    if (gm) gm->FoundationObj = &gameObject();
    const bool hasLogs = gm && gm->IsCopy ? gm->CopyTreeNum > 0 : saved::Tree() > 0;
    if (!hasLogs) {
        heroGone();
        return;
    }
    IsCollision = true;
    if (auto* a = animator_.get()) a->speed = 1.0f;
    OnBuildEffect(0);
}

void BuildController::heroGone() {
    IsCollision = false;
    if (auto* a = animator_.get()) a->speed = 0.0f;
    OnBuildEffect(1);
}

void BuildController::OnBuildEffect(int type) {
    if (IsBuild) return;
    if (type == 0) {
        for (auto& fx : BuildEffect) setShown(fx, true);
        if (auto* a = animator_.get()) {
            a->setEnabled(true);
            if (a->stopped()) {
                const auto& ctl = a->controller();
                if (!a->currentState().empty()) a->play(a->currentState(), a->normalizedTime());
                else if (ctl && ctl->defaultState() >= 0) a->play(ctl->states()[static_cast<size_t>(ctl->defaultState())].name);
            }
        }
    } else if (type == 1) {
        for (auto& fx : BuildEffect) setShown(fx, false);
        if (auto* a = animator_.get()) a->stop();
    }
}

bool BuildController::takeLog() {
    GameManger* gm = alive(GameManger::_instance);
    if (gm && gm->IsCopy) {
        if (gm->CopyTreeNum <= 0) return false;
        --gm->CopyTreeNum;
        Loadtower(gm->CopyTreeNum);
        return true;
    }
    const int logs = saved::Tree();
    if (logs <= 0) return false;
    const std::string site = IsBuild ? std::string() : siteName();
    // A second site on the same pad, once the first finished the building: what it took would
    // be paid into nothing.
    if (!IsBuild && site.empty() && !savedSite_.empty()) return false;
    // Paid the moment it leaves the hero's back, in the same commit as the count it came from,
    // so a quit with logs in flight loses none of them. Every site raised on this pad pays into
    // the same saved progress: once that holds the whole price, no site takes another log (one
    // would fly into a building that is already paid for).
    PlayeData::SiteProgress progress;
    const bool resumed = !site.empty() && PlayeData::GetSiteProgress(site, progress);
    if (resumed && progress.paid >= IsNumber) return false;
    PlayeData::SetTree(logs - 1);
    if (!site.empty()) {
        if (!resumed) progress.remaining = Num;
        progress.paid = sat::add(progress.paid, 1);
        progress.remaining = sat::sub(progress.remaining, 1);
        PlayeData::SetSiteProgress(site, progress);
        savedSite_ = site;
    }
    if (UserData* user = alive(UserData::_instance)) user->TreeNum = logs - 1;
    Loadtower(logs - 1);
    return true;
}

std::string BuildController::siteName() const {
    // A pad on its way out belongs to a finished building.
    if (Foundation && !Foundation->destroyed())
        if (auto* pad = Foundation->getComponent<Sylvark::Foundation>()) return pad->SiteName();
    return {};
}

void BuildController::showRemaining() {
    if (Foundation)
        if (auto* pad = Foundation->getComponent<Sylvark::Foundation>())
            pad->ShowSiteNeeds(Num);
}

void BuildController::ResumePaid(int paid, int remaining) {
    if (IsBuild) return;
    Number = std::max(paid, 0);
    // More still to pay than the site costs is no progress a game could have saved.
    Num = saved::checked(PlayeData::SiteProgressData, remaining, INT_MIN, Num);
    showRemaining();
    if (Num <= 0) complete();
}

void BuildController::update() {
    GameManger* gm = alive(GameManger::_instance);
    if (!IsBuild && gm && gm->IsCopy && gm->IsWin) {
        scene().destroy(&gameObject());
        return;
    }
    const float dt = eng::Time::deltaTime();
    if (IsBuild) {
        for (auto& m : BartizanModel) setShown(m, false);
    } else if (Number < IsNumber && IsCollision) {
        if (auto* a = animator_.get()) a->setEnabled(true);
        TimeBuild -= dt;
        if (TimeBuild <= 0.0f) {
            TimeBuild = kLogInterval;
            takeLog();
        }
    }

    // Repairs, for towers in the field only.
    if (isTower(Type) && !BartizanBase && IsCollision && Displayobj) {
        float maxHp = 0.0f;
        if (displayHp(&maxHp) < maxHp) {
            TimeBuild -= dt;
            if (TimeBuild <= 0.0f) {
                takeLog();
                TimeBuild = kLogInterval;
            }
        }
    }
}

void BuildController::Loadtower(int num) {
    ++Number;
    if (PlayerController* hero = alive(PlayerController::_instance)) {
        eng::Transform* from = hero->ConsumeTree;
        if (!from) reportMissing(consumeReported_, *this, "PlayerController.ConsumeTree", "the flying log");
        // Pooled: feeding a site makes no object. The log leaves from the hero's log point,
        // parented to it and unturned, as a new one would.
        if (eng::GameObject* g = from ? PoolControl::Instance().Spawn(kFlyingLogPath, *from) : nullptr) {
            g->transform().setParent(from, false);
            g->transform().setLocalPosition(eng::Vec3(0.0f));
            g->transform().setLocalRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    if (GameManger* gm = alive(GameManger::_instance)) gm->SetBackTree(num);
}

void BuildController::receiveLog(eng::Collider& log) {
    // A log already taken is still there until the frame ends (or back in the pool); it
    // counts once.
    if (log.gameObject().destroyed() || !log.gameObject().activeInHierarchy()) return;
    PoolControl::Instance().UnSpwanOrDestroy(&log.gameObject());

    if (isTower(Type) && Displayobj)
        if (Health* hp = Displayobj->getComponent<Health>())
            if (hp->Hp < hp->MaxHp) hp->Hp += static_cast<float>(saved::Level() * 5);

    if (IsBuild) return;
    --Num;
    showRemaining();
    if (Num <= 0) complete();
}

void BuildController::complete() {
    PlayeData::ClearSiteProgress(siteName());
    BuildStage(Type);
    setShown(Displayobj, true);
    IsBuild = true;
    if (Foundation) {
        // Every other step onto the pad raised a site of its own; with the building standing
        // they can never finish and their walls would stand in its way (the portal's opening).
        for (BuildController* other : scene().findObjectsOfType<BuildController>())
            if (other != this && !other->IsBuild && other->Foundation.get() == Foundation.get())
                scene().destroy(&other->gameObject());
        scene().destroy(Foundation.get());
    }
    if (Type > 1)
        for (auto* c : gameObject().getComponents<eng::BoxCollider>())
            if (!c->isTrigger()) c->setEnabled(false);
    for (auto& fx : BuildEffect) setShown(fx, false);
    if (auto* a = animator_.get()) a->setEnabled(false);
    if (isTower(Type)) {
        PlayeData::SetBartizanBase(Type == 0 ? 1 : 2, BartizanDir);
        setShown(kulou2, true);
        if (!BartizanBase)
            if (GameManger* gm = alive(GameManger::_instance))
                if (Displayobj) gm->mAttackTager.push_back(Displayobj);
    }
    for (auto& m : BartizanModel) setShown(m, false);
}

void BuildController::BuildStage(int type) {
    eng::Log::info("完成{}", type);
    const StageRow* row = nullptr;
    for (const auto& r : kStages)
        if (r.type == type) row = &r;
    if (!row) return;

    eng::Log::info("{}", row->logLine);
    TdScenes::event_dic(row->eventId, AnalyticsParams{{row->key, std::string("完成")}});
    // A second site left on a pad that was entered twice may finish after the base has moved
    // on; it must not take the saved stage back.
    if (row->stage > saved::BuildStage()) PlayeData::SetBuildStage(row->stage);
    GameManger* gm = alive(GameManger::_instance);
    if (gm && row->pad >= 0 && row->pad < static_cast<int>(gm->Foundation.size()))
        setShown(gm->Foundation[row->pad], true);
    if (gm && row->guideIndex > 0) gm->GuideIndex = row->guideIndex;
    if (GuidePanel* guide = ui::guidePanel()) {
        setShown(&guide->gameObject(), true);
        if (row->guidePage < static_cast<int>(guide->GuideUi.size())) setShown(guide->GuideUi[row->guidePage], true);
    } else {
        reportMissing(guideReported_, *this, "UIManger.GuideTipsPanel", "the guide page");
    }
    eng::Time::setTimeScale(0.0f);
    if (type == 2 && gm) {
        setShown(gm->MainScene, true);
        setShown(gm->Guide, false);
        setShown(gm->TreeVideoAdsObj, true);
    }
}

} // namespace Sylvark
