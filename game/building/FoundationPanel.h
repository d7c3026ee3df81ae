#pragma once
// The tower choice panel of a level tower pad: each tower placed takes the current price
// (GameManger::BuildNum) as its log cost and raises the price by 10.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"

namespace eng {
class GameObject;
class Transform;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace eng

namespace Sylvark {

class FoundationPanel : public eng::Component {
public:
    bool Isbattle = false;
    eng::Handle<eng::GameObject> Levelbartizan;
    eng::Handle<eng::GameObject> Levelturret;
    eng::Handle<eng::GameObject> Tower;
    eng::Transform* ParentNode = nullptr;  // a level anchor
    eng::Handle<eng::ui::Text> BartizanTxt;
    eng::Handle<eng::ui::Text> TurretTxt;
    // The two tower buttons, greyed while the logs in hand do not reach the price.
    eng::Handle<eng::ui::Button> BartizanBut;
    eng::Handle<eng::ui::Button> TurretBut;
    eng::Prefab sphere;

    static constexpr int kPriceStep = 10;

    void onEnable() override;
    void update() override;

    // Button: 0 and 1 place a tower of that kind; other values do nothing.
    void Onbuild(int index);
    void Loadtower(int index);

    // Whether the logs in hand (the level's in a run, the saved count at home) pay the price.
    static bool Affordable();
};

} // namespace Sylvark
