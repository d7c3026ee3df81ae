#pragma once
// The animation controller on a scene object: its own values of the controller's parameters,
// the current state, the playhead, clip events and the pose of the model's parts. Advanced by
// the AnimationSystem after routines and delayed calls (frame step 4) by scaled frame time, so
// a frozen game (time scale 0) freezes animation too.
//
// Disabling the animator pauses it where it is (state, playhead and parameters are kept);
// stop() does the same while the component stays enabled, until play() is called.
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

class AnimationSystem;

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(ControllerPtr controller) : controller_(std::move(controller)) {}

    void setController(ControllerPtr controller);
    const ControllerPtr& controller() const { return controller_; }

    // Playback speed of the whole animator, times the state's and the clip's speeds.
    float speed = 1.0f;

    // --- parameters ----------------------------------------------------------------------
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // --- playback ------------------------------------------------------------------------
    // The current state's name; empty before the first advance or without a controller.
    const std::string& currentState() const;
    bool isInState(std::string_view name) const { return currentState() == name; }
    // Clip time / clip length: grows past 1 while a looping clip repeats, stays 1 at the end
    // of a clip that does not loop.
    float normalizedTime() const;
    float stateSeconds() const { return static_cast<float>(playhead_); }
    // Jumps to a state at a normalized time (events at that time fire on the next advance)
    // and resumes a stopped animator.
    void play(std::string_view state, float normalizedTime = 0.0f);
    void stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }

    // One step of playback (the AnimationSystem calls it; tests may too).
    void advance(float seconds);

    void awake() override;
    void onBuilt() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct Binding {
        Handle<GameObject> object;
        GameObject* live = nullptr;  // the object, as found when the last one anywhere was destroyed
        PoseProperty property;
        Vec3 restPosition{0.0f};
        Quat restRotation{1, 0, 0, 0};
        Vec3 restScale{1.0f};
        Vec3 offset{0.0f};       // currently applied offset (identity = rest)
        Vec3 blendFrom{0.0f};    // offset at the start of a blend
    };

    float value(std::string_view name) const;
    float valueAt(int index) const;  // of the controller's parameter `index`
    float value(const AnimatorCondition& c) const { return c.index >= 0 ? valueAt(c.index) : value(c.parameter); }
    void setValue(std::string_view name, float v, ParameterType expected);
    void store(int index, std::string_view name, float v);  // index -1: a name the controller lacks
    void resetParameters();
    void enterState(int index, float normalizedTime, float blendSeconds);
    bool conditionsHold(const std::vector<AnimatorCondition>& conds) const;
    void consumeTriggers(const std::vector<AnimatorCondition>& conds);
    bool evaluateTransitions();
    float stateSpeed() const;
    void fireEvents(double from, double to, bool includeFrom, unsigned serial);
    std::string gameObjectName() const;
    void bindCurrentClip();
    void reserveForStates();
    int bindingFor(GameObject& g, PoseProperty p);
    void applyPose(float dt);
    static Vec3 identity(PoseProperty p) { return PoseChannel::identity(p); }

    ControllerPtr controller_;
    // Values of the controller's parameters by index (empty until one is set or the animator
    // wakes: until then each reads its default); names the controller lacks are kept by name.
    std::vector<float> values_;
    std::unordered_map<std::string, float> unknownValues_;
    int state_ = -1;
    double playhead_ = 0.0;       // seconds of clip time, not wrapped (loops counted)
    bool freshState_ = false;     // events at the entry time fire on the next advance
    bool stopped_ = false;
    unsigned serial_ = 0;         // bumps on every state change
    std::vector<Binding> bindings_;
    std::vector<std::pair<int, int>> channelBindings_;  // (channel index, binding index) of the current clip
    float blendSeconds_ = 0.0f, blendElapsed_ = 0.0f;
    std::vector<Vec3> targets_;
    std::vector<std::pair<Transform*, const Binding*>> posed_;  // of applyPose: the bones it moves this time
    AnimationSystem* system_ = nullptr;
    unsigned long long bonesCheckedAt_ = ~0ull;  // the system's objectsGone() when `live` was found
    std::vector<std::string> warned_;
    bool reserved_ = false;       // room taken for every state of the controller
};

class AnimationSystem : public SceneSystem {
public:
    AnimationSystem() { order = 0; }
    // Install with the scene (see Scene::addSystem: adding one inside a frame hook is unsafe).
    static AnimationSystem& ensure(Scene& scene) { return scene.ensureSystem<AnimationSystem>(); }
    void onAfterRoutines(Scene& scene, float deltaSeconds) override;
    void onObjectDestroyed(Scene& scene, GameObject& object) override;
    void add(Animator& a);
    void remove(Animator& a);
    // Grows with every object destroyed (each is freed in the same end-of-frame pass). While it
    // stays the same, an object that was alive when it was read is alive still.
    unsigned long long objectsGone() const { return objectsGone_; }

private:
    std::vector<Handle<Component>> animators_;
    // The animators to advance, found again only when that list changed (a destroyed animator
    // leaves it): testing every handle each frame reads memory far apart.
    std::vector<Animator*> live_;
    bool liveStale_ = true;
    unsigned long long objectsGone_ = 0;
};

} // namespace eng
