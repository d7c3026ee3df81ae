#pragma once
// The panels building components show, reached through the interface manager's fields; null
// while there is no interface manager or the field is not set.
#include "game/building/FoundationPanel.h"
#include "game/core/Alive.h"
#include "game/flow/GuidePanel.h"
#include "game/flow/UIManger.h"

#include "engine/core/GameObject.h"

namespace Sylvark::ui {

inline FoundationPanel* foundationPanel() {
    if (auto* ui = alive(UIManger::_instance))
        if (eng::GameObject* panel = rawOf(ui->FoundationPanel))
            return panel->getComponent<FoundationPanel>();
    return nullptr;
}

inline GuidePanel* guidePanel() {
    if (auto* ui = alive(UIManger::_instance))
        if (eng::GameObject* panel = rawOf(ui->GuideTipsPanel))
            return panel->getComponent<GuidePanel>();
    return nullptr;
}

} // namespace Sylvark::ui
