/*
 * Eases a log to the ground point below its slot, then switches on what makes it block the way and
 * plays the arrival effect; IsArrive ends the movement for good.
 */
#include "game/wood/WallTree.h"

#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"
#include "game/player/Health.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"

namespace Sylvark {

// Scales HpNumber in place, so a second run would scale it again. At level 5 the default 100
// becomes 1.5 * (100 * 5 * 2) = 1500.
void WallTree::start() {
    const int level = saved::Level();
    Number = 1.0f + 0.1f * static_cast<float>(level);
    HpNumber = Number * (HpNumber * static_cast<float>(level) * 2.0f);
    if (Health* hp = getComponent<Health>()) {
        hp->Hp = HpNumber;
        hp->total_power = HpNumber;
        hp->MaxHp = HpNumber;
    }
}

void WallTree::update() {
    if (!Tager || IsArrive) return;
    const eng::Vec3 goal(Tager->position().x, 0.0f, Tager->position().z);
    const eng::Vec3 pos = transform().position();
    // Each frame covers a share of the remaining gap, about a sixth at 60 frames a second; the
    // clamp keeps a long frame from overshooting.
    transform().setPosition(pos + (goal - pos) * eng::clamp01(eng::Time::deltaTime() * kFollowRate));
    if (eng::distance(transform().position(), goal) >= 0.1f) return;
    if (auto* box = getComponent<eng::BoxCollider>()) box->setEnabled(true);
    // In place, it stands in the skeletons' way on the navigation mesh too.
    if (auto* hole = getComponent<eng::NavMeshObstacle>()) hole->setEnabled(true);
    eng::Log::info("到达");
    IsArrive = true;
    if (CompleteEfect)
        for (auto* fx : CompleteEfect->gameObject().getComponentsInChildren<eng::ParticleSystem>()) fx->play();
}

} // namespace Sylvark
