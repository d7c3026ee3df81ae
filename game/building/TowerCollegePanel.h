#pragma once
// The tower college's panel: attack and health levels for all watchtowers, for gold. The
// towers read the saved levels (+6 damage a shot per attack level, +700 health per health
// level for towers built afterwards).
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

class TowerCollegePanel : public eng::Component {
public:
    eng::Handle<eng::ui::Text> AttackTxt, HpTxt, AttackGoldTxt, HpGoldTxt;
    eng::Handle<eng::ui::Button> AttackBut, HpBut;
    eng::Handle<eng::GameObject> AttackUpgread, HpUpgread;
    int AttackGoldNum = 20, HpGoldNum = 20;
    static bool IsUpTowerCollege;

    static int Price(int level) { return sat::affine(20, 20, level); }

    void update() override;
    void OnAttack();
    void OnHp();
    void OnClose();
};

} // namespace Sylvark
