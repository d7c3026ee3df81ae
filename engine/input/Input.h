#pragma once
// This frame's input: pointer events (mouse and touches), keys, the gamepad's left stick,
// the secondary pointer button, the screen size and quit requests. Filled once per frame by
// the InputSystem (order -100) from the platform, from a replay file, or from injected
// events; read by the UI system (which marks the pointers it takes), the joystick and game
// code. Headless runs have no platform events; everything else works the same.
#include "engine/core/Math.h"

#include <bitset>
#include <functional>
#include <vector>

union SDL_Event;

namespace eng {

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Down;
    int pointerId = 0;      // 0 mouse, 1+ touches
    int button = 0;         // 0 primary, 1 secondary
    Vec2 position{0.0f};    // screen pixels, origin bottom-left, y up
    bool consumedByUi = false;
};

// Physical key positions. The values are the USB usage ids that SDL scancodes use, so an
// SDL_Scancode converts with a static_cast either way.
enum class Key : int {
    Unknown = 0,
    A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num1 = 30, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9, Num0,
    Return = 40, Escape = 41, Backspace = 42, Tab = 43, Space = 44,
    F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Right = 79, Left = 80, Down = 81, Up = 82,
    KeypadEnter = 88,
    LeftCtrl = 224, LeftShift = 225, LeftAlt = 226, RightCtrl = 228, RightShift = 229, RightAlt = 230,
};
inline constexpr int kKeyCount = 512;

// Gamepad buttons by their position on an Xbox-style pad. The values are SDL's game-controller
// button ids, so they convert with a static_cast either way.
enum class PadButton : int {
    A = 0, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
};
inline constexpr int kPadButtonCount = 15;

// One translated input happening: what the platform, a replay file and injection all produce,
// and what a recording stores.
struct InputEvent {
    enum class Kind { Pointer, Key, Stick, Screen, Quit, Pad };
    Kind kind = Kind::Pointer;
    PointerEvent pointer;       // Pointer
    Key key = Key::Unknown;     // Key
    PadButton pad = PadButton::A;  // Pad
    bool down = false;          // Key, Pad
    Vec2 stick{0.0f};           // Stick: left stick, each axis -1..1, y up
    int width = 0, height = 0;  // Screen

    static InputEvent pointerEvent(PointerEvent::Type type, int pointerId, Vec2 position, int button = 0);
    static InputEvent keyEvent(Key key, bool down);
    static InputEvent stickEvent(Vec2 value);
    static InputEvent padEvent(PadButton button, bool down);
    static InputEvent screenEvent(int width, int height);
    static InputEvent quitEvent();
};

class Input {
public:
    // The current run's (see eng::Runtime).
    static Input& instance();
    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- pointers ------------------------------------------------------------------------
    // This frame's pointer events in arrival order; the UI system sets consumedByUi.
    std::vector<PointerEvent>& pointerEvents() { return pointerEvents_; }
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    // The secondary pointer button (right mouse button) was pressed this frame.
    bool secondaryButtonDown() const { return secondaryDown_; }
    // Last known position of the mouse or the latest touch.
    Vec2 pointerPosition() const { return pointerPosition_; }
    // A pointer (mouse button or touch) is held down now.
    bool pointerHeld(int pointerId) const;

    // --- keys ----------------------------------------------------------------------------
    bool keyHeld(Key key) const { return index(key) >= 0 && held_[static_cast<size_t>(index(key))]; }
    bool keyPressed(Key key) const { return index(key) >= 0 && pressed_[static_cast<size_t>(index(key))]; }
    bool keyReleased(Key key) const { return index(key) >= 0 && released_[static_cast<size_t>(index(key))]; }

    // --- gamepad -------------------------------------------------------------------------
    // The first connected gamepad's left stick, each axis -1..1, y up, no dead zone applied.
    Vec2 gamepadLeftStick() const { return stick_; }
    bool padHeld(PadButton b) const { return padIndex(b) >= 0 && padHeld_[static_cast<size_t>(padIndex(b))]; }
    bool padPressed(PadButton b) const { return padIndex(b) >= 0 && padPressed_[static_cast<size_t>(padIndex(b))]; }

