/*
 * Gives components short access to their owner, scene, timers and coroutines, mostly by
 * forwarding. Timers and routines are kept by the scene, which receives the component as their
 * owner. Bound methods live here, in a table created by the first bind and searched by name when
 * called.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng {

Component::~Component() = default;

// These accessors, and the scene calls below, need an owner; in a component's constructor owner_
// is still null.
Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::compareTag(std::string_view t) const { return owner_->compareTag(t); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
    // Setting the same value again returns early, so the scene is told only of real changes.
    if (enabled_ == on) return;
    enabled_ = on;
    // Before an owner exists the flag is just stored, and after destruction the scene is no longer
    // told.
    if (!owner_ || destroyed_) return;
    if (on) scene().enableComponent(*this);
    else scene().disableComponent(*this);
}

void Component::bindMethod(std::string name, Method fn) {
    // Binding a name again replaces its earlier handler.
    if (!methods_) methods_ = std::make_unique<MethodTable>();
    (*methods_)[std::move(name)] = std::make_shared<const Method>(std::move(fn));
}

void Component::bindMethod(std::string name, std::function<void()> fn) {
    // Wraps a handler without parameters so both kinds share one table; the argument passed to
    // callMethod is dropped.
    bindMethod(std::move(name), Method([f = std::move(fn)](std::string_view) { f(); }));
}

bool Component::callMethod(std::string_view name, std::string_view arg) {
    if (!methods_) return false;
    auto it = methods_->find(name);
    if (it == methods_->end()) return false;
    std::shared_ptr<const Method> fn = it->second;  // the handler may rebind itself
    (*fn)(arg);
    return true;
}

bool Component::hasMethod(std::string_view name) const { return methods_ && methods_->find(name) != methods_->end(); }

// The -1 stands in place of a repeat interval, asking for a single call.
void Component::invoke(std::string_view method, float delay) { scene().scheduleInvoke(*this, method, delay, -1.0f); }
void Component::invokeRepeating(std::string_view method, float delay, float repeat) {
    scene().scheduleInvoke(*this, method, delay, repeat);
}
void Component::cancelInvoke(std::string_view method) { scene().cancelInvokes(*this, method); }
void Component::cancelInvoke() { scene().cancelInvokes(*this); }
bool Component::isInvoking(std::string_view method) const { return scene().isInvoking(*this, method); }

RoutineId Component::startCoroutine(Routine routine) { return scene().startRoutine(*this, std::move(routine)); }
void Component::stopCoroutine(RoutineId id) { scene().stopRoutine(id); }
void Component::stopAllCoroutines() { scene().stopRoutines(*this); }

} // namespace eng
