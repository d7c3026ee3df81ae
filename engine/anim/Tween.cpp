/*
 * Changes transforms, or values passed to a setter, over time. A factory fills a TweenState and
 * gives it to the scene's TweenSystem, and the returned TweenHandle shares that state, so options
 * set on the handle reach the running tween. New tweens wait in pending_ until onAfterRoutines
 * takes them in, steps the active ones and drops those that ended. Ended states that no handle
 * refers to are kept in spare_ and reused by later tweens.
 */
#include "engine/anim/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Each curve gives 0 at t = 0 and 1 at t = 1, apart from float rounding. In between, OutBack rises
// above 1, so callers can't assume the result stays in range.
float applyEase(Ease ease, float t) {
    t = clamp01(t);
    constexpr float kPi = 3.14159265358979f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    // The two halves meet at 0.5. For example t = 0.25 gives 2 * 0.0625 = 0.125, and t = 0.75
    // gives 1 - 2 * 0.0625 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * (1.0f - t) * (1.0f - t) * (1.0f - t);
    case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * kPi));
    case Ease::OutBack: {
        constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
        // u runs from -1 to 0. At t = 0.5 it is -0.5, and the sum is 1 - 0.338 + 0.425, about
        // 1.088, which is the overshoot.
        float u = t - 1.0f;
        return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    }
    return t;
}

namespace detail {

// The state shared by the system and its handles. While active is true the tween can still be
// stepped; once it is false, done tells a completed tween from one that was killed or lost its
// target. hasObject and linked are kept apart from the handles so that a tween that never had an
// object isn't mistaken for one whose object is gone.
struct TweenState {
    enum class Target { LocalPosition, Position, Scale, LocalRotation, Float, Vector };
    Target target = Target::Float;
    Handle<GameObject> object;
    bool hasObject = false;
    Handle<GameObject> link;
    bool linked = false;
    Vec3 from{0.0f}, to{0.0f};
    Quat fromQ{1, 0, 0, 0}, toQ{1, 0, 0, 0};
    bool captured = false;
    std::function<void(float)> setFloat;
    std::function<void(const Vec3&)> setVector;
    float duration = 0.0f, elapsed = 0.0f, delay = 0.0f;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    std::function<void()> complete;
    bool active = true;
    bool done = false;

    static bool gone(const Handle<GameObject>& h) {
        GameObject* g = h.get();
        return !g || g->destroyed();
    }
    bool targetGone() const { return (hasObject && gone(object)) || (linked && gone(link)); }

    // Reads the starting value at the first step, after any delay, not when the tween is created.
    // An object moved during the delay is therefore tweened from where it is by then.
    void capture() {
        captured = true;
        GameObject* g = object.get();
        if (!g) return;
        Transform& t = g->transform();
        switch (target) {
        case Target::LocalPosition: from = t.localPosition(); break;
        case Target::Position: from = t.position(); break;
        case Target::Scale: from = t.localScale(); break;
        case Target::LocalRotation: fromQ = t.localRotation(); break;
        default: break;
        }
    }

    // u in 0..1; u == 1 sets the target exactly.
    void set(float u, bool end) {
        // The end flag returns b itself, since a + (b - a) can miss it by a rounding error. u
        // can't stand in for the flag, because OutBack passes 1 before the end and mix then goes
        // beyond the target.
        auto mix = [&](const Vec3& a, const Vec3& b) { return end ? b : a + (b - a) * u; };
        GameObject* g = object.get();
        switch (target) {
        case Target::LocalPosition: if (g) g->transform().setLocalPosition(mix(from, to)); break;
        case Target::Position: if (g) g->transform().setPosition(mix(from, to)); break;
        case Target::Scale: if (g) g->transform().setLocalScale(mix(from, to)); break;
        case Target::LocalRotation:
            // glm::slerp takes the shorter way round, so a target 270 degrees away is reached by
            // turning 90 degrees the other way. Normalizing keeps rounding from building up into a
            // non-unit rotation.
            if (g) g->transform().setLocalRotation(end ? toQ : glm::normalize(glm::slerp(fromQ, toQ, u)));
            break;
        case Target::Float:
            if (setFloat) setFloat(end ? to.x : from.x + (to.x - from.x) * u);
            break;
        case Target::Vector:
            if (setVector) setVector(mix(from, to));
            break;
        }
    }