    // --- focus navigation ----------------------------------------------------------------
    // Set for this frame by the UI while an open panel takes the arrow keys and the left stick
    // to move its button focus; the hero's joystick then leaves them alone (WASD still walks).
    bool navigationTaken() const { return navigationTaken_; }
    void takeNavigation() { navigationTaken_ = true; }
    // Marks a press as answered (a panel closed by Escape or B), so the game does not also
    // act on it this frame.
    void takeKeyPress(Key key) {
        if (index(key) >= 0) keyTaken_[static_cast<size_t>(index(key))] = true;
    }
    void takePadPress(PadButton b) {
        if (padIndex(b) >= 0) padTaken_[static_cast<size_t>(padIndex(b))] = true;
    }
    // Pressed this frame and not answered by the UI.
    bool keyPressedFree(Key key) const {
        return keyPressed(key) && !keyTaken_[static_cast<size_t>(index(key))];
    }
    bool padPressedFree(PadButton b) const {
        return padPressed(b) && !padTaken_[static_cast<size_t>(padIndex(b))];
    }

    // --- window --------------------------------------------------------------------------
    // Set by a window close request, a quit event or the game; stays set.
    bool quitRequested() const { return quit_; }
    // The game ends the run (a Quit button). Not an input: a replay gets there again by
    // itself, so nothing is recorded, and it works while replaying.
    void requestQuit() { quit_ = true; }
    // Screen size in pixels as last reported (by the window, a replay, or the headless default).
    glm::ivec2 screenSize() const { return screen_; }
    int screenWidth() const { return screen_.x; }
    int screenHeight() const { return screen_.y; }
    // The window reports its drawable size here; it takes effect at the next input step.
    void setScreenSize(int width, int height);

    // Raw platform events, forwarded by the InputSystem as they are pumped (the window uses
    // this for resizing, full screen and close). Returns an id for removal.
    using RawEventListener = std::function<void(const SDL_Event&)>;
    int addRawEventListener(RawEventListener listener);
    void removeRawEventListener(int id);

    // --- programmatic input (tests, bots) ------------------------------------------------
    // Applied at the next input step as if the platform had sent it, and recorded like it.
    void inject(const InputEvent& e) { injected_.push_back(e); }
    void injectPointer(PointerEvent::Type type, int pointerId, Vec2 position, int button = 0) {
        inject(InputEvent::pointerEvent(type, pointerId, position, button));
    }
    void injectKey(Key key, bool down) { inject(InputEvent::keyEvent(key, down)); }
    void injectGamepadStick(Vec2 value) { inject(InputEvent::stickEvent(value)); }
    void injectPad(PadButton b, bool down) { inject(InputEvent::padEvent(b, down)); }
    void injectQuit() { inject(InputEvent::quitEvent()); }

    // Forgets all state, listeners excepted (tests; a fresh run).
    void reset();

    // --- used by the InputSystem ---------------------------------------------------------
    void beginFrame();
    void apply(const InputEvent& e);
    // Hands over the injected events in `out` (cleared first), whose buffer it keeps for the
    // next ones, so a frame of injected input allocates nothing.
    void takeInjected(std::vector<InputEvent>& out);
    // Release events for every key and pointer held now (the window lost focus, so their
    // releases will never arrive).
    void releaseEverything(std::vector<InputEvent>& out) const;
    bool takeScreenSizeReport(glm::ivec2& size);
    void forwardRaw(const SDL_Event& e);

private:
    static int index(Key k) {
        int i = static_cast<int>(k);
        return i > 0 && i < kKeyCount ? i : -1;
    }
    static int padIndex(PadButton b) {
        int i = static_cast<int>(b);
        return i >= 0 && i < kPadButtonCount ? i : -1;
    }

    std::vector<PointerEvent> pointerEvents_;
    std::bitset<kKeyCount> held_, pressed_, released_, keyTaken_;
    std::bitset<kPadButtonCount> padHeld_, padPressed_, padTaken_;
    bool navigationTaken_ = false;
    std::vector<int> heldPointers_;
    Vec2 pointerPosition_{0.0f};
    Vec2 stick_{0.0f};
    bool secondaryDown_ = false;
    bool quit_ = false;
    glm::ivec2 screen_{1280, 720};
    bool screenReportPending_ = false;
    glm::ivec2 screenReport_{0, 0};
    std::vector<InputEvent> injected_;
    struct Listener {
        int id;
        RawEventListener fn;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
};

} // namespace eng
