/*
 * Runs click handlers and turns a button's interaction flags into a tint for its graphic. State is
 * computed from the flags on each request, but the graphic changes only when refreshLook() is
 * called.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

int ClickEvent::addListener(Handler h) {
    int id = nextId_++;
    handlers_.push_back({id, std::move(h)});
    return id;
}

void ClickEvent::removeListener(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void ClickEvent::invoke() {
    // A handler removed during the round still runs in it; one added waits for the next invoke.
    auto copy = handlers_;  // a handler may add or remove handlers
    for (auto& e : copy) e.fn();
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

// The order sets priority: a button both pressed and hovered is Pressed, and a non-interactable
// one is Disabled whatever the pointer does.
Button::State Button::state() const {
    if (!interactable) return State::Disabled;
    if (pressedDown) return State::Pressed;
    if (hovered || focused) return State::Highlighted;
    return State::Normal;
}

Color Button::currentTint() const {
    switch (state()) {
    case State::Normal: return colors.normal;
    case State::Highlighted: return colors.highlighted;
    case State::Pressed: return colors.pressed;
    case State::Disabled: return colors.disabled;
    }
    return colors.normal;
}

Button::~Button() { Registry<Button>::remove(this); }
void Button::onEnable() { Registry<Button>::of(scene()).add(this); }
void Button::onDisable() {
    Registry<Button>::remove(this);
    // Cleared so that a button enabled again does not come back looking pressed or highlighted.
    hovered = false;
    pressedDown = false;
    focused = false;
}

Graphic* Button::target() const { return targetGraphic ? targetGraphic.get() : getComponent<Graphic>(); }

void Button::refreshLook() {
    if (Graphic* g = target()) g->setTint(currentTint());
}

} // namespace eng::ui
