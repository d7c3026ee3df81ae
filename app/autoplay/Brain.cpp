#include "app/autoplay/Brain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace autoplay {
namespace {

constexpr float kReach = 1.3f;          // close enough to a tree for the swing to land
constexpr float kDangerRadius = 14.0f;  // monsters nearer than this are dealt with first
constexpr float kBlastClear = 4.0f;    // a burning bomb's blast reaches 2.8 m: keep farther
constexpr float kLowHealth = 0.35f;     // share of full health below which the hero backs off
constexpr int kClickGap = 12;           // frames between two clicks
constexpr int kLastLevel = 30;
constexpr int kKeepTop = 2;             // the keep's last upgrade level
constexpr const char* kKeepCard = "opens new pads";  // the keep card's hint, there at every level
constexpr double kHomeStay = 45.0;      // seconds at home between two runs (more after a failed try)

float flat(eng::Vec3 a, eng::Vec3 b) { return glm::length(eng::Vec2(a.x - b.x, a.z - b.z)); }

template <class T, class Pos> const T* nearest(const std::vector<T>& v, eng::Vec3 from, Pos pos) {
    const T* best = nullptr;
    float d = std::numeric_limits<float>::max();
    for (const T& t : v)
        if (float e = flat(pos(t), from); e < d) d = e, best = &t;
    return best;
}
eng::Vec3 same(const eng::Vec3& v) { return v; }

// The card title each building's panel carries.
const char* title(Place p) {
    switch (p) {
    case Place::Keep: return "Keep";
    case Place::Yard:
    case Place::SmallYard: return "Logging yard";
    case Place::Shop: return "Shop";
    case Place::Blacksmith: return "Blacksmith";
    case Place::Hospital: return "Hospital";
    case Place::College: return "Tower college";
    case Place::Portal: return "";
    }
    return "";
}

// The number after "level" on an upgrade row ("Sharper axe level 12 Buy 300 gold").
int levelOf(const std::string& row) {
    const size_t at = row.find("level ");
    return at == std::string::npos ? 0 : std::atoi(row.c_str() + at + 6);
}

// A button on one of the buildings' cards (the rest are ads, the result panels and the like).
bool onBuildingCard(const ScreenButton& b) {
    for (Place p : {Place::Keep, Place::Yard, Place::Shop, Place::Blacksmith, Place::Hospital, Place::College})
        if (b.context.find(title(p)) != std::string::npos) return true;
    return false;
}

bool panelOpen(const Sight& s, Place p) { return s.button("X", title(p)) != nullptr; }

} // namespace

void Brain::think(const Sight& s, double now) {
    if (clickWait_ > 0) --clickWait_;
    if (answerScreen(s)) return;
    if (s.frozen || !s.heroPresent) {
        // Nothing to press: say what the screen holds, so a stuck game shows in the status.
        goal_ = s.frozen ? "frozen" : "no hero";
        for (const auto& b : s.buttons) goal_ += " [" + b.label + "]";
        hands_.letGo();
        return;
    }
    if (s.inLevel != wasInLevel_) {
        wasInLevel_ = s.inLevel;
        visiting_.reset();
        tree_.reset();
        if (!s.inLevel) homeSince_ = now;
        else tries_ = s.level == lastTried_ ? tries_ + 1 : 1, lastTried_ = s.level;
    }
    if (s.inLevel) {
        playLevel(s, now);
        return;
    }
    // Delivering on a pad the hero stays put unless hurt: stepping off and on again would
    // raise a second site.
    const bool delivering = goal_ == "build" && s.logs > 0 && s.heroHp >= kLowHealth * s.heroMaxHp;
    if (!delivering && keepAlive(s, now)) return;
    if (visit(s, now)) return;
    if (build(s, now)) return;
    if (enterLevel(s, now)) return;
    if (planVisit(s, now)) return;
    gather(s, now);
}

