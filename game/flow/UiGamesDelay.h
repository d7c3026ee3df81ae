#pragma once
// A tip that hides itself two seconds after it is shown.
#include "engine/core/Component.h"

namespace Sylvark {

class UiGamesDelay : public eng::Component {
public:
    static constexpr float kShowSeconds = 2.0f;
    void awake() override;
    void onEnable() override;
};

} // namespace Sylvark
