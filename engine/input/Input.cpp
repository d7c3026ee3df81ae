/*
 * Turns a stream of input events into state that can be asked about during a frame. beginFrame()
 * clears what lasts one frame, then apply() folds in each event, updating both the held state and
 * the one-frame presses and releases. Injected events and window size reports wait in their own
 * slots until they are taken. Raw platform events bypass this state and go straight to the
 * listeners.
 */
#include "engine/input/Input.h"

#include "engine/core/RunLocal.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>

#include <algorithm>

namespace eng {

// Spot checks at build time that the enum values match SDL's: keys are converted by a plain cast,
// so a shifted value would silently report the wrong key.
static_assert(static_cast<int>(Key::A) == SDL_SCANCODE_A && static_cast<int>(Key::Z) == SDL_SCANCODE_Z);
static_assert(static_cast<int>(Key::Num0) == SDL_SCANCODE_0 && static_cast<int>(Key::Space) == SDL_SCANCODE_SPACE);
static_assert(static_cast<int>(Key::F12) == SDL_SCANCODE_F12 && static_cast<int>(Key::Up) == SDL_SCANCODE_UP);
static_assert(static_cast<int>(Key::RightAlt) == SDL_SCANCODE_RALT && kKeyCount == SDL_NUM_SCANCODES);
static_assert(static_cast<int>(PadButton::Start) == SDL_CONTROLLER_BUTTON_START &&
              static_cast<int>(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT &&
              kPadButtonCount == SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1);

// Like the other factories, sets only the fields its kind uses; the rest keep their defaults, and
// apply() reads none of them.
InputEvent InputEvent::pointerEvent(PointerEvent::Type type, int pointerId, Vec2 position, int button) {
    InputEvent e;
    e.kind = Kind::Pointer;
    e.pointer.type = type;
    e.pointer.pointerId = pointerId;
    e.pointer.button = button;
    e.pointer.position = position;
    return e;
}

InputEvent InputEvent::keyEvent(Key key, bool down) {
    InputEvent e;
    e.kind = Kind::Key;
    e.key = key;
    e.down = down;
    return e;
}

InputEvent InputEvent::stickEvent(Vec2 value) {
    InputEvent e;
    e.kind = Kind::Stick;
    e.stick = value;
    return e;
}

InputEvent InputEvent::padEvent(PadButton button, bool down) {
    InputEvent e;
    e.kind = Kind::Pad;
    e.pad = button;
    e.down = down;
    return e;
}

InputEvent InputEvent::screenEvent(int width, int height) {
    InputEvent e;
    e.kind = Kind::Screen;
    e.width = width;
    e.height = height;
    return e;
}

InputEvent InputEvent::quitEvent() {
    InputEvent e;
    e.kind = Kind::Quit;
    return e;
}

Input::Input() = default;

Input& Input::instance() { return RunLocal<Input>::get(); }

// Held pointers are kept per pointer and button: id * 8 + button.
bool Input::pointerHeld(int pointerId) const {
    // Touch 2 with button 1 is stored as 2 * 8 + 1 = 17, and 17 / 8 gives back 2, whichever button
    // is held.
    return std::any_of(heldPointers_.begin(), heldPointers_.end(), [&](int k) { return k / 8 == pointerId; });
}

// Only stores the report; screen_ changes when a Screen event is applied. A second report before
// the first is taken replaces it, and sizes of zero or less are ignored.
void Input::setScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    screenReport_ = {width, height};
    screenReportPending_ = true;
}

// Hands over a report once; size is left untouched when there is none.
bool Input::takeScreenSizeReport(glm::ivec2& size) {
    if (!screenReportPending_) return false;
    screenReportPending_ = false;
    size = screenReport_;
    return true;
}

int Input::addRawEventListener(RawEventListener listener) {
    // Ids count up and are not reused, even across reset(), so an old id cannot remove a newer
    // listener.
    int id = nextListener_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Input::removeRawEventListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// Because the round runs over a copy, a listener removed during it still gets this event, and one
// added during it waits for the next.
void Input::forwardRaw(const SDL_Event& e) {
    auto copy = listeners_;  // a listener may remove itself
    for (auto& l : copy) l.fn(e);
}

void Input::reset() {
    pointerEvents_.clear();
    held_.reset();
    pressed_.reset();
    released_.reset();
    keyTaken_.reset();
    padHeld_.reset();
    padPressed_.reset();
    padTaken_.reset();
    navigationTaken_ = false;
    heldPointers_.clear();
    pointerPosition_ = Vec2(0.0f);
    stick_ = Vec2(0.0f);
    secondaryDown_ = false;
    quit_ = false;
    screen_ = {1280, 720};
    screenReportPending_ = false;
    injected_.clear();
}

// Has to run before the frame's apply() calls, or it would wipe their presses. Held keys, buttons
// and pointers, the stick and the pointer position carry over.
void Input::beginFrame() {
    pointerEvents_.clear();
    pressed_.reset();
    released_.reset();
    keyTaken_.reset();
    padPressed_.reset();
    padTaken_.reset();
    navigationTaken_ = false;
    secondaryDown_ = false;
}

void Input::takeInjected(std::vector<InputEvent>& out) {
    out.clear();
    out.swap(injected_);
}

// Appends to out without clearing it and changes no state: the keys stay held until these events
// go through apply().
void Input::releaseEverything(std::vector<InputEvent>& out) const {
    // Starts at 1 because index() rejects 0, Key::Unknown, so that bit is never set.
    for (int k = 1; k < kKeyCount; ++k)
        if (held_[static_cast<size_t>(k)]) out.push_back(InputEvent::keyEvent(static_cast<Key>(k), false));
    for (int p : heldPointers_)
        out.push_back(InputEvent::pointerEvent(PointerEvent::Type::Up, p / 8, pointerPosition_, p % 8));
    for (int b = 0; b < kPadButtonCount; ++b)
        if (padHeld_[static_cast<size_t>(b)]) out.push_back(InputEvent::padEvent(static_cast<PadButton>(b), false));
    if (stick_ != Vec2(0.0f)) out.push_back(InputEvent::stickEvent(Vec2(0.0f)));
}

void Input::apply(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::Pointer: {
        const PointerEvent& p = e.pointer;
        pointerEvents_.push_back(p);
        // The event may arrive with the flag already set, so each one starts the frame unclaimed.
        pointerEvents_.back().consumedByUi = false;
        pointerPosition_ = p.position;
        if (p.type == PointerEvent::Type::Down) {
            if (p.button == 1) secondaryDown_ = true;
            // The clamp keeps the button within its pointer's eight slots: button 9 of pointer 0
            // is stored as 7, where a plain 9 would read as pointer 1, button 1. The Up branch has
            // to clamp the same way to find the entry.
            int k = p.pointerId * 8 + std::clamp(p.button, 0, 7);
            if (std::find(heldPointers_.begin(), heldPointers_.end(), k) == heldPointers_.end()) heldPointers_.push_back(k);
        } else if (p.type == PointerEvent::Type::Up) {
            std::erase(heldPointers_, p.pointerId * 8 + std::clamp(p.button, 0, 7));
        }
        break;
    }
    case InputEvent::Kind::Key: {
        int i = index(e.key);
        if (i < 0) break;
        auto k = static_cast<size_t>(i);
        if (e.down) {
            // A repeated down event for a held key is no new press. A key that goes down and up
            // within one frame ends up pressed and released but not held.
            if (!held_[k]) pressed_[k] = true;
            held_[k] = true;
        } else {
            if (held_[k]) released_[k] = true;
            held_[k] = false;
        }
        break;
    }
    case InputEvent::Kind::Pad: {
        int i = padIndex(e.pad);
        if (i < 0) break;
        auto b = static_cast<size_t>(i);
        // Compared with the old held state, so this has to come before padHeld_ is updated.
        if (e.down && !padHeld_[b]) padPressed_[b] = true;
        padHeld_[b] = e.down;
        break;
    }
    case InputEvent::Kind::Stick:
        stick_ = glm::clamp(e.stick, Vec2(-1.0f), Vec2(1.0f));
        break;
    case InputEvent::Kind::Screen:
        // A size of zero or less keeps the last good one.
        if (e.width > 0 && e.height > 0) screen_ = {e.width, e.height};
        break;
    case InputEvent::Kind::Quit:
        quit_ = true;
        break;
    }
}

} // namespace eng
