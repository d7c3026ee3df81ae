/*
 * Runs a scene frame by frame: it owns the game objects, steps their components, resumes
 * coroutines, fires delayed calls and frees what was destroyed. step() fixes the order of a frame:
 * input, fixed steps, starts and updates, routines and delayed calls, late updates, then the flush
 * of destroyed objects. Objects and components draw rising sequence numbers from one counter, and
 * the tag, type and step lists are keyed by them. Destroying has two stages, flags and callbacks
 * first and memory in freeDestroyed(), so plain pointers stay usable in between.
 */
#include "engine/core/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace eng {
namespace {
Scene* g_current = nullptr;
// These index stepLists_ and are also the bit positions in a component's steps_ and listed_ masks,
// so the fixed list is bit 1 << 2 = 4.
constexpr int kUpdateList = 0, kLateList = 1, kFixedList = 2;
}

Scene* Scene::current() { return g_current; }
void Scene::makeCurrent() { g_current = this; }

// The removal and delayed-call lists at a fight's size from the start, not grown during it,
Scene::Scene() {
    pendingDestroy_.reserve(256);
    destroyBatch_.reserve(256);
    shedding_.reserve(256);
    delayedDestroys_.reserve(256);
    invokes_.reserve(512);
    // and the step lists, which a part first shown mid-game joins
    for (StepList& s : stepLists_) s.list.reserve(1024);
}

Scene::~Scene() {
    // Tear down without running game steps: routines first (they reference components).
    for (auto& [id, root] : roots_) root.handle.destroy();
    roots_.clear();
    waits_.clear();
    // Flagging comes before the first object is freed, so startRoutine() and destroy() turn away a
    // component that is named while destructors run. No onDisable() or onDestroy() is called here.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if (*it)
            for (auto& c : (*it)->components_) c->destroyed_ = true;
    for (StepList& s : stepLists_) s.list.clear();
    for (Transform* t : changedTransforms_) t->listed_ = false;  // nobody takes them now
    changedTransforms_.clear();
    // These lists hold plain pointers into what objects_ owns, so they are emptied before it.
    components_.clear();
    typeLists_.clear();
    tagLists_.clear();
    untaggedList_ = nullptr;
    objects_.clear();
    if (g_current == this) g_current = nullptr;
}

// --- objects ------------------------------------------------------------------------------

GameObject* Scene::createObject(std::string name, Transform* parent) {
    auto g = std::allocate_shared<GameObject>(ObjectAllocator<GameObject>{}, *this, std::move(name));
    GameObject* raw = g.get();
    raw->seq_ = nextSeq_++;
    raw->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(g));
    // The list exists only once untagged objects have been asked for; before that, tagList() finds
    // this object by scanning objects_.
    if (untaggedList_) untaggedList_->insert(raw->seq_, raw, nullptr);
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        raw->transform_.markDirty();
        // A child made under an inactive parent starts inactive, so activate() leaves its
        // components asleep.
        raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    }
    return raw;
}

GameObject* Scene::instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
    if (!prefab.valid()) return nullptr;
    // The scope lasts until the return, so when it is the outermost one, awake() already sees the
    // parent, position and rotation set below.
    BuildScope scope(*this);
    GameObject* root = prefab.build(*this);
    if (!root) {
        Log::error("prefab {} built nothing", prefab.path());
        return nullptr;
    }
    if (parent) root->transform().setParent(parent, false);
    root->transform().setPositionAndRotation(position, rotation);
    return root;
}

GameObject* Scene::instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab.valid()) return nullptr;
    BuildScope scope(*this);
    GameObject* root = prefab.build(*this);
    if (!root) {
        Log::error("prefab {} built nothing", prefab.path());
        return nullptr;
    }
    if (parent) root->transform().setParent(parent, false);
    return root;
}

// The counter is shared by the whole process, not by one scene, so a scene can meet slot 5 before
// slot 2.
size_t detail::nextTypeSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

