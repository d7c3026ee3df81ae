/*
 * Gathers one frame's input from SDL, injection or a running replay into a single ordered list and
 * applies it to Input. onInput drives it: pumpPlatform appends what SDL delivers, a size report
 * and injected events follow, and Replay then adds its recorded events. Only after that is the
 * list applied and, while recording, written out, so later systems and the recording see the same
 * order. The open gamepad, the touch slots and the last stick position live on between frames.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/input/Joystick.h"
#include "engine/input/Replay.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {

// JoystickSystem has order 0 and reads the events applied here, so this system needs the lower
// number.
InputSystem::InputSystem() { order = -100; }

InputSystem::~InputSystem() { closeGamepad(); }

InputSystem& InputSystem::ensure(Scene& scene) {
    scene.ensureSystem<JoystickSystem>();
    return scene.ensureSystem<InputSystem>();
}

// Resets both fields, so a second call does nothing and a later device-added event can open
// another pad.
void InputSystem::closeGamepad() {
    if (pad_) SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    padInstance_ = -1;
}

void InputSystem::onInput(Scene& scene) {
    Input& in = Input::instance();
    Replay& replay = Replay::instance();
    in.beginFrame();
    events_.clear();
    const bool replaying = replay.isReplaying();

    // SDL is polled during a replay too: closing the window, size changes and pads coming or going
    // are still handled, and only the input itself is kept out of the list.
    if (SDL_WasInit(SDL_INIT_VIDEO)) pumpPlatform(events_, !replaying);

    glm::ivec2 size;
    // The report is taken first in the condition, so that call happens in a replay as well. A size
    // equal to the current one adds no event.
    if (in.takeScreenSizeReport(size) && !replaying && size != in.screenSize())
        events_.push_back(InputEvent::screenEvent(size.x, size.y));

    // While replaying, live and injected input is ignored so the run stays the recorded one.
    in.takeInjected(injected_);
    if (!replaying) events_.insert(events_.end(), injected_.begin(), injected_.end());

    // Has to run before the loop below, because it appends the replayed events to the list, and
    // before record(), because it advances the frame number that record() writes.
    replay.beginFrame(scene.time().unscaledDeltaTime, events_);
    for (const InputEvent& e : events_) in.apply(e);
    if (replay.isRecording()) replay.record(scene.time().unscaledDeltaTime, events_);
}

namespace {

// Window pixels -> screen pixels (drawable size, origin bottom-left).
Vec2 toScreen(Uint32 windowId, int x, int y) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    // Without a window there is no height to flip against, so y is only negated and nothing is
    // scaled.
    if (!w) return Vec2(static_cast<float>(x), static_cast<float>(-y));
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    // An unusable size on either side makes both pairs equal, which gives a scale of 1 and no
    // division by zero.
    if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) {
        dw = ww = std::max(ww, 1);
        dh = wh = std::max(wh, 1);
    }
    float sx = static_cast<float>(dw) / static_cast<float>(ww);
    float sy = static_cast<float>(dh) / static_cast<float>(wh);
    // With an 800x600 window and a 1600x1200 drawable, the point (10, 0) in the top row becomes
    // (20, 1198), and y = 599 becomes 0.
    return Vec2(static_cast<float>(x) * sx, static_cast<float>(wh - 1 - y) * sy);
}

// SDL counts middle as 2 and right as 3, while here right is 1 and middle 2. Further buttons are
// clamped to 3..7, which keeps them within the 0..7 that Replay::parseLine accepts.
int mouseButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return std::clamp(static_cast<int>(b), 3, 7);
    }
}

// -32768 / 32767 lies just below -1, hence the clamp; a replay line with a stick value beyond 1
// would be refused.
float axis(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

} // namespace

void InputSystem::pumpPlatform(std::vector<InputEvent>& out, bool takeLive) {
    Input& in = Input::instance();
    // Tried once per system, so a failure is logged a single time and not on every frame.
    if (!padSubsystemTried_) {
        padSubsystemTried_ = true;
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::warn("gamepads unavailable: {}", SDL_GetError());
    }
    auto pointer = [&](PointerEvent::Type type, int id, Vec2 pos, int button) {
        if (!takeLive) return;
        // Many motion events arrive per frame; the last position of a pointer is what counts.
        if (type == PointerEvent::Type::Move && !out.empty()) {
            // Only the very last event may be overwritten. Two moves in a row by one pointer
            // become one, but a press between them keeps all three, so the order of events stays
            // true.
            InputEvent& last = out.back();
            if (last.kind == InputEvent::Kind::Pointer && last.pointer.type == PointerEvent::Type::Move &&
                last.pointer.pointerId == id) {
                last.pointer.position = pos;
                last.pointer.button = button;
                return;
            }
        }
        out.push_back(InputEvent::pointerEvent(type, id, pos, button));
    };
    // Maps SDL's finger ids to small pointer ids 1..16, reusing the lowest free slot. 0 is the
    // mouse's id and here means "no slot": a seventeenth finger gets it and its events are
    // dropped.
    auto touchId = [&](SDL_FingerID finger, bool create) {
        for (int i = 0; i < 16; ++i)
            if (touchIds_[i] && touchFingers_[i] == static_cast<long long>(finger)) return touchIds_[i];
        if (!create) return 0;
        for (int i = 0; i < 16; ++i)
            if (!touchIds_[i]) {
                touchIds_[i] = i + 1;
                touchFingers_[i] = static_cast<long long>(finger);
                return i + 1;
            }
        return 0;
    };
    auto releaseTouch = [&](int id) {
        if (id >= 1 && id <= 16) touchIds_[id - 1] = 0;
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        in.forwardRaw(e);
        switch (e.type) {
        // In a replay the event goes straight to Input, as the list then holds only recorded
        // input.
        case SDL_QUIT:
            // Closing the window quits even during a replay.
            if (takeLive) out.push_back(InputEvent::quitEvent());
            else in.apply(InputEvent::quitEvent());
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && takeLive) {
                // Keys and buttons let go elsewhere never report their release; a stuck
                // joystick would walk the hero away.
                in.releaseEverything(out);
                // A finger still down loses its slot, so its later motion is ignored until it
                // touches again. Zeroing both stick values together keeps the check after the loop
                // from queuing a stick event of its own.
                for (int& id : touchIds_) id = 0;
                padStick_ = reportedPadStick_ = Vec2(0.0f);
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) {
                    int dw = 0, dh = 0;
                    SDL_GL_GetDrawableSize(w, &dw, &dh);
                    if (dw <= 0 || dh <= 0) SDL_GetWindowSize(w, &dw, &dh);
                    in.setScreenSize(dw, dh);
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up, 0,
                    toScreen(e.button.windowID, e.button.x, e.button.y), mouseButton(e.button.button));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // The button is 1 only while right is held without left; a plain hover counts as 0.
            pointer(PointerEvent::Type::Move, 0, toScreen(e.motion.windowID, e.motion.x, e.motion.y),
                    (e.motion.state & SDL_BUTTON_LMASK) || !(e.motion.state & SDL_BUTTON_RMASK) ? 0 : 1);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger-down may claim a slot; motion or release of an unknown finger yields 0
            // and is skipped.
            int id = touchId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (!id) break;
            glm::ivec2 s = in.screenSize();
            // SDL gives touches as 0..1 from the top left. On a 1000x500 screen (0.25, 0.2)
            // becomes (250, 400).
            Vec2 pos(e.tfinger.x * static_cast<float>(s.x), (1.0f - e.tfinger.y) * static_cast<float>(s.y));
            auto type = e.type == SDL_FINGERDOWN   ? PointerEvent::Type::Down
                        : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                 : PointerEvent::Type::Move;
            pointer(type, id, pos, 0);
            // Freed after the event is queued, and in a replay as well, so slots do not fill up
            // with lifted fingers.
            if (type == PointerEvent::Type::Up) releaseTouch(id);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat || !takeLive) break;
            if (e.key.keysym.scancode > SDL_SCANCODE_UNKNOWN && e.key.keysym.scancode < SDL_NUM_SCANCODES)
                out.push_back(InputEvent::keyEvent(static_cast<Key>(e.key.keysym.scancode), e.type == SDL_KEYDOWN));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event "which" is a device index, but the other controller events carry an
            // instance id, so that id is looked up and stored. While one pad is open, further ones
            // are ignored.
            if (!pad_ && SDL_IsGameController(e.cdevice.which)) {
                pad_ = SDL_GameControllerOpen(e.cdevice.which);
                if (pad_) {
                    padInstance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
                    Log::info("gamepad connected: {}", SDL_GameControllerName(pad_) ? SDL_GameControllerName(pad_) : "?");
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && e.cdevice.which == padInstance_) {
                closeGamepad();
                // reportedPadStick_ is left alone, so a stick that was off centre differs from it
                // and one zero event goes out below.
                padStick_ = Vec2(0.0f);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (takeLive && pad_ && e.cbutton.which == padInstance_ && e.cbutton.button < kPadButtonCount)
                out.push_back(InputEvent::padEvent(static_cast<PadButton>(e.cbutton.button),
                                                   e.type == SDL_CONTROLLERBUTTONDOWN));
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (pad_ && e.caxis.which == padInstance_) {
                // SDL's y axis grows downwards; the sign is turned so that up is positive, as with
                // the W key in Joystick.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) padStick_.x = axis(e.caxis.value);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) padStick_.y = -axis(e.caxis.value);
            }
            break;
        default: break;
        }
    }
    // Runs after all events are read, so x and y changes of one frame go out as a single event.
    if (takeLive && padStick_ != reportedPadStick_) {
        reportedPadStick_ = padStick_;
        out.push_back(InputEvent::stickEvent(padStick_));
    }
}

} // namespace eng
