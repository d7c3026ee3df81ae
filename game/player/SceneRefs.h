#pragma once
// How the hero's components reach other game parts: the HUD's kill count, a pad's builder.
#include "game/core/Alive.h"
#include "game/flow/UiMain.h"

namespace eng {
class GameObject;
}

namespace Sylvark::refs {

// One more monster killed for the HUD's level bar.
inline void countEnemyDeath() {
    if (auto* hud = alive(rawOf(UiMain::_instance))) hud->Enemydeath += 1;
}

// A fallen tower's pad stops building.
void disableBuildController(eng::GameObject* pad);

} // namespace Sylvark::refs
