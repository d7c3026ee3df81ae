/*
 * Closes a guide page: the time scale returns to 1 before the null check, so play resumes even
 * without a page, and closing the one named Hospital swaps LevelWall for LevelWall_1.
 */
#include "game/flow/GuidePanel.h"

#include "game/flow/GameManger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Sylvark {

void GuidePanel::OnClose(eng::GameObject* obj) {
    eng::Time::setTimeScale(1.0f);
    if (!obj) return;
    if (obj->name() == "Hospital") {
        // The play area grows once the hospital stands.
        if (GameManger* gm = GameManger::_instance.get(); gm && !gm->destroyed()) {
            if (gm->LevelWall) gm->LevelWall->setActive(false);
            if (gm->LevelWall_1) gm->LevelWall_1->setActive(true);
        }
    }
    obj->setActive(false);
}

} // namespace Sylvark
