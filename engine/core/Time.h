#pragma once
// Game time of the current scene. Frame and step times are scaled by the time scale; at time
// scale 0 no fixed steps run and scaled timers stand still.
namespace eng {

struct TimeState {
    float deltaTime = 0.0f;          // scaled; equals fixedDeltaTime inside a fixed step
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    int maxFixedStepsPerFrame = 8;   // bounds the catch-up after a long frame
    double time = 0.0;               // scaled seconds since the scene began
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    long long frameCount = 0;
    bool inFixedStep = false;
    float frameDeltaTime = 0.0f;     // scaled frame time, also while a fixed step runs
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static float time();
    static float unscaledTime();
    static long long frameCount();
    static TimeState& state();  // of Scene::current()
};

} // namespace eng
