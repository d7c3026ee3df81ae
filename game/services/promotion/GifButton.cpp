/*
 * Adds a click listener on the first enabling only, so enabling again stacks no second one; the
 * handler itself is empty.
 */
#include "game/services/promotion/GifButton.h"

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

void GifButton::onEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (auto* b = getComponent<eng::ui::Button>()) {
        eng::Handle<GifButton> self(this);
        b->onClick.addListener([self] {
            if (self) self->OnClick();
        });
    }
}

void GifButton::OnClick() {}
