/*
 * Sells the two tower upgrades through one shared purchase routine, while update() keeps both rows
 * in step with the saved levels and gold, so a purchase needs no refresh of its own.
 */
#include "game/building/TowerCollegePanel.h"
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

bool TowerCollegePanel::IsUpTowerCollege = false;

namespace {
// Only the saved gold is tested, as the live gold follows it in play.
bool buy(int level, void (*save)(int)) {
    const int price = TowerCollegePanel::Price(level);
    // The price is worked out afresh from the saved level, not taken from the displayed number. A
    // refusal leaves gold, level and flag untouched.
    if (saved::Gold() < price) return false;
    TowerCollegePanel::IsUpTowerCollege = true;
    purse::addGold(-price);
    save(sat::add(level, 1));
    return true;
}
} // namespace

void TowerCollegePanel::update() {
    const int attack = saved::DefenseTowerAttack(), hp = saved::DefenseTowerHP();
    AttackGoldNum = Price(attack);
    HpGoldNum = Price(hp);
    // The row shows the saved level plus one, so 0 reads as 1, but the price comes from the saved
    // level itself.
    ShowPriceRow(sat::add(attack, 1), AttackGoldNum, AttackTxt, AttackGoldTxt, AttackUpgread, AttackBut);
    ShowPriceRow(sat::add(hp, 1), HpGoldNum, HpTxt, HpGoldTxt, HpUpgread, HpBut);
}

void TowerCollegePanel::OnAttack() { buy(saved::DefenseTowerAttack(), &PlayeData::SetDefenseTowerAttack); }
void TowerCollegePanel::OnHp() { buy(saved::DefenseTowerHP(), &PlayeData::SetDefenseTowerHP); }
void TowerCollegePanel::OnClose() { gameObject().setActive(false); }

} // namespace Sylvark
