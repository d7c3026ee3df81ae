/*
 * Free functions keep no state between calls. What a monster must remember lies in its own
 * Blockage and in the handle ChooseTarget rewrites. Both search the same target list and skip
 * entries that are gone, destroyed or inactive, so a fallen structure drops out by itself. Damage
 * goes through Strike into Health::RefreshHp, which lowers the points and leaves death to Health's
 * own update.
 */
#include "game/monsters/MonsterPattern.h"

#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"
#include "game/presentation/AudioManager.h"
#include "game/player/Health.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

namespace Sylvark::monster {

float LevelScaled(float base, float perLevel) {
    // A stored 0 (before the wake-up stores 1) scales as 0.
    const int level = saved::checked(PlayeData::Level, PlayeData::GetLevel(), 0, saved::kLastLevel);
    // With base 20, perLevel 5 and level 3 this gives 35.
    return base + perLevel * static_cast<float>(level);
}

void SetHitPoints(Health* health, float hp) {
    // Health::start copies Hp into total_power again, so the bar's full mark agrees whichever of
    // the two runs first.
    if (health) health->Hp = health->total_power = health->MaxHp = hp;
}

void ChooseTarget(const eng::Vec3& from, const std::vector<eng::Handle<eng::GameObject>>& tager,
                  eng::Handle<eng::GameObject>& target) {
    float best = INFINITY;
    const eng::Handle<eng::GameObject>* chosen = nullptr;
    for (const auto& h : tager) {
        eng::GameObject* g = h.get();
        if (!g || g->destroyed() || !g->activeInHierarchy()) continue;
        const eng::Vec3 d = g->transform().position() - from;
        const float sq = glm::dot(d, d);
        // A hero at 4.9 beats a wall at 1; a hero at 6 competes by distance like the rest and
        // loses to a wall at 4.
        if (g->compareTag("Player") && sq < kHeroFirst * kHeroFirst) {
            chosen = &h;
            break;
        }
        if (sq < best) {
            best = sq;
            chosen = &h;
        }
    }
    if (chosen && !(target == chosen->get())) target = *chosen;
}

void Walk(eng::NavMeshAgent* agent, eng::NavMeshObstacle* obstacle) {
    if (obstacle) {
        // The obstacle goes first, so the agent isn't switched on while its own obstacle still
        // carves the mesh there.
        obstacle->setCarving(false);
        obstacle->setEnabled(false);
    }
    if (agent) agent->setEnabled(true);
}

void Stand(eng::NavMeshAgent* agent, eng::NavMeshObstacle* obstacle) {
    if (agent) agent->setEnabled(false);
    if (obstacle) {
        obstacle->setEnabled(true);
        obstacle->setCarving(true);
    }
}

void Approach(eng::NavMeshAgent* agent, const eng::Vec3& from, const eng::Vec3& goal, float shortBy) {
    if (!agent) return;
    eng::Vec3 towards(from.x - goal.x, 0.0f, from.z - goal.z);
    const float d = glm::length(towards);
    // From 3 away with shortBy 0.9 the aim lies 0.9 from the goal. Nearer than shortBy, the ratio
    // is 1 and the aim is the walker's own place on the ground plane, never a point behind it.
    const eng::Vec3 aim = d > 1e-4f ? goal + towards * (std::min(d, shortBy) / d) : goal;
    // A far walker needs a new path only once the goal has moved a fair part of the way.
    const float slack = std::max(kRepathSlack, kRepathShare * d);
    if (!agent->hasPath() || glm::distance(agent->destination(), aim) > slack) agent->setDestination(aim);
}

void FaceFlat(eng::Transform& self, const eng::Vec3& point) {
    const eng::Vec3 at = self.position();
    const eng::Vec3 d(point.x - at.x, 0.0f, point.z - at.z);
    // Straight above or below there is no heading to take, so the old rotation stays.
    if (d.x * d.x + d.z * d.z < 1e-8f) return;
    self.setRotation(eng::quatFromEuler(eng::Vec3(0.0f, std::atan2(d.x, d.z) * eng::kRad2Deg, 0.0f)));
}

void PlayUnlessMuted(eng::AudioSource* sound) {
    if (!sound) return;
    const AudioManager* audio = alive(AudioManager::_instance);
    if (!(audio && audio->IsCloseAudio)) sound->play();
}

void Blockage::Step(const eng::Vec3& at, float seconds, float reach, const std::vector<eng::Handle<eng::GameObject>>& tager) {
    const eng::Vec3 moved = at - last_;
    // Height is ignored, and the first step never counts as still because there is no earlier
    // place to compare.
    const bool still = hasLast_ && moved.x * moved.x + moved.z * moved.z < kStill * kStill;
    last_ = at;
    hasLast_ = true;
    stillFor_ = still ? stillFor_ + seconds : 0.0f;
    if (stillFor_ < kStuckSeconds) return;
    // Starting from the squared reach rules out farther segments. When none qualifies, the earlier
    // `wall` is kept.
    float best = reach * reach;
    for (const auto& h : tager) {
        eng::GameObject* g = h.get();
        if (!g || g->destroyed() || !g->activeInHierarchy() || !g->compareTag("wallOne")) continue;
        const eng::Vec3 d = g->transform().position() - at;
        const float sq = d.x * d.x + d.z * d.z;
        if (sq < best) {
            best = sq;
            wall = h;
        }
    }
}

eng::GameObject* Blockage::Wall() const {
    eng::GameObject* g = wall.get();
    return g && !g->destroyed() && g->activeInHierarchy() ? g : nullptr;
}

bool Strike(eng::GameObject* target, float damage) {
    if (!target || target->destroyed()) return false;
    Health* h = target->getComponent<Health>();
    if (!h) return false;
    // Type 0 is a plain blow: it starts no knock-back.
    h->RefreshHp(damage, 0);
    return true;
}

} // namespace Sylvark::monster
