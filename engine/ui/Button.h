#pragma once
// A clickable UI object. A press and release over it clicks; while not interactable it still
// takes the pointer (the joystick does not see it) but does not click. Its look follows its
// state by tinting its target graphic (the graphic on the same object unless set).
#include "engine/render/Registry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Color.h"

#include <functional>
#include <vector>

namespace eng::ui {

class Graphic;

// Click handlers, called in the order they were added.
class ClickEvent {
public:
    using Handler = std::function<void()>;
    int addListener(Handler h);
    void removeListener(int id);
    void removeAllListeners() { handlers_.clear(); }
    size_t listenerCount() const { return handlers_.size(); }
    void invoke();

private:
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

class Button : public Component {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };
    struct Colors {
        Color normal{1.0f};
        Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable = true;
    ClickEvent onClick;
    Colors colors;
    Handle<Graphic> targetGraphic;  // empty: the graphic on this object

    // Fires the click handlers when interactable and active.
    bool click();
    State state() const;
    Color currentTint() const;

    // Has the keyboard / gamepad focus when its panel opens (see FocusGroup).
    bool focusFirst = false;

    // Pointer and focus state, kept by the UI system.
    bool hovered = false;
    bool pressedDown = false;
    bool focused = false;

    // Applies the tint of the current state to the target graphic.
    void refreshLook();
    Graphic* target() const;

    ~Button() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class Registry<Button>;
    RegistrySlot registrySlot_;  // its place in the scene's live list
};

} // namespace eng::ui