bool Brain::enterLevel(const Sight& s, double now) {
    // Home long enough to spend the last run's gold and logs; longer after failed tries.
    const Sight::Gate* door = s.portal(1);
    if (!door || s.level > kLastLevel || now - homeSince_ < kHomeStay * (s.level == lastTried_ ? 1 + std::min(tries_, 3) : 1)) return false;
    // Hurt from a raid: a heart first, while there is gold for one.
    const size_t hospital = static_cast<size_t>(Place::Hospital);
    if (s.heroMaxHp > 0.0f && s.heroHp < 0.8f * s.heroMaxHp && s.building(Place::Hospital) && s.gold >= 50 &&
        now - lastVisit_[hospital] > 20.0) {
        visiting_ = Place::Hospital;
        visitSince_ = now;
        panelSince_ = -1.0;
        return visit(s, now);
    }
    goal_ = "to the portal";
    stepInto(s, *door, now);
    return true;
}

void Brain::playLevel(const Sight& s, double now) {
    if (keepAlive(s, now)) return;
    // Won: home through the return portal, to spend the reward.
    if (const Sight::Gate* home = s.portal(2)) {
        goal_ = "home";
        stepInto(s, *home, now);
        return;
    }
    if (const eng::Vec3* l = nearest(s.lifes, s.hero, same); l && s.heroHp < 0.8f * s.heroMaxHp && flat(*l, s.hero) < 20.0f) {
        goal_ = "life";
        go(s, *l, 0.0f, now);
        return;
    }
    if (raiseTower(s, now)) return;
    // The run ends only with the last monster: go and find the stragglers.
    const eng::Vec3* m = nullptr;
    for (const Monster& e : s.monsters)
        if (!e.lit && !(now < shunUntil_ && flat(e.position, shunned_) < 2.0f) && (!m || flat(e.position, s.hero) < flat(*m, s.hero)))
            m = &e.position;
    if (m) {
        goal_ = "hunt";
        go(s, *m, 1.2f, now);
        return;
    }
    gather(s, now);
}

bool Brain::raiseTower(const Sight& s, double now) {
    // The tower panel is up: buy the tower the logs in hand can pay for.
    for (const auto& b : s.buttons) {
        const bool archer = b.label.rfind("Archer tower", 0) == 0, cannon = b.label.rfind("Cannon tower", 0) == 0;
        if (!archer && !cannon) continue;
        towerPrice_ = std::atoi(b.label.c_str() + b.label.find_last_of(' ') + 1);
        const bool wantCannon = s.level >= 2 && towersBought_ % 2 == 1;
        if (archer == wantCannon || s.levelLogs < towerPrice_ || clickWait_ > 0 || !b.interactable) continue;
        hands_.click(b.centre);
        clickWait_ = kClickGap;
        ++towersBought_;
        goal_ = "buy tower";
        return true;
    }
    // A tower site takes the logs; an empty pad is walked onto once they can pay for a tower.
    const Pad* pick = nullptr;
    bool pickStarted = false;
    for (const Pad& p : s.pads) {
        if (p.homeSlot || p.type > 1 || (now < padShunUntil_ && flat(p.position, padShunned_) < 0.5f)) continue;
        const eng::Vec3* site = nearest(s.sites, p.position, same);
        const bool started = site && flat(*site, p.position) < 1.5f;
        if (started ? s.levelLogs <= 0 : s.levelLogs < towerPrice_) continue;
        if (!pick || (started && !pickStarted) ||
            (started == pickStarted && flat(p.position, s.hero) < flat(pick->position, s.hero)))
            pick = &p, pickStarted = started;
    }
    if (!pick) {
        padAt_ = eng::Vec3(1e9f);
        return false;
    }
    // A pad that keeps the hero long without its tower rising is left for a while.
    if (flat(pick->position, padAt_) > 0.5f) padAt_ = pick->position, padSince_ = now;
    if (now - padSince_ > 30.0) {
        padShunned_ = pick->position;
        padShunUntil_ = now + 90.0;
        padSince_ = now;
        return false;
    }
    goal_ = pickStarted ? "build tower" : "to a tower pad";
    if (flat(pick->position, s.hero) > 2.5f) go(s, pick->position, 0.0f, now);
    else if (pickStarted) hands_.walk(s, eng::Vec2(pick->position.x - s.hero.x, pick->position.z - s.hero.z));
    else go(s, pick->position, 0.3f, now);
    return true;
}

