#pragma once
// One priced row of an upgrade panel: the level and price labels, the affordable marker and
// the buy button, which stays greyed out while the saved gold is short of the price.
#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace Sylvark {

inline void ShowPriceRow(int levelShown, int price, const eng::Handle<eng::ui::Text>& levelTxt,
                         const eng::Handle<eng::ui::Text>& priceTxt, const eng::Handle<eng::GameObject>& marker,
                         const eng::Handle<eng::ui::Button>& button) {
    if (levelTxt) levelTxt->text = std::to_string(levelShown);
    if (priceTxt) priceTxt->text = std::to_string(price);
    const bool can = saved::Gold() >= price;
    if (marker) marker->setActive(can);
    if (button) button->interactable = can;
}

} // namespace Sylvark