    // The flags change before the callback runs, so inside it the handle already reads as
    // completed and a kill does nothing. The callback is moved to a local first, so it stays alive
    // during its own call even if it sets a new one on the handle.
    void finish() {
        active = false;
        done = true;
        if (complete) {
            auto fn = std::move(complete);
            complete = nullptr;
            fn();
        }
    }

    void step(float dt) {
        if (!active) return;
        if (targetGone()) {
            active = false;  // the object went away: end without a word
            return;
        }
        if (delay > 0.0f) {
            delay -= dt;
            if (delay > 0.0f) return;
            // Time left over from the delay goes to the tween: with 0.1 s of delay left and a step
            // of 0.25 s, delay becomes -0.15 and the tween advances by 0.15 s.
            dt = -delay;
            delay = 0.0f;
        }
        if (!captured) capture();
        elapsed += dt;
        // Testing this first also keeps a zero duration away from the division below: such a tween
        // jumps to its end on its first step.
        if (elapsed >= duration) {
            set(1.0f, true);
            // The setter just called may have destroyed the object or the link. In that case the
            // tween ends without calling the completion callback.
            if (targetGone()) {
                active = false;
                return;
            }
            finish();
        } else {
            set(applyEase(ease, elapsed / duration), false);
        }
    }
};

} // namespace detail

using detail::TweenState;

// --- handle -------------------------------------------------------------------------------

TweenHandle& TweenHandle::setEase(Ease ease) {
    if (s_) s_->ease = ease;
    return *this;
}
// The delay is counted down in step whenever it is above 0, so setting it on a running tween
// pauses it for that long. Negative values become 0.
TweenHandle& TweenHandle::setDelay(float seconds) {
    if (s_) s_->delay = std::max(0.0f, seconds);
    return *this;
}
TweenHandle& TweenHandle::setUnscaled(bool unscaled) {
    if (s_) s_->unscaled = unscaled;
    return *this;
}
TweenHandle& TweenHandle::setLink(GameObject& object) {
    if (s_) {
        s_->link = Handle<GameObject>(&object);
        s_->linked = true;
    }
    return *this;
}
// There is one callback, so a second call replaces the first. One set after the tween has ended is
// never called.
TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    if (s_) s_->complete = std::move(fn);
    return *this;
}
// With complete set, the tween skips any remaining delay, takes its final value and runs its
// callback. Otherwise, or when the target is gone, it stops where it is with no callback, and
// completed() stays false.
void TweenHandle::kill(bool complete) {
    if (!s_ || !s_->active) return;
    if (complete && !s_->targetGone()) {
        if (!s_->captured) s_->capture();
        s_->set(1.0f, true);
        s_->finish();
    } else {
        s_->active = false;
    }
}
bool TweenHandle::isActive() const { return s_ && s_->active; }
bool TweenHandle::completed() const { return s_ && s_->done; }
float TweenHandle::elapsed() const { return s_ ? s_->elapsed : 0.0f; }

// --- factories ----------------------------------------------------------------------------

namespace {

// Without a scene nothing would ever step the tween, so the state is marked inactive. The caller
// still gets a handle it can chain calls on.
TweenHandle start(Scene* scene, std::shared_ptr<TweenState> s) {
    if (!scene) {
        Log::warn("tween started with no scene; ignored");
        s->active = false;
        return TweenHandle(std::move(s));
    }
    scene->ensureSystem<TweenSystem>().add(s);
    return TweenHandle(std::move(s));
}

std::shared_ptr<TweenState> fresh(Scene* scene) {
    return scene ? scene->ensureSystem<TweenSystem>().fresh() : std::make_shared<TweenState>();
}

TweenHandle onTransform(Transform& t, TweenState::Target target, const Vec3& to, float seconds) {
    auto s = fresh(&t.gameObject().scene());
    s->target = target;
    GameObject& g = t.gameObject();
    s->object = Handle<GameObject>(&g);
    s->hasObject = true;
    s->to = to;
    // The Euler angles are converted once here, and set then blends quaternions only.
    if (target == TweenState::Target::LocalRotation) s->toQ = quatFromEuler(to);
    s->duration = std::max(0.0f, seconds);
    return start(&g.scene(), std::move(s));
}

} // namespace

