/*
 * Shows the current prices each frame and turns button presses into orders. A press raises a flag
 * and a count, which Blacksmith::update collects and clears.
 */
#include "game/building/BlacksmithPanel.h"
#include "game/core/SavedValue.h"

#include "game/building/PriceRow.h"
#include "game/core/PlayeData.h"
#include "game/wood/Purse.h"
#include "game/core/Alive.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace Sylvark {

eng::Handle<BlacksmithPanel> BlacksmithPanel::_instance;

void BlacksmithPanel::awake() {
    if (!alive(_instance)) _instance = this;
}

void BlacksmithPanel::update() {
    const int arms = saved::Arms(), shield = saved::Shield();
    ArmsGold = Price(arms);
    ShieldGold = Price(shield);
    ShowPriceRow(arms, ArmsGold, ArmsLevelTxt, ArmsTxt, ArmsYes, ArmsBut);
    ShowPriceRow(shield, ShieldGold, ShieldLevelTxt, ShieldTxt, ShieldYes, ShieldBut);
}

// The price is worked out afresh from the saved level, 20 at level 0 and 80 at level 3, not read
// from ArmsGold. If payGold refuses, no order is placed.
void BlacksmithPanel::OnArms() {
    if (!purse::payGold(Price(saved::Arms()))) return;
    IsArmsUp = true;
    ++ArmsOrders;
}

void BlacksmithPanel::OnShield() {
    if (!purse::payGold(Price(saved::Shield()))) return;
    IsShieldUp = true;
    ++ShieldOrders;
}

void BlacksmithPanel::OnClose() { gameObject().setActive(false); }

} // namespace Sylvark
