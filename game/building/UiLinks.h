#pragma once
// The panels building components show, reached through the interface manager when the scene
// has one, otherwise found in the scene (they wait there hidden).
#include "game/building/FoundationPanel.h"
#include "game/core/Alive.h"
#include "game/flow/GuidePanel.h"
#include "game/flow/UIManger.h"
#include "game/wood/SceneLinks.h"

namespace Sylvark::ui {

inline FoundationPanel* foundationPanel(const eng::Scene& scene) {
    if (auto* ui = alive(UIManger::_instance))
        if (eng::GameObject* panel = rawOf(ui->FoundationPanel))
            if (auto* p = panel->getComponent<FoundationPanel>()) return p;
    return links::findAnywhere<FoundationPanel>(scene);
}

inline GuidePanel* guidePanel(const eng::Scene& scene) {
    if (auto* ui = alive(UIManger::_instance))
        if (eng::GameObject* panel = rawOf(ui->GuideTipsPanel))
            if (auto* p = panel->getComponent<GuidePanel>()) return p;
    return links::findAnywhere<GuidePanel>(scene);
}

} // namespace Sylvark::ui
