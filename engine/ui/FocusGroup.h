#pragma once
// Marks a panel whose buttons can be walked with the keyboard and the gamepad. While it is the
// front-most open group, the arrows / d-pad / left stick and Tab move the focus between its
// buttons, Return / Space / A press the focused one and Escape / B press `cancel` (the panel's
// way out). Nothing else is needed per panel: every live, interactable button under the group
// (outside nested groups) takes part; a button with `focusFirst` set has the focus when the
// group opens, otherwise the first in reading order that is not `cancel`.
#include "engine/render/Registry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng::ui {

class Button;

class FocusGroup : public Component {
public:
    Handle<Button> cancel;
    // A modal group takes the arrow keys and the left stick for its focus (the hero then walks
    // with WASD only) and answers every Escape / B. A panel shown while the hero plays on (the
    // tower pad's) is not modal: the arrows and the stick keep walking, Tab and the d-pad move
    // the focus, and Escape / B are left to the game unless it has a `cancel`.
    bool modal = true;

    ~FocusGroup() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class Registry<FocusGroup>;
    RegistrySlot registrySlot_;  // its place in the scene's live list
};

} // namespace eng::ui
