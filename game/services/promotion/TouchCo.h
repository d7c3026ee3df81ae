#pragma once
// An invisible button that opens the about panel after nine quick taps (each within 0.5 s of
// the one before) under the front-most canvas. Further quick taps open no second panel.
#include "engine/core/Component.h"
#include "engine/core/Resources.h"

class TouchCo : public eng::Component {
public:
    int mNum = 0;
    float _laseTime = 0.0f;
    eng::Prefab _aboutPrefab;

    static constexpr float kQuickTapSeconds = 0.5f;

    void awake() override;
    void TouchDown();

private:
    // Real time: the gesture works while the game is paused as well.
    float now() const;
};
