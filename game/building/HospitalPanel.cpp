/*
 * Keeps the hospital's price and buy button current and takes the gold for a purchase; the healing
 * itself is left to whoever reads IsAddHp.
 */
#include "game/building/HospitalPanel.h"
#include "game/core/SavedValue.h"

#include "game/core/PlayeData.h"
#include "game/player/Health.h"
#include "game/wood/Purse.h"
#include "game/core/Alive.h"
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace Sylvark {

bool HospitalPanel::IsAddHp = false;
bool HospitalPanel::IsBuy = false;

void HospitalPanel::update() {
    // Despite its name, IsBuy means that health is already full: 90 of 100 gives false, 100 of 100
    // true, which greys the button.
    if (PlayerController* h = alive(PlayerController::_instance))
        if (auto* hp = h->getComponent<Health>()) IsBuy = !(hp->MaxHp > hp->Hp);
    const int price = Price(saved::Shield());
    if (Gold) Gold->text = std::to_string(price);
    if (BuyHp) BuyHp->interactable = saved::Gold() >= price && !IsBuy;
}

void HospitalPanel::OnBuyHp() {
    BuyGold = Price(saved::Shield());
    if (purse::payGold(BuyGold)) IsAddHp = true;
}

void HospitalPanel::OnClose() { gameObject().setActive(false); }

} // namespace Sylvark
