#pragma once
// The second do-nothing button component of the promotion art.
#include "engine/core/Component.h"

class GifButton_2 : public eng::Component {
public:
    void onEnable() override;
    void OnClick();

private:
    bool enabledOnce_ = false;
};