bool Brain::answerScreen(const Sight& s) {
    // The login, a guide page, an ad's close: each waits for its button and nothing else moves.
    const ScreenButton* b = nullptr;
    // An ad lies over everything else, so it goes first. A rewarded video is watched to the
    // end: its close button would forfeit the reward.
    for (const auto& x : s.buttons)
        if (x.label == "X" && !x.context.empty() && !onBuildingCard(x)) b = &x;
    if (b && b->context.find("Watch to the end") != std::string::npos &&
        b->context.find("Reward earned!") == std::string::npos) {
        goal_ = "watch a video";
        hands_.letGo();
        return true;
    }
    if (!b)
        for (const auto& x : s.buttons)
            if (x.label == "PLAY" || x.label == "OK" || x.label == "Continue" || x.label == "Return home") b = &x;
    // The wave-skip offer: call the wave at once when the field is nearly clear.
    if (!b) b = s.button(s.monsters.size() <= 3 ? "Call now" : "Not yet", "Call the wave now?");
    if (!b) return false;
    // A building's card left open may cover what asks for an answer: close it first (only an
    // ad lies over a card).
    if (b->label != "X")
        for (const auto& x : s.buttons)
            if (x.label == "X" && onBuildingCard(x)) b = &x;
    goal_ = "press " + b->label + (b->context.empty() ? "" : " on " + b->context.substr(0, 30));
    hands_.letGo();
    if (clickWait_ == 0 && b->interactable) {
        hands_.click(b->centre);
        clickWait_ = kClickGap;
    }
    return true;
}

bool Brain::keepAlive(const Sight& s, double now) {
    // A monster the hero has stood at for long without felling it (out of his swing's reach,
    // behind a fence) is left alone for a while.
    if (flee(s)) return true;
    const eng::Vec3* m = nullptr;
    for (const Monster& e : s.monsters)
        if (!e.lit && flat(e.position, s.hero) <= kDangerRadius && !(now < shunUntil_ && flat(e.position, shunned_) < 2.0f))
            if (!m || flat(e.position, s.hero) < flat(*m, s.hero)) m = &e.position;
    if (!m) {
        closeSince_ = -1.0;
        return false;
    }
    if (flat(*m, s.hero) > 2.0f) closeSince_ = -1.0;
    else if (closeSince_ < 0.0) closeSince_ = now;
    else if (now - closeSince_ > 20.0) {
        shunned_ = *m;
        shunUntil_ = now + 60.0;
        closeSince_ = -1.0;
        return false;
    }
    // The hospital counts once per visit: a heart it would not sell does not send him back.
    const bool hospital = s.building(Place::Hospital) && s.gold >= 50 &&
                          now - lastVisit_[static_cast<size_t>(Place::Hospital)] > 45.0;
    const bool canHeal = hospital || !s.lifes.empty();
    if (canHeal && s.heroMaxHp > 0.0f && s.heroHp < kLowHealth * s.heroMaxHp) {
        // Back to the hospital for a heart, or to a life pickup; with neither the hero fights on.
        goal_ = "retreat";
        const Building* refuge = s.building(Place::Hospital);
        if (refuge && hospital && !visiting_) {
            visiting_ = Place::Hospital;
            visitSince_ = now;
            panelSince_ = -1.0;
        }
        if (visiting_ == Place::Hospital) return false;
        // A life pickup instead.
        if (const eng::Vec3* l = nearest(s.lifes, s.hero, same)) go(s, *l, 0.0f, now);
        else hands_.walk(s, eng::Vec2(s.hero.x - m->x, s.hero.z - m->z));
        return true;
    }
    const float d = flat(*m, s.hero);
    goal_ = "fight " + std::to_string(static_cast<int>(d)) + " m at " + std::to_string(static_cast<int>(m->x)) + "," +
            std::to_string(static_cast<int>(m->z));
    // Up to it, round what stands between; the hero swings on his own once it is in front.
    // Standing inside it his eye sees nothing: back off a little then.
    const eng::Vec2 towards(m->x - s.hero.x, m->z - s.hero.z);
    if (d > 1.5f) go(s, *m, 1.2f, now);
    else if (d < 0.6f) hands_.walk(s, glm::length(towards) > 1e-4f ? -towards : eng::Vec2(0.0f, -1.0f));
    else hands_.walk(s, towards);
    return true;
}

