#include "app/autoplay/Novice.h"

#include <limits>

namespace autoplay {
namespace {

constexpr float kSeeFight = 8.0f;    // a visible skeleton this close is dealt with first
constexpr float kSwingReach = 1.6f;  // close enough to let the hero swing on his own
constexpr float kTreeReach = 1.3f;
constexpr float kBlastClear = 4.5f;
constexpr float kOnPad = 2.0f;       // near enough the pad's centre to stand on it
constexpr float kPickUp = 7.0f;      // log pieces this close are seen and fetched

float flat(eng::Vec3 a, eng::Vec3 b) { return glm::length(eng::Vec2(a.x - b.x, a.z - b.z)); }

const eng::Vec3* nearestOf(const std::vector<eng::Vec3>& v, eng::Vec3 from) {
    const eng::Vec3* best = nullptr;
    float d = std::numeric_limits<float>::max();
    for (const eng::Vec3& p : v)
        if (const float e = flat(p, from); e < d) d = e, best = &p;
    return best;
}

} // namespace

void Novice::think(const Sight& s, double now) {
    if (clickWait_ > 0) --clickWait_;
    // A bomb is fled only once it has been seen glowing long enough.
    bool litNear = false;
    for (const Monster& m : s.monsters) litNear = litNear || (m.lit && m.onScreen && flat(m.position, s.hero) < kBlastClear);
    if (!litNear) litSince_ = -1.0;
    else if (litSince_ < 0.0) litSince_ = now;

    // Between two looks the thumb stays where it was.
    if (now < nextLook_) return;
    nextLook_ = now + kReaction;
    if (answerScreen(s)) return;
    if (s.frozen || !s.heroPresent) {
        goal_ = s.frozen ? "frozen" : "no hero";
        hands_.letGo();
        return;
    }
    stuckLooks_ = flat(s.hero, lastPos_) < 0.05f ? stuckLooks_ + 1 : 0;
    lastPos_ = s.hero;
    if (fight(s, now)) return;
    follow(s);
}

bool Novice::answerScreen(const Sight& s) {
    // Whatever card or ad is up is closed or confirmed as soon as its button shows.
    const ScreenButton* b = nullptr;
    for (const auto& x : s.buttons)
        if (x.label == "PLAY" || x.label == "OK" || x.label == "Continue" || x.label == "Return home" || x.label == "X" ||
            x.label == "Not yet")
            if (!b || x.label == "X") b = &x;
    if (!b) return false;
    goal_ = "press " + b->label;
    hands_.letGo();
    if (clickWait_ == 0 && b->interactable) {
        hands_.click(b->centre);
        clickWait_ = 2;
    }
    return true;
}

bool Novice::fight(const Sight& s, double now) {
    const Monster* bomb = nullptr;
    const Monster* m = nullptr;
    for (const Monster& e : s.monsters) {
        if (!e.onScreen || flat(e.position, s.hero) > kSeeFight) continue;
        if (e.lit) {
            if (!bomb || flat(e.position, s.hero) < flat(bomb->position, s.hero)) bomb = &e;
            continue;
        }
        if (!m || flat(e.position, s.hero) < flat(m->position, s.hero)) m = &e;
    }
    if (bomb && litSince_ >= 0.0 && now - litSince_ >= kBombNotice && flat(bomb->position, s.hero) < kBlastClear) {
        goal_ = "run from a bomb";
        hands_.walk(s, eng::Vec2(s.hero.x - bomb->position.x, s.hero.z - bomb->position.z));
        return true;
    }
    if (!m) return false;
    goal_ = "fight";
    if (flat(m->position, s.hero) <= kSwingReach) hands_.letGo();  // he turns and swings on his own
    else hands_.walkTo(s, m->position, kSwingReach);
    return true;
}

void Novice::follow(const Sight& s) {
    // Logs that popped out of a tree lie in sight: walk over them.
    if (const eng::Vec3* piece = nearestOf(s.pieces, s.hero); piece && flat(*piece, s.hero) < kPickUp) {
        goal_ = "pick up logs";
        hands_.walkTo(s, *piece, 0.0f);
        return;
    }
    // A tree being chopped is chopped until it falls.
    if (const eng::Vec3* tree = nearestOf(s.trees, s.hero); tree && flat(*tree, s.hero) <= kTreeReach + 0.8f) {
        chop(s);
        return;
    }
    // With logs and a glowing pad, to the pad; stand on it until the logs are gone.
    if (s.pointedAt && s.logs > 0 && !s.inLevel) {
        const float d = flat(*s.pointedAt, s.hero);
        const bool arrowsToTree = nearestOf(s.trees, *s.pointedAt) && flat(*nearestOf(s.trees, *s.pointedAt), *s.pointedAt) < 0.5f;
        if (!arrowsToTree) {
            goal_ = "to the glowing pad";
            if (d > kOnPad && stuckLooks_ < 3) hands_.walkTo(s, *s.pointedAt, kOnPad);
            else hands_.letGo();
            return;
        }
    }
    chop(s);
}

void Novice::chop(const Sight& s) {
    // The tree the arrows point at, else the nearest one.
    const eng::Vec3* tree = nearestOf(s.trees, s.hero);
    if (s.pointedAt && s.logs == 0)
        if (const eng::Vec3* pointed = nearestOf(s.trees, *s.pointedAt); pointed && flat(*pointed, *s.pointedAt) < 0.5f) tree = pointed;
    if (!tree) {
        goal_ = "look around";
        hands_.letGo();
        return;
    }
    const float d = flat(*tree, s.hero);
    if (d > kTreeReach + 0.8f) {
        goal_ = "to a tree";
        if (stuckLooks_ >= 3) {
            // Walked into something: a step to the side, as anyone would.
            const eng::Vec2 to(tree->x - s.hero.x, tree->z - s.hero.z);
            hands_.walk(s, eng::Vec2(-to.y, to.x));
            stuckLooks_ = 0;
        } else {
            hands_.walkTo(s, *tree, kTreeReach);
        }
        return;
    }
    // At the tree: one look chopping, the others fiddling with the stick about it.
    goal_ = "chop";
    const int phase = beat_++ % kChopBeats;
    const eng::Vec2 to(tree->x - s.hero.x, tree->z - s.hero.z);
    if (phase == 0) hands_.letGo();
    else if (phase == 1) hands_.walk(s, eng::Vec2(-to.y, to.x));
    else hands_.walk(s, to);
}

} // namespace autoplay
