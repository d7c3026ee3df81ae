/*
 * Shows the model whose index equals the saved keep level and hides the others, touching only
 * those whose state differs; empty entries are skipped.
 */
#include "game/building/Keep.h"

#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"

#include "engine/core/GameObject.h"

namespace Sylvark {

void Keep::update() {
    const int level = saved::MainBasel();
    for (size_t i = 0; i < UpgradeKeep.size(); ++i)
        if (eng::GameObject* m = UpgradeKeep[i].get()) {
            const bool shown = static_cast<int>(i) == level;
            if (m->activeSelf() != shown) m->setActive(shown);
        }
}

} // namespace Sylvark