bool Brain::flee(const Sight& s) {
    // A burning bomb takes most of the hero's hit points, however strong his shield: get out
    // of its reach before it goes off, away from every one that burns near him.
    eng::Vec2 away(0.0f);
    for (const Monster& e : s.monsters) {
        const float d = flat(e.position, s.hero);
        if (!e.lit || d > kBlastClear) continue;
        const eng::Vec2 from(s.hero.x - e.position.x, s.hero.z - e.position.z);
        away += d > 1e-3f ? from / (d * d) : eng::Vec2(1.0f, 0.0f);
    }
    if (glm::length(away) < 1e-6f) return false;
    goal_ = "flee a bomb";
    hands_.walk(s, away);
    return true;
}

int Brain::reserveLogs(const Sight& s) const {
    // What the next two log purchases take: the buildings still to raise and, once the base
    // stands, the keep's next upgrade while it has one. Logs beyond that are worth gold.
    std::vector<int> prices;
    if (s.stage >= 7 && s.keepLevel < kKeepTop) prices.push_back(keepPrice_);
    for (const Pad& p : s.pads)
        if (!p.homeSlot && p.type >= 2 && p.logsNeeded > 0) prices.push_back(p.logsNeeded);
    std::sort(prices.begin(), prices.end());
    int need = 0;
    for (size_t i = 0; i < prices.size() && i < 2; ++i) need += prices[i];
    return need;
}

bool Brain::build(const Sight& s, double now) {
    // The next building of the base first, then the other pads the keep opened. The hero goes
    // only with every log the pad still asks for: each step onto a pad raises one more site on
    // it, and a second site left standing beside the finished building is in the way for good.
    const Pad* pick = nullptr;
    for (const Pad& p : s.pads) {
        if (p.type < 2 && !p.homeSlot) continue;  // tower pads in a level run are bought, not walked onto
        const bool enough = p.logsNeeded > 0 && s.logs >= p.logsNeeded;
        const bool carrying = goal_ == "build" && s.logs > 0 && flat(p.position, s.hero) < 3.0f;
        if (!enough && !carrying) continue;
        if (!pick || (pick->homeSlot && !p.homeSlot)) pick = &p;
    }
    if (!pick) return false;
    goal_ = "build";
    // Round what stands in the way; at the pad, lean into the site while it draws the logs.
    if (flat(pick->position, s.hero) > 2.5f) go(s, pick->position, 0.0f, now);
    else hands_.walk(s, eng::Vec2(pick->position.x - s.hero.x, pick->position.z - s.hero.z));
    return true;
}

