#pragma once
// The blacksmith's purchase panel: a weapon or a shield upgrade for gold. Paying only places
// the order; the smith forges it at his next hammer strike.
#include "game/core/Saturated.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace eng

namespace Sylvark {

class BlacksmithPanel : public eng::Component {
public:
    static eng::Handle<BlacksmithPanel> _instance;

    eng::Handle<eng::ui::Button> ArmsBut, ShieldBut;
    eng::Handle<eng::GameObject> ArmsYes, ShieldYes;
    int ArmsGold = 20, ShieldGold = 20;
    bool IsArmsUp = false, IsShieldUp = false;
    // Purchases not yet taken by the smith; a double tap pays for, and gets, two pieces.
    int ArmsOrders = 0, ShieldOrders = 0;
    eng::Handle<eng::ui::Text> ArmsTxt, ShieldTxt, ArmsLevelTxt, ShieldLevelTxt;

    // Price of the next upgrade at a weapon or shield level.
    static int Price(int level) { return sat::affine(20, 20, level); }

    void awake() override;
    void update() override;

    void OnArms();
    void OnShield();
    void OnClose();
};

} // namespace Sylvark