const Scene::OrderedList<Component>& Scene::typeList(size_t slot, bool (*matches)(const Component&)) const {
    // Slots skipped by this resize stay null, which is why the walks over typeLists_ test each
    // pointer.
    if (slot >= typeLists_.size()) typeLists_.resize(slot + 1);
    std::unique_ptr<TypeList>& t = typeLists_[slot];
    if (!t) {
        // The first request for a type pays for a scan of the components; from then on
        // registerComponent() and unlist() keep the list current.
        t = std::make_unique<TypeList>();
        t->matches = matches;
        for (const auto& e : components_.entries())
            if (e.item && matches(*e.item)) t->list.insert(e.item->seq_, e.item, nullptr);
    }
    return t->list;
}

void Scene::registerComponent(Component& c) {
    c.seq_ = nextSeq_++;
    components_.insert(c.seq_, &c, nullptr);
    for (const auto& t : typeLists_)
        if (t && t->matches(c)) t->list.insert(c.seq_, &c, nullptr);
    if (buildDepth_ > 0) pendingAwake_.push_back(&c);
    else activate(c);
}

void Scene::endBuild() {
    // Only the outermost scope drains the queue. The depth is already 0 then, so a component added
    // by an awake() is activated at once instead of queued.
    if (--buildDepth_ > 0) return;
    // Wake-ups may build more prefabs; drain until nothing waits.
    while (!pendingAwake_.empty()) {
        ScratchStack<Component*>::Lease batch(componentWalks_);
        // Swapping into a leased batch leaves pendingAwake_ free for scopes opened by the
        // callbacks, which fill and drain it while this batch is still being walked.
        batch->swap(pendingAwake_);
        // The whole batch gets onBuilt() before the first awake() of that batch.
        for (Component* c : *batch)
            if (!c->destroyed_) c->onBuilt();
        for (Component* c : *batch)
            if (!c->destroyed_) activate(*c);
    }
}

void Scene::activate(Component& c) {
    GameObject& g = *c.owner_;
    if (!g.activeInHierarchy() || g.destroyRequested_) return;
    if (!c.awoken_) {
        // Set before the call, so a nested activation from inside awake() cannot run it twice.
        c.awoken_ = true;
        c.awake();
    }
    // awake() may have disabled, enabled or destroyed the component or deactivated its object, so
    // the state is read again.
    if (c.enabled_ && !c.enabledCalled_ && !c.destroyed_ && g.activeInHierarchy()) enableComponent(c);
}

void Scene::enableComponent(Component& c) {
    if (!c.owner_->activeInHierarchy() || c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
        if (!c.enabled_ || !c.owner_->activeInHierarchy()) return;
    }
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    // A component that has not started stays out of the step lists here; it joins them when
    // runStartsAndUpdates() sets started_.
    refreshDispatch(c);
    // The pendingStart_ flag keeps a component that is switched off and on again within a frame
    // from being queued twice.
    if (!c.started_ && !c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStart_.push_back(&c);
    }
    c.onEnable();
}

void Scene::disableComponent(Component& c) {
    // This pairs the callbacks: onDisable() runs only for a component that enableComponent() has
    // switched on.
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    refreshDispatch(c);
    c.onDisable();
}

void Scene::onActiveChanged(GameObject& g, bool nowActive) {
    if (buildDepth_ > 0 && nowActive) {
        // Wake-ups of a tree being built wait for the scope to close.
        return;
    }
    // Components go only at the end of the frame, so plain pointers stay valid while the steps
    // below add components to the object.
    ScratchStack<Component*>::Lease comps(componentWalks_);
    for (auto& c : g.components_) comps->push_back(c.get());
    for (Component* c : *comps) {
        if (c->destroyed_) continue;
        if (nowActive) {
            if (c->awoken_ || buildDepth_ == 0) activate(*c);
        } else {
            // Deactivation ends the component's routines for good, and switching it on again does
            // not restart them. Its delayed calls are kept.
            if (c->enabledCalled_) disableComponent(*c);
            stopRoutines(*c);
        }
    }
}

