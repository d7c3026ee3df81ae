/*
 * Hides the parent object of a ruin, from update while the game manager reports IsWin, or for the
 * scene's ruins at once through ClearRuins.
 */
#include "game/defence/BartizanDestroy.h"

#include "game/core/Alive.h"
#include "game/flow/GameManger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Sylvark {

void BartizanDestroy::update() {
    GameManger* gm = alive(GameManger::_instance);
    if (gm && gm->IsWin) clear();
}

void BartizanDestroy::clear() {
    // A ruin without a parent is left as it is.
    if (eng::Transform* parent = transform().parent()) parent->gameObject().setActive(false);
}

void BartizanDestroy::ClearRuins(eng::Scene& scene) {
    for (BartizanDestroy* ruin : scene.findObjectsOfType<BartizanDestroy>()) ruin->clear();
}

} // namespace Sylvark
