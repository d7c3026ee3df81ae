#pragma once
// The about panel: shows the service layer's version; a tap on the panel closes it, but only
// after its first second.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng::ui {
class Text;
}

class AboutCo : public eng::Component {
public:
    eng::Handle<eng::ui::Text> _verText;

    void awake() override;
    void onEnable() override;
    void OnInit();
    void onClickBtn();

private:
    bool enabledOnce_ = false;
};
