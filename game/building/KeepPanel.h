#pragma once
// The keep's upgrade panel: two upgrades, paid in logs, or in fewer logs with a rewarded video.
// Each one reveals new pads and moves the base's boundary out; the second raises the walls.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace eng {
class GameObject;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace eng

namespace Sylvark {

class KeepPanel : public eng::Component {
public:
    using ObjectRef = eng::Handle<eng::GameObject>;

    ObjectRef Foundation;  // shown at every upgrade
    eng::Handle<eng::ui::Button> But;
    eng::Handle<eng::ui::Button> AdsBut;
    eng::Handle<eng::ui::Text> Level;
    eng::Handle<eng::ui::Text> AdsLevel;
    eng::Handle<eng::ui::Text> Gold;
    eng::Handle<eng::ui::Text> AdsNum;
    ObjectRef Upobj;
    ObjectRef AdsUpobj;
    ObjectRef NoUpobj;
    ObjectRef MaxLevel;
    int TreeNum = 2000;
    int AdsTreeNum = 1600;

    static constexpr int kMaxLevel = 2;
    // Log prices of the upgrade from `level`: plain and with a video; 0 at the top level.
    static int Price(int level);
    static int AdsPrice(int level);
    // The level row: a keep just built is simply "Keep"; upgraded, "Keep level 1", "Keep level 2".
    static std::string LevelText(int level);

    void update() override;

    void OnUpgrade();
    void OnAds();
    void OnClose();
    void UpLevel();
    void ButSwitch();
    void AdsButSwitch();
};

} // namespace Sylvark
