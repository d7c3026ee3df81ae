#pragma once
// The hospital's panel: health for gold, priced by the shield level; not sold while the hero
// is at full health.
#include "game/core/Saturated.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng::ui {
class Button;
class Text;
} // namespace eng::ui

namespace Sylvark {

class HospitalPanel : public eng::Component {
public:
    eng::Handle<eng::ui::Text> Gold;
    int BuyGold = 20;
    eng::Handle<eng::ui::Button> BuyHp;
    static bool IsAddHp;
    static bool IsBuy;

    static int Price(int shieldLevel) { return sat::affine(20, 20, shieldLevel); }

    void update() override;
    void OnBuyHp();
    void OnClose();
};

} // namespace Sylvark
