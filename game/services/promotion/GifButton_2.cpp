/*
 * Connects its button to an empty handler once; the flag keeps later enablings from adding the
 * listener again.
 */
#include "game/services/promotion/GifButton_2.h"

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

void GifButton_2::onEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (auto* b = getComponent<eng::ui::Button>()) {
        eng::Handle<GifButton_2> self(this);
        b->onClick.addListener([self] {
            if (self) self->OnClick();
        });
    }
}

void GifButton_2::OnClick() {}
