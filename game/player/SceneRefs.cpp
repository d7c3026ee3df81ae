#include "game/player/SceneRefs.h"

#include "engine/core/GameObject.h"

namespace Sylvark::refs {

void disableBuildController([[maybe_unused]] eng::GameObject* pad) {
#ifdef SYLVARK_HAS_BUILD
    if (pad)
        if (auto* b = pad->getComponent<BuildController>()) b->setEnabled(false);
#endif
}

} // namespace Sylvark::refs
