#pragma once
// The heads-up display: gold and log counts, and the level bar filled by monster deaths
// during a level run.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace eng

namespace Sylvark {

struct MessageData;

class UiMain : public eng::Component {
public:
    static eng::Handle<UiMain> _instance;

    eng::Handle<eng::ui::Text> textGoldCount;
    eng::Handle<eng::ui::Text> textTreeCount;
    // The hero's hit points, shown in a level run, where the camera pulls back too far for
    // the bar over his head ("240 / 300").
    eng::Handle<eng::ui::Text> textHeroHp;
    eng::Handle<eng::GameObject> LevelProgress;
    eng::Handle<eng::ui::Image> bar;
    eng::Handle<eng::ui::Text> leveltxt;
    float duration = 0.0f;    // monsters that fill the bar
    float Enemydeath = 0.0f;  // monsters killed since the bar last filled
    bool isPlay = false;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void OnGoldChange(const MessageData& data);
    void LevelBar();
    // The hero reports his hit points every frame; the label shows them in a level run only.
    void ShowHeroHp(float hp, float maxHp, bool inLevel);

private:
    int shownHp_ = -1, shownMaxHp_ = -1;
};

} // namespace Sylvark