bool Brain::planVisit(const Sight& s, double now) {
    auto due = [&](Place p, double every) { return now - lastVisit_[static_cast<size_t>(p)] >= every; };
    const int reserve = reserveLogs(s);
    std::optional<Place> go;
    for (const Building& b : s.buildings) {
        if (!due(b.place, 45.0)) continue;
        switch (b.place) {
        case Place::Yard:
        case Place::SmallYard: go = b.place; break;
        case Place::Keep: if (s.stage >= 7 && s.logs >= keepPrice_) go = b.place; break;
        case Place::Shop: if (s.logs > reserve + 30 && s.stage >= 7) go = b.place; break;
        case Place::Blacksmith:
        case Place::College: if (s.gold >= 100) go = b.place; break;
        case Place::Hospital: if (s.heroHp < s.heroMaxHp && s.gold >= 50) go = b.place; break;
        case Place::Portal: break;
        }
        if (go) break;
    }
    if (!go) return false;
    visiting_ = go;
    visitSince_ = now;
    panelSince_ = -1.0;
    return visit(s, now);
}

bool Brain::visit(const Sight& s, double now) {
    if (now < leaveUntil_) {
        goal_ = "leave";
        hands_.walk(s, eng::Vec2(s.hero.x - leaveFrom_.x, s.hero.z - leaveFrom_.z));
        return true;
    }
    if (!visiting_) return false;
    const Place p = *visiting_;
    const Building* b = s.building(p);
    auto finish = [&] {
        lastVisit_[static_cast<size_t>(p)] = now;
        visiting_.reset();
        if (b) {
            leaveFrom_ = b->position;
            leaveUntil_ = now + 1.5;
        }
    };
    if (!b || now - visitSince_ > 25.0) {
        finish();
        return false;
    }
    goal_ = std::string("visit ") + title(p);
    const bool yard = p == Place::Yard || p == Place::SmallYard;
    if (panelOpen(s, p)) {
        hands_.letGo();
        if (panelSince_ < 0.0) panelSince_ = now;
        if (clickWait_ == 0 && usePanel(s, p)) {
            clickWait_ = kClickGap;
            return true;
        }
        if (clickWait_ == 0 && now - panelSince_ > 0.5) finish();
        return true;
    }
    // A yard hands over its stock as the hero walks in; its panel may stay closed.
    if (yard && panelSince_ < 0.0 && flat(b->position, s.hero) < 2.0f) panelSince_ = now;
    if (yard && panelSince_ >= 0.0 && now - panelSince_ > 2.0) {
        finish();
        return true;
    }
    go(s, b->position, 0.0f, now);
    return true;
}

bool Brain::usePanel(const Sight& s, Place p) {
    auto press = [&](std::string_view label, std::string_view within) {
        const ScreenButton* b = s.button(label, within);
        if (!b || !b->interactable) return false;
        hands_.click(b->centre);
        return true;
    };
    switch (p) {
    case Place::Keep:
        // A video takes logs off the price: worth it whenever the hero cannot pay in full.
        if (const ScreenButton* up = s.button("Upgrade", kKeepCard))
            if (const size_t digit = up->label.find_first_of("0123456789"); digit != std::string::npos)
                keepPrice_ = std::atoi(up->label.c_str() + digit);
        // The video's lower price only while a video can be shown (its button is greyed).
        if (const ScreenButton* v = s.button("Video + fewer logs", kKeepCard); v && v->interactable)
            if (const size_t digit = v->label.find_first_of("0123456789"); digit != std::string::npos)
                keepPrice_ = std::min(keepPrice_, std::atoi(v->label.c_str() + digit));
        return press("Upgrade", kKeepCard) || press("Video + fewer logs", kKeepCard);
    case Place::Yard:
    case Place::SmallYard: return press("Free with a video", "Capacity") || press("Upgrade", "Capacity");
    case Place::Shop:
        // The best customer pays most for the same logs: a video is worth it every time.
        return s.logs > reserveLogs(s) + 30 &&
               (press("Best customer (video)", "logs for one gold coin") || press("Sell half", "logs for one gold coin"));
    case Place::Blacksmith: {
        // The axe first, until it fells the toughest skeleton a level or two ahead in one blow
        // (25 + 50 a level against 75 + 25 a level); from then on the shield, whose hit points
        // are what a swarm wears down.
        const ScreenButton* axe = s.button("Buy", "Sharper axe");
        const int w = axe ? levelOf(axe->context) : 0;
        const bool fellsAtOnce = 25 + 50 * w >= 75 + 25 * (s.level + 2);
        return fellsAtOnce ? press("Buy", "Stronger shield") || press("Buy", "Sharper axe")
                           : press("Buy", "Sharper axe") || press("Buy", "Stronger shield");
    }
    case Place::College: return press("Buy", "Tower attack") || press("Buy", "Tower health");
    case Place::Hospital: return s.heroHp < s.heroMaxHp && press("Buy a heart", "Hospital");
    case Place::Portal: return false;
    }
    return false;
}

