/*
 * Hands the caller's registry to eight content registrars in turn.
 */
#include "content/Content.h"

namespace content {

void registerAll(eng::ResourceRegistry& resources) {
    // A new registrar must be added here by hand.
    registerBuilding(resources);
    registerDefence(resources);
    registerHome(resources);
    registerLevel(resources);
    registerMonsters(resources);
    registerPlayer(resources);
    registerPromo(resources);
    registerWood(resources);
}

} // namespace content
