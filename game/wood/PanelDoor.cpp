/*
 * Turns the hero's contact into the hooks that buildings override: entered runs before the panel
 * shows and opened after it, while closed runs once the panel is hidden.
 */
#include "game/wood/PanelDoor.h"

#include "game/core/MissingLink.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace Sylvark {

void PanelDoor::showPanel(bool shown) {
    eng::GameObject* p = panel();
    if (!p) {
        reportMissing(warned_, *this, "its panel in the interface manager", "opening the panel");
        return;
    }
    p->setActive(shown);
    if (shown) opened(*p);
}

void PanelDoor::onCollisionEnter(const eng::Collision& c) {
    if (!c.gameObject || !c.gameObject->compareTag("Player") || !mayOpen()) return;
    entered();
    showPanel(true);
}

void PanelDoor::onCollisionExit(const eng::Collision& c) {
    if (!c.gameObject || !c.gameObject->compareTag("Player")) return;
    // Leaving does not ask mayOpen, so a panel already open still closes.
    showPanel(false);
    closed();
    eng::Log::info("离开");
}

} // namespace Sylvark
