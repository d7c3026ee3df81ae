/*
 * Whether the walls' animators run is read from the saved flag at each enabling and applied to
 * this object and the listed walls; start() reapplies that stored choice without reading the flag
 * again.
 */
#include "game/building/LevelEnclosingWall.h"

#include "game/core/PlayeData.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace Sylvark {

void LevelEnclosingWall::onEnable() {
    rise_ = PlayeData::GetEnclosingWallData() == 0;
    apply();
}

void LevelEnclosingWall::start() { apply(); }

void LevelEnclosingWall::apply() {
    auto set = [this](eng::GameObject* g) {
        if (!g) return;
        if (auto* a = g->getComponent<eng::Animator>()) a->setEnabled(rise_);
    };
    set(&gameObject());
    for (const auto& w : Wall) set(w.get());
}

} // namespace Sylvark
