/*
 * When index reaches the felling count, resets it, sets IsRefresh and moves the tree down.
 */
#include "game/wood/Tree.h"

#include "engine/core/GameObject.h"

namespace Sylvark {

void Tree::update() {
    const int fell = ChopsToFell(Type);
    if (fell == 0 || index != fell) return;
    index = 0;
    IsRefresh = true;
    transform().setLocalPosition(FelledPosition(Type));
}

} // namespace Sylvark
