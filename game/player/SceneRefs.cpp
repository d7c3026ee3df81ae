/*
 * Switches off the BuildController on a pad; a null pad or one without that component is ignored.
 */
#include "game/player/SceneRefs.h"

#include "game/building/BuildController.h"

#include "engine/core/GameObject.h"

namespace Sylvark::refs {

void disableBuildController(eng::GameObject* pad) {
    if (pad)
        if (auto* b = pad->getComponent<BuildController>()) b->setEnabled(false);
}

} // namespace Sylvark::refs
