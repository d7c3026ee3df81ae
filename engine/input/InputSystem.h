#pragma once
// Fills eng::Input at the start of every frame (order -100): clears last frame's events, then
// pumps the platform (only when SDL video is up; headless runs have no platform events) or
// reads the replay, applies injected events, forwards raw events to listeners and records
// what was applied when recording.
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

#include <vector>

struct _SDL_GameController;

namespace eng {

class InputSystem : public SceneSystem {
public:
    InputSystem();
    ~InputSystem() override;
    void onInput(Scene& scene) override;

    // Adds the system (and the joystick system) to the scene once and returns it.
    static InputSystem& ensure(Scene& scene);

private:
    void pumpPlatform(std::vector<InputEvent>& out, bool takeLive);
    void closeGamepad();

    std::vector<InputEvent> events_;
    std::vector<InputEvent> injected_;
    _SDL_GameController* pad_ = nullptr;
    int padInstance_ = -1;
    bool padSubsystemTried_ = false;
    Vec2 padStick_{0.0f};
    // What the pad last reported: it speaks only when it moves, so a stick pushed through
    // injection (the bot) is not taken back each frame by a pad that lies still.
    Vec2 reportedPadStick_{0.0f};
    int touchIds_[16] = {};
    long long touchFingers_[16] = {};
};

} // namespace eng