void Scene::destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds > 0.0f) {
        // The delay runs on scaled time. The entry holds a Handle, so an object that has gone by
        // then is skipped when the entry comes due.
        delayedDestroys_.push_back({Handle<GameObject>(object), time_.time + delaySeconds});
        return;
    }
    // A second request, or one for a child of an object already marked, adds nothing to the queue.
    if (object->destroyRequested_) return;
    markForDestroy(*object);
    pendingDestroy_.push_back(object);
}

// Marks the whole subtree at once, so it leaves the step lists and the name and tag lookups now,
// while its onDisable() and onDestroy() wait for flushDestroyed().
void Scene::markForDestroy(GameObject& g) {
    g.destroyRequested_ = true;
    for (auto& c : g.components_) refreshDispatch(*c);
    for (Transform* c : g.transform_.children()) markForDestroy(c->gameObject());
}

void Scene::destroy(Component* component) {
    if (!component || component->destroyed_) return;
    // Component removal is immediate in effect (it stops receiving steps); memory goes at frame end.
    disableComponent(*component);
    // A component that never woke gets no onDestroy().
    if (component->awoken_) component->onDestroy();
    component->destroyed_ = true;
    refreshDispatch(*component);
    stopRoutines(*component);
    cancelInvokes(*component);
    GameObject& owner = *component->owner_;
    // The flag keeps an object on shedding_ once, however many of its components go in the frame.
    if (!owner.shedding_) {
        owner.shedding_ = true;
        shedding_.push_back(&owner);
    }
    anyDestroyed_ = true;
}

void Scene::collectPostOrder(GameObject& g) {
    for (Transform* c : g.transform_.children()) collectPostOrder(c->gameObject());
    destroyOrder_.push_back(&g);
}

void Scene::flushDestroyed() {
    // Callbacks below may destroy further objects. Those land in the emptied pendingDestroy_ and
    // are handled by another round in the same flush.
    while (!pendingDestroy_.empty()) {
        destroyBatch_.swap(pendingDestroy_);
        pendingDestroy_.clear();
        for (GameObject* root : destroyBatch_) {
            // Depth-first, children before their parent.
            destroyOrder_.clear();
            collectPostOrder(*root);
            for (size_t i = 0; i < destroyOrder_.size(); ++i) {
                GameObject* g = destroyOrder_[i];
                // Systems hear of the object while its components are still in place and before
                // their own callbacks run.
                forEachSystem([&](SceneSystem& s) { s.onObjectDestroyed(*this, *g); });
                for (auto& c : g->components_) {
                    if (c->destroyed_) continue;
                    disableComponent(*c);
                    if (c->awoken_) c->onDestroy();
                    c->destroyed_ = true;
                    refreshDispatch(*c);
                    stopRoutines(*c);
                    cancelInvokes(*c);
                }
            }
            // Only the root is unhooked from its parent, which may live on; links inside the
            // subtree are dropped by clearing children_ below.
            root->transform_.detachFromParent();
            for (GameObject* g : destroyOrder_) {
                g->transform_.children_.clear();
                // An object may already be listed because it lost a component. A second entry
                // would make freeDestroyed() touch it after it was freed.
                if (g->destroyRequested_ && !g->shedding_) {
                    g->shedding_ = true;
                    shedding_.push_back(g);
                }
            }
            anyDestroyed_ = true;
        }
        destroyBatch_.clear();
    }
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    freeDestroyed();
}

void Scene::unlist(Component& c) {
    components_.remove(c.seq_);
    for (const auto& t : typeLists_)
        if (t) t->list.remove(c.seq_);
    for (int k = 0; k < 3; ++k) {
        if (!(c.listed_ & (1u << k))) continue;
        StepList& s = stepLists_[k];
        s.list.remove(c.seq_);
        // refreshDispatch() counted this entry as stale when it switched it off, so removing the
        // entry takes the count back.
        --s.stale;  // a destroyed component is never dispatched
    }
    c.listed_ = 0;
}

