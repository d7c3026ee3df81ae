#pragma once
// The logging yards' upgrade panel: each level adds a fixed amount of capacity, for gold or
// free for a rewarded video. It serves the yard kind that opened it last.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng::ui {
class Button;
class Text;
} // namespace eng::ui

namespace Sylvark {

struct MessageData;

class LoggingFieldPanel : public eng::Component {
public:
    int Type = 0;
    eng::Handle<eng::ui::Text> RateText;
    eng::Handle<eng::ui::Text> LoggingFieldTxt;
    eng::Handle<eng::ui::Text> textHeart_1;
    eng::Handle<eng::ui::Text> textHeartCount_1;
    eng::Handle<eng::ui::Button> UpBut;
    eng::Handle<eng::ui::Button> AdsBut;  // greyed while no video can be shown
    int RateNum = 0;
    int LoggingFieldGold = 20;
    int LoggingFieldLevel = 0;
    int LoggingFieldLevel_1 = 0;

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;

    void OnLevel();
    void OnAds();
    void OnClose();
    void UpLevel(int index);
    void OnLevelChange(const MessageData& data);

private:
    void refresh();
    bool enabledOnce_ = false;
};

} // namespace Sylvark
