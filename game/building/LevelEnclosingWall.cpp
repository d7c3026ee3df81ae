/*
 * Enables the animators on this object and its listed walls if the saved wall flag is 0 and
 * disables them otherwise, skipping empty handles and objects without an animator.
 */
#include "game/building/LevelEnclosingWall.h"

#include "game/core/PlayeData.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace Sylvark {

void LevelEnclosingWall::start() {
    const bool rise = PlayeData::GetEnclosingWallData() == 0;
    auto set = [rise](eng::GameObject* g) {
        if (!g) return;
        if (auto* a = g->getComponent<eng::Animator>()) a->setEnabled(rise);
    };
    set(&gameObject());
    for (const auto& w : Wall) set(w.get());
}

} // namespace Sylvark