// Frees what was destroyed this frame: only the objects involved are touched, components
// first (by object, in creation order), then the objects themselves.
void Scene::freeDestroyed() {
    // pendingStart_ holds plain pointers, so it is purged before the components are freed.
    std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
    std::sort(shedding_.begin(), shedding_.end(), [](const GameObject* a, const GameObject* b) { return a->seq_ < b->seq_; });
    for (GameObject* g : shedding_) {
        for (auto& c : g->components_)
            if (c->destroyed_) unlist(*c);
        std::erase_if(g->components_, [](const std::shared_ptr<Component>& c) { return c->destroyed_; });
        if (!g->destroyRequested_) {  // an object that goes keeps no listeners to count
            // The mask is the OR of the remaining components: with masks 1 and 2, losing the
            // second turns 3 into 1.
            g->contactMask_ = 0;
            for (auto& c : g->components_) g->contactMask_ |= c->contacts_;
        }
        g->shedding_ = false;
    }
    for (GameObject* g : shedding_) {
        if (!g->destroyRequested_) continue;
        untag(*g);
        // The slot is emptied rather than erased, so the sceneIndex_ of the other objects stays
        // right until squeezeObjects() renumbers them.
        objects_[g->sceneIndex_].reset();
        ++objectHoles_;
    }
    shedding_.clear();
    // Closing the gaps walks all slots, so it waits for at least 32 holes that make up a quarter
    // of the list: 32 holes are enough in 128 slots, but 200 slots need 50.
    if (objectHoles_ >= 32 && objectHoles_ * 4 >= objects_.size()) squeezeObjects();
    components_.squeeze(0, [](Component&) { return false; });
    for (const auto& t : typeLists_)
        if (t) t->list.squeeze(0, [](Component&) { return false; });
    for (auto& [tag, list] : tagLists_) list.squeeze(0, [](GameObject&) { return false; });
    for (int k = 0; k < 3; ++k) {
        StepList& s = stepLists_[k];
        const unsigned bit = 1u << k;
        // This can also drop live components that are merely switched off. Clearing their listed_
        // bit makes refreshDispatch() insert them afresh when they are enabled again.
        if (s.list.squeeze(s.stale, [bit](Component& c) {
                if (c.dispatched_) return false;
                c.listed_ = static_cast<std::uint8_t>(c.listed_ & ~bit);
                return true;
            }))
            s.stale = 0;
    }
}

void Scene::squeezeObjects() const {
    if (!objectHoles_) return;
    // Erasing keeps creation order, on which find() relies to return the oldest match.
    std::erase_if(objects_, [](const std::shared_ptr<GameObject>& g) { return !g; });
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = i;
    objectHoles_ = 0;
}

void Scene::refreshDispatch(Component& c) {
    if (!c.steps_) return;
    // Every change to one of these flags must be followed by a call here, or the step lists go out
    // of date.
    const bool want = c.started_ && c.enabledCalled_ && !c.destroyed_ && !c.owner_->destroyRequested_;
    // Without this test a repeated call would count the same entry as stale twice.
    if (want == c.dispatched_) return;
    c.dispatched_ = want;
    for (int k = 0; k < 3; ++k) {
        const unsigned bit = 1u << k;
        if (!(c.steps_ & bit)) continue;
        StepList& s = stepLists_[k];
        if (!want) {
            ++s.stale;
            // The entry is switched off in place, so a dispatch() under way keeps its position.
            s.list.setOn(c.seq_, false);
        } else if (c.listed_ & bit) {
            --s.stale;
            s.list.setOn(c.seq_, true);
        } else {
            // A component older than the one being stepped can land before it in the list, so the
            // insert is given the cursor of the running dispatch().
            s.list.insert(c.seq_, &c, &s.cursor);
            c.listed_ = static_cast<std::uint8_t>(c.listed_ | bit);
        }
    }
}