void Brain::gather(const Sight& s, double now) {
    // A forged piece waits to be walked over; log pieces lying near are picked up first.
    // A piece that cannot be reached (still on the anvil) is left for a minute.
    const eng::Vec3* f = now >= forgedIgnoredUntil_ ? nearest(s.forged, s.hero, same) : nullptr;
    if (!f) forgedSince_ = -1.0;
    else if (forgedSince_ < 0.0) forgedSince_ = now;
    else if (now - forgedSince_ > 12.0) forgedIgnoredUntil_ = now + 60.0, forgedSince_ = -1.0, f = nullptr;
    if (f && flat(*f, s.hero) < 30.0f) {
        goal_ = "pick up";
        go(s, *f, 0.0f, now);
        return;
    }
    if (const eng::Vec3* p = nearest(s.pieces, s.hero, same); p && flat(*p, s.hero) < 10.0f) {
        goal_ = "collect";
        go(s, *p, 0.0f, now);
        tree_.reset();
        return;
    }
    // The chosen tree stands as long as it is still seen where it was.
    if (tree_) {
        const eng::Vec3* t = nearest(s.trees, *tree_, same);
        if (!t || flat(*t, *tree_) > 0.3f || now - treeSince_ > 20.0) tree_.reset();
    }
    if (!tree_) {
        const eng::Vec3* t = nearest(s.trees, s.hero, same);
        if (!t) {
            goal_ = "wait";
            hands_.letGo();
            return;
        }
        tree_ = *t;
        treeSince_ = now;
    }
    goal_ = "chop";
    go(s, *tree_, kReach, now);
}

void Brain::stepInto(const Sight& s, const Sight::Gate& gate, double now) {
    // A portal is a door frame: line up in front of it (on the hero's side), then walk straight
    // through the opening and stand in it.
    const eng::Vec2 rel(s.hero.x - gate.position.x, s.hero.z - gate.position.z);
    const float along = glm::dot(rel, gate.through);
    const float across = glm::length(rel - gate.through * along);
    if (across > 0.6f || std::fabs(along) > 4.0f) {
        const eng::Vec2 front = gate.through * (along >= 0.0f ? 3.0f : -3.0f);
        go(s, gate.position + eng::Vec3(front.x, 0.0f, front.y), 0.3f, now);
        return;
    }
    if (glm::length(rel) > 0.3f) hands_.walk(s, -rel);
    else hands_.letGo();
}

bool Brain::go(const Sight& s, eng::Vec3 goal, float near, double now) {
    if (flat(goal, s.hero) <= near) {
        hands_.letGo();
        movedAt_ = now;
        return false;
    }
    if (flat(s.hero, lastPos_) > 0.05f) {
        lastPos_ = s.hero;
        movedAt_ = now;
    }
    eng::Vec2 d(goal.x - s.hero.x, goal.z - s.hero.z);
    if (now - movedAt_ > 0.6) {
        // Blocked: step to one side for a moment, the other side next time.
        sidestepUntil_ = now + 0.8;
        sidestepSide_ = -sidestepSide_;
        movedAt_ = now;
    }
    if (now < sidestepUntil_) d = eng::Vec2(-d.y, d.x) * static_cast<float>(sidestepSide_) + d * 0.2f;
    hands_.walk(s, d);
    return true;
}

} // namespace autoplay
