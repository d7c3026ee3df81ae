/*
 * Moves the log a share of the remaining way each frame, a tenth at 0.02 s; the clamp keeps a long
 * frame from overshooting the site.
 */
#include "game/wood/TreeConsume.h"

#include "game/core/Alive.h"
#include "game/flow/GameManger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Sylvark {

void TreeConsume::update() {
    GameManger* gm = alive(GameManger::_instance);
    if (!gm || !gm->FoundationObj) return;
    const eng::Vec3 pad = gm->FoundationObj->transform().position();
    const eng::Vec3 pos = transform().position();
    transform().setPosition(pos + (pad - pos) * eng::clamp01(eng::Time::deltaTime() * kFollowRate));
}

} // namespace Sylvark