template <class F> void Scene::dispatch(int list, F&& call) {
    StepList& s = stepLists_[list];
    // The list may grow under a call, so it is read afresh each time.
    for (s.cursor = 0; s.cursor < s.list.size(); ++s.cursor) {
        const auto& e = s.list.entry(s.cursor);
        if (e.on()) call(*e.item);
    }
    s.cursor = OrderedList<Component>::kNoCursor;
}

GameObject* Scene::find(std::string_view name) const {
    for (auto& g : objects_)
        if (g && g->activeInHierarchy() && !g->destroyRequested_ && g->name() == name) return g.get();
    return nullptr;
}

void Scene::takeChangedTransforms(std::vector<Transform*>& out) {
    out.clear();
    out.swap(changedTransforms_);
    // listed_ mirrors membership of changedTransforms_, so it is cleared as the list is handed
    // over. The swap also gives the scene the caller's old storage to refill.
    for (Transform* t : out) t->listed_ = false;
}

// Built by a scan on the first request for a tag and kept up to date afterwards. Inactive and
// marked objects are in it too, so callers filter them out.
const Scene::OrderedList<GameObject>& Scene::tagList(std::string_view tag) const {
    auto it = tagLists_.find(tag);
    if (it != tagLists_.end()) return it->second;
    OrderedList<GameObject>& list = tagLists_[std::string(tag)];
    if (tag == GameObject::kUntagged) untaggedList_ = &list;
    for (auto& g : objects_)
        if (g && g->tag() == tag) list.insert(g->seq_, g.get(), nullptr);
    return list;
}

// Expects the object to carry its new tag already, with the old one in BEFORE. A tag nobody has
// asked for has no list and needs no update.
void Scene::retag(GameObject& g, std::string_view before) {
    if (auto it = tagLists_.find(before); it != tagLists_.end()) it->second.remove(g.seq_);
    if (auto it = tagLists_.find(g.tag()); it != tagLists_.end()) it->second.insert(g.seq_, &g, nullptr);
}

void Scene::untag(GameObject& g) {
    if (tagLists_.empty()) return;
    if (g.tag() == GameObject::kUntagged) {
        if (untaggedList_) untaggedList_->remove(g.seq_);
    } else if (auto it = tagLists_.find(g.tag()); it != tagLists_.end()) {
        it->second.remove(g.seq_);
    }
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    const OrderedList<GameObject>& list = tagList(tag);
    for (size_t i = 0; i < list.size(); ++i)
        if (GameObject* g = list.at(i); g && g->activeInHierarchy() && !g->destroyRequested_) return g;
    return nullptr;
}

std::vector<GameObject*> Scene::findGameObjectsWithTag(std::string_view tag) const {
    // The result is a copy, so the caller may retag or destroy the objects while walking it.
    std::vector<GameObject*> out;
    const OrderedList<GameObject>& list = tagList(tag);
    for (size_t i = 0; i < list.size(); ++i)
        if (GameObject* g = list.at(i); g && g->activeInHierarchy() && !g->destroyRequested_) out.push_back(g);
    return out;
}

// --- systems ------------------------------------------------------------------------------

void Scene::addSystem(std::shared_ptr<SceneSystem> system) {
    systems_.push_back(std::move(system));
    // A system added from inside a hook (the first tween, the first sound) joins the running
    // pass at its end; the order is restored once the pass is over.
    if (systemPasses_ > 0) systemsUnsorted_ = true;
    else sortSystems();
}

void Scene::sortSystems() {
    // The sort is stable, so systems of equal order run in the order they were added.
    std::stable_sort(systems_.begin(), systems_.end(), [](auto& a, auto& b) { return a->order < b->order; });
    systemsUnsorted_ = false;
}

template <class F> void Scene::forEachSystem(F&& f) {
    // Passes can nest when a hook starts another one; only the outermost may sort, since sorting
    // would shift the indices the others are using.
    ++systemPasses_;
    for (size_t i = 0; i < systems_.size(); ++i) {
        SceneSystem* s = systems_[i].get();  // the vector may grow while f runs
        f(*s);
    }
    if (--systemPasses_ == 0 && systemsUnsorted_) sortSystems();
}

