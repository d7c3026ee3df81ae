#pragma once
// Value tweens: move a local position, scale, or any float from a start to a target over a
// time, with an ease and a completion call. Tweens advance after routines and delayed calls
// (frame step 4) by scaled frame time (time scale 0 holds them) unless made unscaled, and the
// last step sets the target value exactly, so `scale.x == 0.9f` holds once a tween to 0.9 ends.
// A tween of a destroyed object ends silently: no further steps, no completion.
//
//     Tween::moveLocal(pos->transform(), {0, -8.5f, 10.5f}, 1.5f).onComplete([] { ... });
//     Tween::scale(sapling->transform(), 0.9f, 1.0f).setEase(Ease::Linear);
//     Tween::value(0.0f, 1.0f, 0.5f, [&](float v) { image->fillAmount = v; }).setLink(*panel);
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Transform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, OutBack };
float applyEase(Ease ease, float t);

namespace detail {
struct TweenState;
}

// A handle to a running tween; copies refer to the same tween. Calls on a finished tween do
// nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenState> s) : s_(std::move(s)) {}

    TweenHandle& setEase(Ease ease);
    TweenHandle& setDelay(float seconds);
    // Advance by real time, also while the game is frozen (interface animations).
    TweenHandle& setUnscaled(bool unscaled = true);
    // Ends silently when this object is destroyed.
    TweenHandle& setLink(GameObject& object);
    TweenHandle& onComplete(std::function<void()> fn);

    // Stops the tween where it is; with complete = true it jumps to the target and completes.
    void kill(bool complete = false);
    bool isActive() const;
    bool completed() const;
    float elapsed() const;

private:
    std::shared_ptr<detail::TweenState> s_;
};

class Tween {
public:
    static TweenHandle moveLocal(Transform& transform, const Vec3& target, float seconds);
    static TweenHandle move(Transform& transform, const Vec3& worldTarget, float seconds);
    static TweenHandle scale(Transform& transform, const Vec3& target, float seconds);
    static TweenHandle scale(Transform& transform, float target, float seconds) {
        return scale(transform, Vec3(target), seconds);
    }
    static TweenHandle rotateLocal(Transform& transform, const Vec3& targetEulerDegrees, float seconds);
    // In the current scene; link it to an object to end it with that object.
    static TweenHandle value(float from, float to, float seconds, std::function<void(float)> setter);
    static TweenHandle value(const Vec3& from, const Vec3& to, float seconds, std::function<void(const Vec3&)> setter);

    // Kills the tweens of an object's transform (without completing them). Returns how many.
    static int kill(const Transform& transform, bool complete = false);
    static int activeCount(const Scene& scene);
};

class TweenSystem : public SceneSystem {
public:
    TweenSystem() { order = 10; }
    // Install with the scene: the first tween may well start inside another system's hook (a
    // button click), where adding a system is unsafe.
    static TweenSystem& ensure(Scene& scene) { return scene.ensureSystem<TweenSystem>(); }
    void onAfterRoutines(Scene& scene, float deltaSeconds) override;
    void add(std::shared_ptr<detail::TweenState> s) { pending_.push_back(std::move(s)); }
    int kill(const GameObject& target, bool complete);
    int activeCount() const;
    // A cleared state for a new tween: one of a finished tween nobody holds a handle of, when
    // there is one, so pulsing tweens do not allocate each time.
    std::shared_ptr<detail::TweenState> fresh();

private:
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
    std::vector<std::shared_ptr<detail::TweenState>> pending_;
    std::vector<std::shared_ptr<detail::TweenState>> spare_;
};

} // namespace eng
