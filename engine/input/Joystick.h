#pragma once
// The virtual joystick, a component on the object named "moveJoystick". A drag that starts
// anywhere outside a button (mouse or touch), the WASD and arrow keys and a gamepad's left
// stick all steer it. While it is held it reports a vector of length <= 1 at a fixed 60
// reports per second of real time, whatever the frame rate; it reports a move-end on release.
//
// Reports are paced by unscaled time but wait while the time scale is 0: the game is frozen
// then (death panel, guide pages) and a held stick must not turn the hero; the pacing resumes
// without a burst. A release while frozen still reports the move-end.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/input/Signal.h"

namespace eng {

class Input;

class Joystick : public Component {
public:
    static constexpr const char* kObjectName = "moveJoystick";
    static constexpr double kReportsPerSecond = 60.0;

    // --- settings ------------------------------------------------------------------------
    // Knob travel in pixels as a share of the smaller screen side, at least minRadiusPixels.
    float radiusFraction = 0.1f;
    float minRadiusPixels = 40.0f;
    // Gamepad stick radial dead zone; the rest of the travel is rescaled to 0..1.
    float gamepadDeadZone = 0.2f;
    // Reports beyond this many in one frame are dropped (a long stall must not fling the hero).
    int maxReportsPerFrame = 15;

    // --- listeners -----------------------------------------------------------------------
    Signal<Vec2> onMove;
    Signal<> onMoveEnd;

    // --- state ---------------------------------------------------------------------------
    bool held() const { return held_; }
    Vec2 value() const { return value_; }
    // The drag that draws the base and knob: active while a pointer steers the joystick.
    bool dragActive() const { return dragPointer_ >= 0; }
    int dragPointer() const { return dragPointer_; }
    Vec2 dragOrigin() const { return origin_; }       // screen pixels, where the drag began
    Vec2 knobOffset() const { return knob_; }         // pixels from the origin, length <= radius
    float radiusPixels() const;
    long long reportCount() const { return reports_; }

    // Finds the joystick on the active object "moveJoystick".
    static Joystick* find(const Scene& scene);

    // The input step (run by the JoystickSystem after the UI marked its pointers).
    void inputStep(const Input& input, float unscaledSeconds, float timeScale);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void release();

    int dragPointer_ = -1;
    Vec2 origin_{0.0f};
    Vec2 knob_{0.0f};
    Vec2 value_{0.0f};
    bool held_ = false;
    double heldSeconds_ = 0.0;
    long long reportsThisHold_ = 0;
    long long reports_ = 0;
};

// Runs every enabled joystick in the input step, after the UI (order 0).
class JoystickSystem : public SceneSystem {
public:
    JoystickSystem() { order = 0; }
    void onInput(Scene& scene) override;
    void add(Joystick& j);
    void remove(Joystick& j);

private:
    std::vector<Handle<Component>> joysticks_;
    std::vector<Handle<Component>> walk_;
};

} // namespace eng
