/*
 * Counts quick taps on a button drawn fully transparent and instantiates a prefab when the count
 * hits its mark. awake sets the counter and the time of the last tap, which TouchDown then updates
 * on each click.
 */
#include "game/services/promotion/TouchCo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

float TouchCo::now() const { return static_cast<float>(scene().time().unscaledTime); }

void TouchCo::awake() {
    mNum = 0;
    _laseTime = now();
    auto* button = getComponent<eng::ui::Button>();
    if (!button) {
        eng::Log::warn("promotion: {} has no button to tap", name());
        return;
    }
    if (auto* g = button->target()) g->color = eng::Color(0.0f, 0.0f, 0.0f, 0.0f);
    eng::Handle<TouchCo> self(this);
    button->onClick.addListener([self] {
        if (self) self->TouchDown();
    });
}

void TouchCo::TouchDown() {
    const float t = now();
    // After a pause the first tap sets 0, so the ninth in a row reaches 8.
    if (t - _laseTime > kQuickTapSeconds) mNum = 0;
    else mNum += 1;
    _laseTime = t;
    // Equality, not "at least": taps ten and eleven give 9 and 10 and pass by.
    if (mNum != 8) return;
    eng::ui::Canvas* canvas = eng::ui::Canvas::frontMost(scene());
    if (!canvas) {
        eng::Log::warn("promotion: no canvas to open the about panel on");
        return;
    }
    scene().instantiate(_aboutPrefab, &canvas->transform());
}