// --- frame --------------------------------------------------------------------------------

void Scene::step(float unscaledDt) {
    makeCurrent();
    TimeState& t = time_;
    t.frameCount++;
    t.unscaledDeltaTime = unscaledDt;
    // With a time scale of 0.5, a 0.02 s frame advances game time by 0.01 s, while unscaledTime
    // moves by the full 0.02 s.
    t.frameDeltaTime = unscaledDt * t.timeScale;
    t.deltaTime = t.frameDeltaTime;
    t.unscaledTime += unscaledDt;
    t.time += t.deltaTime;

    forEachSystem([&](SceneSystem& s) { s.onInput(*this); });
    runFixedSteps();
    runStartsAndUpdates();
    runRoutinesAndInvokes();
    forEachSystem([&](SceneSystem& s) { s.onAfterRoutines(*this, t.deltaTime); });
    dispatch(kLateList, [](Component& c) { c.lateUpdate(); });
    // Flushing after the late updates keeps pointers good through the steps, and doing it before
    // onFrameEnd() lets systems see the scene without the removed objects.
    flushDestroyed();
    forEachSystem([&](SceneSystem& s) { s.onFrameEnd(*this); });
}

void Scene::runFixedSteps() {
    TimeState& t = time_;
    if (t.timeScale <= 0.0f) return;
    // Time left over carries to the next frame: with 0.02 s steps, a 0.05 s frame runs two and
    // keeps 0.01 s, so the next such frame runs three if the cap allows.
    fixedAccumulator_ += t.frameDeltaTime;
    int steps = 0;
    // A small epsilon keeps 0.02 s frames from drifting a step late through rounding.
    while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime && steps < t.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        ++steps;
        t.inFixedStep = true;
        // Fixed steps see the fixed length as deltaTime; the frame's own value is put back after
        // each step.
        t.deltaTime = t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        dispatch(kFixedList, [](Component& c) { c.fixedUpdate(); });
        forEachSystem([&](SceneSystem& s) { s.onPhysicsStep(*this, t.fixedDeltaTime); });
        resumeDue(detail::WaitKind::FixedStep);
        t.inFixedStep = false;
        t.deltaTime = t.frameDeltaTime;
    }
    // At the cap, a backlog of more than one step is dropped so that it does not slow later
    // frames. With a cap of 5 and 0.02 s steps, a 0.3 s frame runs 0.1 s and forgets the other 0.2
    // s.
    if (steps == t.maxFixedStepsPerFrame && fixedAccumulator_ > t.fixedDeltaTime) fixedAccumulator_ = 0.0;
}

void Scene::runStartsAndUpdates() {
    while (!pendingStart_.empty()) {
        startBatch_.swap(pendingStart_);
        pendingStart_.clear();
        for (Component* c : startBatch_) {
            // Cleared before the checks, so enableComponent() can queue a component that is
            // skipped here for being disabled.
            c->pendingStart_ = false;
            if (c->destroyed_ || c->started_) continue;
            if (!c->enabledCalled_) continue;  // re-queued when enabled again
            c->started_ = true;
            // This puts the component in its step lists, so its first update() comes in this same
            // frame, after start().
            refreshDispatch(*c);
            c->start();
        }
        startBatch_.clear();
        // Components enabled by a start step start on the next frame, like any other.
        break;
    }
    dispatch(kUpdateList, [](Component& c) { c.update(); });
}

