/*
 * Polls the game manager each frame and, once IsWin is set, deactivates the parent object; without
 * a parent nothing happens.
 */
#include "game/defence/BartizanDestroy.h"

#include "game/core/Alive.h"
#include "game/flow/GameManger.h"

#include "engine/core/GameObject.h"

namespace Sylvark {

void BartizanDestroy::update() {
    GameManger* gm = alive(GameManger::_instance);
    if (!gm || !gm->IsWin) return;
    if (eng::Transform* parent = transform().parent()) parent->gameObject().setActive(false);
}

} // namespace Sylvark
