/*
 * Plays a graph of animation states on a scene object. AnimationSystem keeps the list of enabled
 * animators and advances each once per frame. An advance takes at most one transition, moves the
 * playhead, fires the clip events it passed, then poses the parts as offsets from their rest
 * placement. Bindings outlive the state that made them, so a part keeps its recorded rest pose and
 * can blend from one clip to the next. The serial number grows on every state or controller
 * change, which lets a step notice that an event handler has replaced the state it was playing.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// currentState() returns a reference, so its empty answer needs an object that outlives the call.
const std::string kNoState;
// Bounds the event loop when one step spans a huge number of repeats of a short clip.
constexpr int kMaxLoopsPerStep = 1000;
} // namespace

void Animator::awake() {
    system_ = &scene().ensureSystem<AnimationSystem>();
    // Parameters set before waking are already in these containers and must survive, so defaults
    // are loaded only when both are empty.
    if (values_.empty() && unknownValues_.empty()) resetParameters();
}

// Takes the room before play starts; otherwise bindCurrentClip() does it on entering the first
// state.
void Animator::onBuilt() {
    if (controller_ && !reserved_) reserveForStates();
}

void Animator::onEnable() { scene().ensureSystem<AnimationSystem>().add(*this); }

void Animator::onDisable() {
    if (auto* s = scene().system<AnimationSystem>()) s->remove(*this);
}

void Animator::onDestroy() {
    if (auto* s = scene().system<AnimationSystem>()) s->remove(*this);
}

// The bindings hold the only record of the rest pose, so parts are restored before the list is
// cleared. Otherwise the next graph would record a displaced pose as rest.
void Animator::setController(ControllerPtr controller) {
    // Parts go back to rest before another graph drives them.
    for (Binding& b : bindings_) {
        GameObject* g = b.object.get();
        if (!g) continue;
        Transform& t = g->transform();
        if (b.property == PoseProperty::Position) t.setLocalPosition(b.restPosition);
        else if (b.property == PoseProperty::Rotation) t.setLocalRotation(b.restRotation);
        else t.setLocalScale(b.restScale);
    }
    bindings_.clear();
    channelBindings_.clear();
    reserved_ = false;
    controller_ = std::move(controller);
    // No state yet: the next advance() enters the new graph's default state.
    state_ = -1;
    playhead_ = 0.0;
    stopped_ = false;
    // An event handler may swap the controller in the middle of a step; the new serial makes
    // fireEvents() and advance() give up the old clip.
    ++serial_;
    resetParameters();
}

void Animator::resetParameters() {
    values_.clear();
    unknownValues_.clear();
    if (!controller_) return;
    // values_ runs parallel to the controller's parameter list, so a parameter's index works for
    // both.
    for (const AnimatorParameter& p : controller_->parameters()) values_.push_back(p.defaultValue);
}

// Needs a controller and a valid index. Values not filled in yet read as the parameter's default.
float Animator::valueAt(int index) const {
    const auto i = static_cast<size_t>(index);
    return i < values_.size() ? values_[i] : controller_->parameters()[i].defaultValue;
}

// A name the controller lacks falls back to what was stored under it, then to 0.
float Animator::value(std::string_view name) const {
    if (controller_)
        if (const int i = controller_->parameterIndex(name); i >= 0) return valueAt(i);
    auto it = unknownValues_.find(std::string(name));
    return it != unknownValues_.end() ? it->second : 0.0f;
}

void Animator::store(int i, std::string_view name, float v) {
    if (i < 0) {
        unknownValues_[std::string(name)] = v;
        return;
    }
    // Fills missing slots with defaults before writing. With three parameters and no values yet,
    // storing index 1 first adds all three defaults, then replaces the second.
    const auto& params = controller_->parameters();
    while (values_.size() < params.size()) values_.push_back(params[values_.size()].defaultValue);
    values_[static_cast<size_t>(i)] = v;
}

// A missing or mistyped parameter is warned about once per name, yet the value is still stored.
// setBool() on a trigger is accepted without a warning.
void Animator::setValue(std::string_view name, float v, ParameterType expected) {
    const int i = controller_ ? controller_->parameterIndex(name) : -1;
    if (controller_) {
        const AnimatorParameter* p = i < 0 ? nullptr : &controller_->parameters()[static_cast<size_t>(i)];
        if (!p || (p->type != expected && !(expected == ParameterType::Bool && p->type == ParameterType::Trigger))) {
            std::string key(name);
            if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
                warned_.push_back(key);
                Log::warn("animator on {}: controller {} has no {} parameter '{}'", gameObjectName(), controller_->name(),
                          expected == ParameterType::Float ? "float" : "bool", key);
            }
        }
    }
    store(i, name, v);
}

std::string Animator::gameObjectName() const {
    return name();
}

void Animator::setBool(std::string_view n, bool v) { setValue(n, v ? 1.0f : 0.0f, ParameterType::Bool); }
bool Animator::getBool(std::string_view n) const { return value(n) != 0.0f; }
void Animator::setFloat(std::string_view n, float v) { setValue(n, v, ParameterType::Float); }
float Animator::getFloat(std::string_view n) const { return value(n); }
void Animator::setTrigger(std::string_view n) { setValue(n, 1.0f, ParameterType::Trigger); }
// Goes straight to store(), so clearing an unknown name logs nothing.
void Animator::resetTrigger(std::string_view n) { store(controller_ ? controller_->parameterIndex(n) : -1, n, 0.0f); }

const std::string& Animator::currentState() const {
    if (!controller_ || state_ < 0 || state_ >= static_cast<int>(controller_->states().size())) return kNoState;
    return controller_->states()[static_cast<size_t>(state_)].name;
}

// A 2 s looping clip with its playhead at 5 s gives 2.5. A state without a clip stays at 0, so a
// transition out of it with an exit time above zero does not become ready.
float Animator::normalizedTime() const {
    if (!controller_ || state_ < 0) return 0.0f;
    const ClipPtr& clip = controller_->states()[static_cast<size_t>(state_)].clip;
    if (!clip) return 0.0f;
    return static_cast<float>(playhead_ / clip->length);
}

// Restarts the state even if it is already current, without a blend. An unknown name leaves both
// the state and a stop() in force. The next advance() checks transitions first, so one that is
// ready can leave this state before its events fire.
void Animator::play(std::string_view state, float normalizedTime) {
    if (!controller_) return;
    int i = controller_->stateIndex(state);
    if (i < 0) {
        Log::warn("animator on {}: no state '{}'", gameObjectName(), state);
        return;
    }
    enterState(i, normalizedTime, 0.0f);
    stopped_ = false;
}

// The index must be valid for the current controller. Negative start times count as 0.
void Animator::enterState(int index, float normalizedTime, float blendSeconds) {
    state_ = index;
    ++serial_;
    const ClipPtr& clip = controller_->states()[static_cast<size_t>(index)].clip;
    playhead_ = clip ? std::max(0.0f, normalizedTime) * static_cast<double>(clip->length) : 0.0;
    freshState_ = true;
    blendSeconds_ = std::max(0.0f, blendSeconds);
    blendElapsed_ = 0.0f;
    // Blending starts from the offset applied now, even halfway through an earlier blend, so an
    // interrupted blend does not jump. This runs before binding, as parts bound for the first time
    // start from rest.
    for (Binding& b : bindings_) b.blendFrom = b.offset;
    bindCurrentClip();
}

// An empty list holds. Greater and Less are strict, so a value equal to the threshold satisfies
// neither.
bool Animator::conditionsHold(const std::vector<AnimatorCondition>& conds) const {
    for (const AnimatorCondition& c : conds) {
        float v = value(c);
        switch (c.mode) {
        case AnimatorCondition::Mode::If: if (v == 0.0f) return false; break;
        case AnimatorCondition::Mode::IfNot: if (v != 0.0f) return false; break;
        case AnimatorCondition::Mode::Greater: if (!(v > c.threshold)) return false; break;
        case AnimatorCondition::Mode::Less: if (!(v < c.threshold)) return false; break;
        }
    }
    return true;
}

// Only trigger parameters drop back to 0; bools and floats keep their values. It runs once a
// transition is chosen, so an unused trigger stays pending.
void Animator::consumeTriggers(const std::vector<AnimatorCondition>& conds) {
    for (const AnimatorCondition& c : conds)
        if (const AnimatorParameter* p = controller_->parameter(c.parameter); p && p->type == ParameterType::Trigger)
            store(controller_->parameterIndex(c.parameter), c.parameter, 0.0f);
}

bool Animator::evaluateTransitions() {
    const auto& ts = controller_->transitions();
    auto ready = [&](const AnimatorTransition& t) {
        // The small tolerance absorbs rounding at the exit point. Time is not wrapped for loops:
        // with exit time 0.75 on a 2 s clip, this passes from 1.5 s on, not once per repeat.
        if (t.options.hasExitTime && normalizedTime() + 1e-6f < t.options.exitTime) return false;
        return conditionsHold(t.conditions);
    };
    // Transitions from any state (from == -1) go first, then those of the current state. Within a
    // pass list order decides, and the first ready one ends the search, so a chain of transitions
    // takes one step per link.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : ts) {
            if (pass == 0 ? t.from != -1 : t.from != state_) continue;
            // Without this, a bool that stays true would re-enter its own state every step and
            // hold the clip at its start.
            if (pass == 0 && t.to == state_ && !t.options.canTransitionToSelf) continue;
            if (!ready(t)) continue;
            consumeTriggers(t.conditions);
            enterState(t.to, 0.0f, t.options.duration);
            return true;
        }
    }
    return false;
}

// Product of animator, state, clip and optional parameter: 1 * 1.5 * 2 * 0.5 gives 1.5. The floor
// of 0 keeps the playhead from running backwards, which fireEvents() relies on.
float Animator::stateSpeed() const {
    const AnimatorState& s = controller_->states()[static_cast<size_t>(state_)];
    float v = speed * s.speed * (s.clip ? s.clip->speed : 1.0f);
    if (!s.speedParameter.empty()) v *= s.speedIndex >= 0 ? valueAt(s.speedIndex) : value(s.speedParameter);
    return std::max(0.0f, v);
}

void Animator::advance(float seconds) {
    if (!controller_ || controller_->states().empty()) return;
    if (state_ < 0) {
        int d = controller_->defaultState();
        enterState(d < 0 ? 0 : d, 0.0f, 0.0f);
    }
    // Checked after the default state is entered, so a stopped animator still reports a state.
    // Transitions wait, and pending triggers with them.
    if (stopped_) return;
    evaluateTransitions();
    const AnimatorState& s = controller_->states()[static_cast<size_t>(state_)];
    // Read after the transition, so only changes made by event handlers count as a difference.
    const unsigned serial = serial_;
    if (s.clip) {
        const AnimationClip& clip = *s.clip;
        double from = playhead_;
        double to = from + static_cast<double>(std::max(0.0f, seconds)) * stateSpeed();
        if (!clip.loop) to = std::min(to, static_cast<double>(clip.length));
        // Moved before events fire, so handlers that ask for the time see the end of the step.
        playhead_ = to;
        bool includeFrom = freshState_;
        // Cleared before the handlers run: one that calls play() sets it again, and clearing it
        // later would lose the events at the new entry time.
        freshState_ = false;
        if (!clip.events.empty()) {
            fireEvents(from, to, includeFrom, serial);
            // A handler changed the state (its pose comes next step) or removed the object.
            if (serial_ != serial || destroyed() || gameObject().destroyed()) return;
        }
    } else {
        freshState_ = false;
    }
    // Blending runs on the step's own seconds, not scaled by the state's speed.
    applyPose(seconds);
}

// Fires events after `from` up to and including `to`, plus those exactly at `from` on a fresh
// state. For a 1 s loop with an event at 0.2, a step from 0.9 to 2.3 covers repeats 0 to 2 and
// fires at 1.2 and 2.2.
void Animator::fireEvents(double from, double to, bool includeFrom, unsigned serial) {
    // Held by a shared pointer of its own: a handler may replace the controller, and the event and
    // clip name are still read after it returns.
    const ClipPtr clip = controller_->states()[static_cast<size_t>(state_)].clip;
    const double len = clip->length;
    long long first = static_cast<long long>(std::floor(from / len));
    long long last = clip->loop ? static_cast<long long>(std::floor(to / len)) : 0;
    // A clip entered right at its end would get first = 1 and last = 0, and an event placed there
    // would be skipped.
    if (!clip->loop) first = 0;
    // Drops the earliest repeats and keeps the latest.
    if (last - first > kMaxLoopsPerStep) first = last - kMaxLoopsPerStep;
    for (long long k = first; k <= last; ++k) {
        for (const AnimationEvent& e : clip->events) {
            double at = static_cast<double>(k) * len + e.time;
            bool after = at > from || (includeFrom && at >= from);
            if (!after || at > to) continue;
            if (!gameObject().sendMessage(e.handler, e.arg)) {
                if (std::find(warned_.begin(), warned_.end(), e.handler) == warned_.end()) {
                    warned_.push_back(e.handler);
                    Log::warn("animation event {} of clip {} on {} has no receiver", e.handler, clip->name, gameObjectName());
                }
            }
            // The rest of the step's events are dropped. The playhead already stands at the end of
            // the step, so they do not fire on resuming either.
            if (serial_ != serial || destroyed() || gameObject().destroyed() || stopped_ || !isActiveAndEnabled()) return;
        }
    }
}

void Animator::reserveForStates() {
    // Room for what every state of the graph can bind, taken at the first state: a state
    // entered later in play (a skeleton's death) then allocates nothing.
    size_t all = 0, most = 0;
    for (const AnimatorState& st : controller_->states())
        if (st.clip) {
            all += st.clip->channels.size();
            most = std::max(most, st.clip->channels.size());
        }
    // An upper bound, since channels of different clips often share a binding. channelBindings_
    // holds one clip at a time, so the largest clip is enough for it.
    all += bindings_.size();
    bindings_.reserve(all);
    targets_.reserve(all);
    posed_.reserve(all);
    channelBindings_.reserve(most);
    reserved_ = true;
}

// Paths are looked up once per state entry, not per frame. A state without a clip leaves the list
// empty, and applyPose() then takes the parts back to rest.
void Animator::bindCurrentClip() {
    channelBindings_.clear();
    if (!reserved_) reserveForStates();
    const ClipPtr& clip = controller_->states()[static_cast<size_t>(state_)].clip;
    if (!clip) return;
    for (size_t ci = 0; ci < clip->channels.size(); ++ci) {
        const PoseChannel& ch = clip->channels[ci];
        GameObject* target = &gameObject();
        if (!ch.path.empty()) {
            Transform* t = transform().find(ch.path);
            if (!t) {
                // The prefix keeps part paths apart from the parameter and handler names that
                // share warned_.
                std::string key = "path:" + ch.path;
                if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
                    warned_.push_back(key);
                    Log::warn("clip {} on {} moves missing part '{}'", clip->name, gameObjectName(), ch.path);
                }
                continue;
            }
            target = &t->gameObject();
        }
        channelBindings_.emplace_back(static_cast<int>(ci), bindingFor(*target, ch.property));
    }
}

// One binding per object and property, reused by later clips: recording rest again during play
// would capture an already moved part. Returns an index because the vector may reallocate as it
// grows.
int Animator::bindingFor(GameObject& g, PoseProperty p) {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].object.get() == &g && bindings_[i].property == p) return static_cast<int>(i);
    Binding b;
    b.object = Handle<GameObject>(&g);
    b.live = &g;
    b.property = p;
    b.restPosition = g.transform().localPosition();
    b.restRotation = g.transform().localRotation();
    b.restScale = g.transform().localScale();
    b.offset = b.blendFrom = identity(p);
    bindings_.push_back(b);
    return static_cast<int>(bindings_.size() - 1);
}

void Animator::applyPose(float dt) {
    if (bindings_.empty()) return;
    const ClipPtr& clip = controller_->states()[static_cast<size_t>(state_)].clip;
    float t = 0.0f;
    if (clip) {
        double len = clip->length;
        // A 2 s loop with its playhead at 5.5 s samples at 1.5 s; a clip that does not loop holds
        // its last pose.
        t = static_cast<float>(clip->loop ? std::fmod(playhead_, len) : std::min(playhead_, len));
    }
    blendElapsed_ += std::max(0.0f, dt);
    // No blend time means full weight at once, which also avoids dividing by zero.
    float w = blendSeconds_ > 0.0f ? clamp01(blendElapsed_ / blendSeconds_) : 1.0f;
    targets_.resize(bindings_.size());
    // Parts the current clip does not move get the identity offset, so they return to rest instead
    // of keeping the last clip's pose.
    for (size_t i = 0; i < bindings_.size(); ++i) targets_[i] = identity(bindings_[i].property);
    for (auto [ci, bi] : channelBindings_)
        targets_[static_cast<size_t>(bi)] = clip->channels[static_cast<size_t>(ci)].sample(t);
    // Whether a bone still exists is asked again only once some object has been destroyed
    // (the answer lies in memory far from everything else). The bones that move are gathered in
    // a pass of their own and then posed in the same order as ever.
    const unsigned long long gone = system_ ? system_->objectsGone() : ~0ull;
    // Without a system, as when advance() is called before waking, there is no count to compare,
    // so handles are resolved every time.
    if (gone != bonesCheckedAt_ || !system_) {
        for (Binding& b : bindings_) b.live = b.object.get();
        bonesCheckedAt_ = gone;
    }
    posed_.clear();
    for (size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = bindings_[i];
        // From 30 to 10 degrees over 0.2 s, 0.05 s in, the weight is 0.25 and the offset 25. At
        // full weight the target is taken exactly, so a held pose compares equal below and costs
        // no transform write.
        Vec3 off = w >= 1.0f ? targets_[i] : b.blendFrom + (targets_[i] - b.blendFrom) * w;
        if (off == b.offset) continue;
        b.offset = off;
        if (GameObject* g = b.live) {
            g->transform().prefetchForMove();
            posed_.emplace_back(&g->transform(), &b);
        }
    }
    // These pointers lead into bindings_, which must not grow between the gathering pass and this
    // one.
    for (auto [tr, bp] : posed_) {
        const Binding& b = *bp;
        switch (b.property) {
        case PoseProperty::Position: tr->setLocalPosition(b.restPosition + b.offset); break;
        // Rest comes first in the product, so the offset turns the part about its own rest axes,
        // not its parent's.
        case PoseProperty::Rotation: tr->setLocalRotation(b.restRotation * quatFromEuler(b.offset)); break;
        case PoseProperty::Scale: tr->setLocalScale(b.restScale * b.offset); break;
        }
    }
}

// --- system -------------------------------------------------------------------------------

void AnimationSystem::onObjectDestroyed(Scene&, GameObject&) { ++objectsGone_; }

// An animator already listed is not added again, so it advances once per frame.
void AnimationSystem::add(Animator& a) {
    for (auto& h : animators_)
        if (h.get() == &a) return;
    animators_.emplace_back(&a);
    liveStale_ = true;
}

// Also sweeps out handles whose object is gone. Only the flag is set and live_ is left alone,
// because a handler may call this while onAfterRoutines() is walking it.
void AnimationSystem::remove(Animator& a) {
    std::erase_if(animators_, [&](const Handle<Component>& h) { return !h || h.get() == &a; });
    liveStale_ = true;
}

// The list is rebuilt only here, before the pass, so an animator enabled by a handler gets its
// first step on the next call.
void AnimationSystem::onAfterRoutines(Scene&, float deltaSeconds) {
    if (liveStale_) {
        std::erase_if(animators_, [](const Handle<Component>& h) { return !h || h->destroyed(); });
        live_.clear();
        // The cast relies on add() being the sole way into the list, and it takes only animators.
        for (auto& h : animators_) live_.push_back(static_cast<Animator*>(h.get()));
        liveStale_ = false;
    }
    // Handlers may add, remove or destroy animators: that changes the list, not this pass over
    // the animators there were when it began. What is destroyed is freed at the end of the
    // frame, so they stay readable through plain pointers until then.
    for (Animator* a : live_)
        if (!a->destroyed() && !a->gameObject().destroyed() && a->isActiveAndEnabled()) a->advance(deltaSeconds);
}

} // namespace eng
