#pragma once
// A button component whose click does nothing (a placeholder target of the promotion art).
#include "engine/core/Component.h"

class GifButton : public eng::Component {
public:
    void onEnable() override;
    void OnClick();

private:
    bool enabledOnce_ = false;
};