void Scene::runRoutinesAndInvokes() {
    // Each kind is a separate pass, so a routine resumed by one may be resumed again by a later
    // one: after seconds(), an until() whose condition already holds goes on in the same frame.
    resumeDue(detail::WaitKind::ScaledTime);
    resumeDue(detail::WaitKind::RealTime);
    resumeDue(detail::WaitKind::NextFrame);
    resumeDue(detail::WaitKind::Until);

    // Delayed calls due now, earliest first; each scheduled call runs once.
    for (;;) {
        // The search starts over after each call because the called method may add or cancel
        // entries. Equal due times go in scheduling order.
        auto best = invokes_.end();
        for (auto it = invokes_.begin(); it != invokes_.end(); ++it)
            if (it->due <= time_.time + 1e-9 && (best == invokes_.end() || it->due < best->due ||
                                                  (it->due == best->due && it->seq < best->seq)))
                best = it;
        if (best == invokes_.end()) break;
        const std::string& method = *best->method;  // interned: stays put when the list moves
        Component* c = best->owner.get();
        const float repeat = best->repeat;
        if (repeat > 0.0f) {
            // The next time counts from the last due time, not from now, so repeats do not drift.
            // With a repeat of 0.5 first due at 1.0, a frame at 2.1 runs it for 1.0, 1.5 and 2.0
            // and leaves 2.5.
            best->due += repeat;
            best->seq = ++invokeSeq_;
        } else {
            invokes_.erase(best);
        }
        if (!c || c->destroyed_) continue;
        if (!c->callMethod(method)) Log::warn("invoke: {} has no method {}", c->name(), method);
        if (repeat > 0.0f && time_.timeScale <= 0.0f) break;
    }

    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].due <= time_.time + 1e-9) {
            GameObject* g = delayedDestroys_[i].object.get();
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
            // The object is only queued here; flushDestroyed() removes it later in the same
            // step().
            if (g) destroy(g);
        } else {
            ++i;
        }
    }
}

void Scene::runFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) step(frameSeconds);
}

void Scene::runFor(double seconds, float frameSeconds) {
    // Rounding matters because a float frame length is inexact: 1 second over 0.1f gives just
    // under 10, which truncation would turn into 9 frames.
    runFrames(static_cast<int>(std::llround(seconds / frameSeconds)), frameSeconds);
}

// --- routines -----------------------------------------------------------------------------

void detail::schedule(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> pred) {
    // A co_await names no scene, so the wait goes to the one made current last; step() does that
    // at the start of each frame.
    Scene* s = Scene::current();
    if (s) s->scheduleWait(h, kind, seconds, std::move(pred));
}

RoutineId Scene::startRoutine(Component& owner, Routine routine) {
    // An id of 0 means nothing was started; the refused routine is freed with the parameter.
    if (!routine.valid() || owner.destroyed_) return 0;
    RoutineId id = nextRoutine_++;
    Routine::Handle h = routine.release();
    h.promise().owner = &owner;
    h.promise().root = id;
    // Map nodes given back by dropRoot() are reused here, so starting a routine need not allocate
    // one.
    if (!spareRoots_.empty()) {
        auto node = std::move(spareRoots_.back());
        spareRoots_.pop_back();
        node.key() = id;
        node.mapped() = Root{h, &owner};
        roots_.insert(std::move(node));
    } else {
        roots_[id] = Root{h, &owner};
    }
    // The root must be in roots_ first, since resume() looks it up to free a routine that ends
    // without waiting. The returned id may thus name a finished routine, which stopRoutine()
    // ignores.
    resume(h, id);
    return id;
}

void Scene::reserveSteps(size_t more) {
    for (StepList& s : stepLists_) s.list.reserve(s.list.size() + more);
}

// Removes only the map entry and keeps its node for reuse; destroying the coroutine frame is up to
// the caller.
void Scene::dropRoot(std::unordered_map<RoutineId, Root>::iterator it) {
    if (spareRoots_.size() == spareRoots_.capacity()) spareRoots_.reserve(spareRoots_.size() * 2 + 16);
    spareRoots_.push_back(roots_.extract(it));
}

void Scene::resume(Routine::Handle h, RoutineId root) {
    h.resume();
    // The handle resumed may be an inner routine, which passes control to its parent when it ends.
    // So the root is tested for completion, not the handle.
    auto it = roots_.find(root);
    if (it != roots_.end() && it->second.handle.done()) {
        it->second.handle.destroy();
        dropRoot(it);
    }
}

