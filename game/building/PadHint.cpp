/*
 * Turns the hero's distance to the pad and the logs he carries into the label height, the cue's
 * visibility and the answer AsksForLogs() gives until the next lateUpdate().
 */
#include "game/building/PadHint.h"

#include "game/building/Foundation.h"

#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"
#include "game/flow/GameManger.h"
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"

namespace Sylvark {

void PadHint::lateUpdate() {
    PlayerController* hero = alive(PlayerController::_instance);
    bool near = false;
    if (hero) {
        const eng::Vec3 d = hero->transform().position() - transform().position();
        // Compared as squares and without height: an offset of 3 and 4 gives 25, which is not
        // below 5 times 5, so he still counts as away.
        near = d.x * d.x + d.z * d.z < Reach * Reach;
    }
    GameManger* gm = alive(GameManger::_instance);
    const bool carrying = gm && gm->IsCopy ? gm->CopyTreeNum > 0 : saved::Tree() > 0;
    // Tower pads in a level open the tower panel instead of taking logs.
    const Foundation* pad = Pad.get();
    const bool takesLogs = pad && (pad->IsBartizanBase || pad->Type > 1);
    asking_ = near && !carrying && takesLogs;
    const float height = near ? RaisedHeight : LabelHeight;
    if (CostLabel) {
        eng::Vec3 p = CostLabel->transform().localPosition();
        if (p.y != height) CostLabel->transform().setLocalPosition(eng::Vec3(p.x, height, p.z));
    }
    if (Cue) {
        if (Cue->activeSelf() != asking_) Cue->setActive(asking_);
        eng::Vec3 p = Cue->transform().localPosition();
        // Set even while the cue is hidden, so it appears in place: 3.6 + 0.85 = 4.45 with the
        // hero near.
        Cue->transform().setLocalPosition(eng::Vec3(p.x, height + CueGap, p.z));
    }
}

} // namespace Sylvark