TweenHandle Tween::moveLocal(Transform& t, const Vec3& target, float seconds) {
    return onTransform(t, TweenState::Target::LocalPosition, target, seconds);
}
TweenHandle Tween::move(Transform& t, const Vec3& target, float seconds) {
    return onTransform(t, TweenState::Target::Position, target, seconds);
}
TweenHandle Tween::scale(Transform& t, const Vec3& target, float seconds) {
    return onTransform(t, TweenState::Target::Scale, target, seconds);
}
TweenHandle Tween::rotateLocal(Transform& t, const Vec3& euler, float seconds) {
    return onTransform(t, TweenState::Target::LocalRotation, euler, seconds);
}

// The caller gives the start value, so captured is set at once and nothing is read from an object.
// Floats travel in the x component of from and to. With no object recorded, Tween::kill on a
// transform doesn't find this tween, even if it is linked to that object.
TweenHandle Tween::value(float from, float to, float seconds, std::function<void(float)> setter) {
    auto s = fresh(Scene::current());
    s->target = TweenState::Target::Float;
    s->from = Vec3(from);
    s->to = Vec3(to);
    s->captured = true;
    s->setFloat = std::move(setter);
    s->duration = std::max(0.0f, seconds);
    return start(Scene::current(), std::move(s));
}

TweenHandle Tween::value(const Vec3& from, const Vec3& to, float seconds, std::function<void(const Vec3&)> setter) {
    auto s = fresh(Scene::current());
    s->target = TweenState::Target::Vector;
    s->from = from;
    s->to = to;
    s->captured = true;
    s->setVector = std::move(setter);
    s->duration = std::max(0.0f, seconds);
    return start(Scene::current(), std::move(s));
}

int Tween::kill(const Transform& t, bool complete) {
    GameObject& g = t.gameObject();
    auto* sys = g.scene().system<TweenSystem>();
    return sys ? sys->kill(g, complete) : 0;
}

int Tween::activeCount(const Scene& scene) {
    auto* sys = scene.system<TweenSystem>();
    return sys ? sys->activeCount() : 0;
}

// --- system -------------------------------------------------------------------------------

void TweenSystem::onAfterRoutines(Scene& scene, float deltaSeconds) {
    // Taking these in first means a tween started before this pass gets its first step now, while
    // one started by a completion callback waits for the next pass.
    if (!pending_.empty()) {
        tweens_.insert(tweens_.end(), pending_.begin(), pending_.end());
        pending_.clear();
    }
    const float unscaled = scene.time().unscaledDeltaTime;
    const size_t n = tweens_.size();  // tweens started by completions wait in pending_
    for (size_t i = 0; i < n; ++i) {
        auto s = tweens_[i];
        if (s->active) s->step(s->unscaled ? unscaled : deltaSeconds);
    }
    // Closes the gaps in place and keeps the order: active, ended, active becomes two entries with
    // kept at 2. An entry with no gap before it is moved onto itself, which shared_ptr leaves
    // intact.
    size_t kept = 0;
    for (auto& s : tweens_) {
        if (s->active) tweens_[kept++] = std::move(s);
        else if (s.use_count() == 1) spare_.push_back(std::move(s));  // no handle left: reusable
    }
    tweens_.resize(kept);
}

// A reused state is overwritten with a default one, so no callback, link or flag from its former
// tween carries over.
std::shared_ptr<TweenState> TweenSystem::fresh() {
    if (spare_.empty()) return std::make_shared<TweenState>();
    std::shared_ptr<TweenState> s = std::move(spare_.back());
    spare_.pop_back();
    *s = TweenState{};
    return s;
}

// Looks in both lists, so a tween that hasn't had its first step is ended too. It matches the
// object being changed, not the link, and returns how many tweens it ended.
int TweenSystem::kill(const GameObject& target, bool complete) {
    int n = 0;
    for (auto* list : {&tweens_, &pending_})
        for (auto& s : *list)
            if (s->active && s->hasObject && s->object.get() == &target) {
                TweenHandle(s).kill(complete);
                ++n;
            }
    return n;
}

// Ended tweens stay in the lists until the next pass clears them, so the list sizes alone would
// count too many.
int TweenSystem::activeCount() const {
    int n = 0;
    for (auto* list : {&tweens_, &pending_})
        for (auto& s : *list)
            if (s->active) ++n;
    return n;
}

} // namespace eng
