#pragma once
// The panels building components show, reached through the interface manager when the scene
// has one, otherwise found in the scene (they wait there hidden).
#include "game/building/FoundationPanel.h"
#include "game/flow/GuidePanel.h"
#include "game/wood/SceneLinks.h"

#if __has_include("game/flow/UIManger.h")
#include "game/flow/UIManger.h"
#define SYLVARK_HAS_UIMANGER 1
#endif

namespace Sylvark::ui {

inline FoundationPanel* foundationPanel(const eng::Scene& scene) {
#ifdef SYLVARK_HAS_UIMANGER
    if (auto* ui = links::alive(UIManger::_instance))
        if (eng::GameObject* panel = links::rawOf(ui->FoundationPanel))
            if (auto* p = panel->getComponent<FoundationPanel>()) return p;
#endif
    return links::findAnywhere<FoundationPanel>(scene);
}

inline GuidePanel* guidePanel(const eng::Scene& scene) {
#ifdef SYLVARK_HAS_UIMANGER
    if (auto* ui = links::alive(UIManger::_instance))
        if (eng::GameObject* panel = links::rawOf(ui->GuideTipsPanel))
            if (auto* p = panel->getComponent<GuidePanel>()) return p;
#endif
    return links::findAnywhere<GuidePanel>(scene);
}

} // namespace Sylvark::ui