void Scene::scheduleWait(Routine::Handle h, detail::WaitKind kind, double seconds, std::function<bool()> pred) {
    double now = kind == detail::WaitKind::RealTime ? time_.unscaledTime : time_.time;
    // The root id lets stopRoutine() find the waits of inner routines too. The wake time matters
    // only to the timed kinds: seconds(2) at time 10 wakes at 12.
    waits_.push_back(Wait{kind, h, h.promise().root, now + seconds, time_.frameCount, std::move(pred)});
}

void Scene::resumeDue(detail::WaitKind kind) {
    // Collect first: resumed routines add new waits, which must wait for a later pass.
    ScratchStack<Wait>::Lease dueLease(dueWaits_);
    std::vector<Wait>& due = *dueLease;
    for (size_t i = 0; i < waits_.size();) {
        Wait& w = waits_[i];
        bool ready = false;
        if (w.kind == kind) {
            switch (kind) {
            case detail::WaitKind::ScaledTime: ready = time_.time + 1e-9 >= w.wake; break;
            case detail::WaitKind::RealTime: ready = time_.unscaledTime + 1e-9 >= w.wake; break;
            // A wait made in frame 7 is ready from frame 8 on, even if this pass runs again in
            // frame 7.
            case detail::WaitKind::NextFrame: ready = time_.frameCount > w.frame; break;
            case detail::WaitKind::FixedStep: ready = true; break;
            case detail::WaitKind::Until: ready = !w.pred || w.pred(); break;
            }
        }
        if (ready) {
            due.push_back(std::move(w));
            waits_.erase(waits_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // A routine resumed earlier in this loop may have stopped a later one, whose handle would then
    // dangle; its missing root shows that.
    for (auto& w : due)
        if (roots_.count(w.root)) resume(w.handle, w.root);
}

void Scene::stopRoutine(RoutineId id) {
    auto it = roots_.find(id);
    if (it == roots_.end()) return;
    // The waits go first, as they hold handles into the frames about to be destroyed.
    std::erase_if(waits_, [id](const Wait& w) { return w.root == id; });
    Routine::Handle h = it->second.handle;
    // The entry leaves the map before the frame is destroyed, because destructors of the routine's
    // locals may call back into the scene and change roots_.
    dropRoot(it);
    h.destroy();
}

void Scene::stopRoutines(const Component& owner) {
    // The ids are gathered first because stopRoutine() removes entries from the map being walked.
    std::vector<RoutineId> ids;
    for (auto& [id, r] : roots_)
        if (r.owner == &owner) ids.push_back(id);
    for (RoutineId id : ids) stopRoutine(id);
}

// --- delayed calls ------------------------------------------------------------------------

void Scene::scheduleInvoke(Component& owner, std::string_view method, float delay, float repeat) {
    auto name = invokeNames_.find(method);
    if (name == invokeNames_.end()) name = invokeNames_.emplace(method).first;
    // The Handle tells whether the owner still lives when the call is due, while the raw pointer
    // serves for matching in cancelInvokes(). A negative delay counts as 0, and a repeat of 0 or
    // less means one call.
    invokes_.push_back(Invoke{Handle<Component>(&owner), &owner, &*name, time_.time + std::max(0.0f, delay),
                              repeat, ++invokeSeq_});
}

void Scene::cancelInvokes(const Component& owner, std::string_view method) {
    std::erase_if(invokes_, [&](const Invoke& i) { return i.ownerRaw == &owner && *i.method == method; });
}

void Scene::cancelInvokes(const Component& owner) {
    // Destroying a component comes through here, so no entry is left to match a later component at
    // the same address.
    std::erase_if(invokes_, [&](const Invoke& i) { return i.ownerRaw == &owner; });
}

bool Scene::isInvoking(const Component& owner, std::string_view method) const {
    // A single call is erased before its method runs, so the method sees false for itself; a
    // repeating one sees true.
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const Invoke& i) { return i.ownerRaw == &owner && *i.method == method; });
}

} // namespace eng
