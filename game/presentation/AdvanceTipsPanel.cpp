/*
 * Closes the panel on either answer; accepting also sets the current wave's flag, which
 * AdvanceTips checks before offering again. Wave numbers other than 1 and 2 set nothing.
 */
#include "game/presentation/AdvanceTipsPanel.h"

#include "game/flow/LoadEnemyManager.h"
#include "game/presentation/AdvanceTips.h"

#include "engine/core/GameObject.h"

namespace Sylvark {

void AdvanceTipsPanel::OnAdvance() {
    gameObject().setActive(false);
    if (LoadEnemyManager::WaveNumber == 1) AdvanceTips::IsAdvance_1 = true;
    if (LoadEnemyManager::WaveNumber == 2) AdvanceTips::IsAdvance_2 = true;
}

void AdvanceTipsPanel::OnClose() { gameObject().setActive(false); }

} // namespace Sylvark
