#pragma once
// The scene owns its objects and runs the frame:
//  1. input systems (platform events, joystick reports)
//  2. fixed steps due: components' fixedUpdate -> physics systems (step + contacts) -> routines
//     waiting for a fixed step
//  3. start of components enabled since the last frame, then every component's update
//  4. due routines and delayed calls; animation and navigation systems
//  5. every component's lateUpdate
//  6. deferred destruction; end-of-frame systems (store commit, rendering)
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/ScratchStack.h"
#include "engine/core/StringHash.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

class Scene;
class Prefab;

namespace detail {
size_t nextTypeSlot();
// A small number per component type, for the scene's per-type lists.
template <class T> size_t typeSlot() {
    static const size_t slot = nextTypeSlot();
    return slot;
}
} // namespace detail

// A platform service that joins the frame at fixed points (physics, navigation, animation,
// input, rendering, the store). Systems run in ascending `order` within each hook.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void onInput(Scene&) {}
    virtual void onPhysicsStep(Scene&, float stepSeconds) {}
    virtual void onAfterRoutines(Scene&, float deltaSeconds) {}
    virtual void onFrameEnd(Scene&) {}
    // Called when an object is about to be destroyed (its components still exist).
    virtual void onObjectDestroyed(Scene&, GameObject&) {}
    int order = 0;
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the game's static fronts (Time, Physics, Camera::main, tweens, shared
    // instances) talk to: the one stepping, or the one made current to be built. A new scene is
    // not current until it steps or is made so.
    static Scene* current();
    void makeCurrent();

    // --- objects --------------------------------------------------------------------------
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    GameObject* instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    GameObject* instantiate(const Prefab& prefab, Transform* parent = nullptr);
    // Deferred to the end of the frame (or after `delaySeconds` of game time); children go too.
    void destroy(GameObject* object, float delaySeconds = 0.0f);
    // Room in the per-frame step lists for this many more components: those a pool made and put
    // away before they started join the lists when first shown, without allocating then.
    void reserveSteps(size_t more);
    void destroy(Component* component);

    // While a build scope is open, new components wait for their wake-up until the scope closes,
    // so builders can set fields and add children first (prefabs use this).
    class BuildScope {
    public:
        explicit BuildScope(Scene& s) : s_(s) { ++s_.buildDepth_; }
        ~BuildScope() { s_.endBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    private:
        Scene& s_;
    };

    // Active objects only, first in creation order.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType() const {
        const OrderedList<Component>& list = typeList<T>();
        for (size_t i = 0; i < list.size(); ++i)
            if (Component* c = list.at(i); c && !c->destroyed_ && c->owner_->activeInHierarchy())
                return static_cast<T*>(c);
        return nullptr;
    }
    // Calls `f(T*)` for each, without building a list. Components `f` adds are visited too.
    template <class T, class F> void forEachObjectOfType(F&& f) const {
        const OrderedList<Component>& list = typeList<T>();
        for (size_t i = 0; i < list.size(); ++i)
            if (Component* c = list.at(i); c && !c->destroyed_ && c->owner_->activeInHierarchy())
                f(static_cast<T*>(c));
    }
    template <class T> std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        forEachObjectOfType<T>([&](T* t) { out.push_back(t); });
        return out;
    }
    size_t objectCount() const { return objects_.size() - objectHoles_; }
    size_t componentCount() const { return components_.live(); }
    // In creation order.
    const std::vector<std::shared_ptr<GameObject>>& objects() const {
        squeezeObjects();
        return objects_;
    }

    // Watched transforms (Transform::watch) whose placement changed since the last take, each
    // once, in the order of their first change; `out` is replaced.
    void takeChangedTransforms(std::vector<Transform*>& out);

    // --- frame ----------------------------------------------------------------------------
    void step(float unscaledDeltaSeconds);
    void runFrames(int frames, float frameSeconds);
    void runFor(double seconds, float frameSeconds);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // --- systems --------------------------------------------------------------------------
    void addSystem(std::shared_ptr<SceneSystem> system);
    template <class T> T* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    template <class T, class... Args> T& ensureSystem(Args&&... args) {
        if (auto* t = system<T>()) return *t;
        auto s = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *s;
        addSystem(std::move(s));
        return ref;
    }

    // One T per scene, made on first use: what an engine module keeps for each scene (its lists
    // of live renderers, canvases, buttons), gone with the scene after its objects.
    template <class T> T& perScene() const {
        const std::size_t id = detail::typeSlot<T>();
        if (id >= perScene_.size()) perScene_.resize(id + 1);
        if (!perScene_[id]) perScene_[id] = std::make_shared<T>();
        return *static_cast<T*>(perScene_[id].get());
    }

    // --- routines and delayed calls (used through Component) ------------------------------
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Component& owner);
    void scheduleWait(Routine::Handle h, detail::WaitKind kind, double seconds, std::function<bool()> pred);
    size_t liveRoutines() const { return roots_.size(); }

    void scheduleInvoke(Component& owner, std::string_view method, float delay, float repeat);
    void cancelInvokes(const Component& owner, std::string_view method);
    void cancelInvokes(const Component& owner);
    bool isInvoking(const Component& owner, std::string_view method) const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // Pointers in creation order (by sequence number) with O(1)-on-average removal: a removed
    // entry is nulled in place (found by binary search) and the holes are squeezed out once
    // they are a good part of the list. Entries added while the list is being walked at
    // `cursor` keep the walk on the same element.
    template <class T> class OrderedList {
    public:
        // The sequence number, with the top bit set while the walk calls the item (kept here,
        // so an entry that is skipped reads nothing else).
        class Entry {
        public:
            Entry(unsigned long long seq, T* it) : key_(seq | kOn), item(it) {}
            unsigned long long seq() const { return key_ & ~kOn; }
            bool on() const { return (key_ & kOn) != 0; }
            void setOn(bool on) { key_ = on ? (key_ | kOn) : (key_ & ~kOn); }

        private:
            static constexpr unsigned long long kOn = 1ull << 63;
            unsigned long long key_;

        public:
            T* item;
        };
        const std::vector<Entry>& entries() const { return v_; }
        size_t size() const { return v_.size(); }
        void reserve(size_t n) { v_.reserve(n); }
        size_t live() const { return v_.size() - holes_; }
        T* at(size_t i) const { return v_[i].item; }
        const Entry& entry(size_t i) const { return v_[i]; }
        void insert(unsigned long long seq, T* item, size_t* cursor) {
            if (v_.empty() || v_.back().seq() < seq) {
                v_.emplace_back(seq, item);
                return;
            }
            auto it = find(seq);
            const size_t pos = static_cast<size_t>(it - v_.begin());
            if (it != v_.end() && it->seq() == seq && !it->item) {
                it->item = item;
                it->setOn(true);
                --holes_;
            } else {
                v_.insert(it, Entry(seq, item));
            }
            if (cursor && *cursor != kNoCursor && pos <= *cursor) ++*cursor;
        }
        void setOn(unsigned long long seq, bool on) {
            auto it = find(seq);
            if (it != v_.end() && it->seq() == seq) it->setOn(on);
        }
        void remove(unsigned long long seq) {
            auto it = find(seq);
            if (it == v_.end() || it->seq() != seq || !it->item) return;
            it->item = nullptr;
            it->setOn(false);
            ++holes_;
        }
        // Squeezes holes and the entries `drop` refuses when enough have gathered.
        template <class Drop> bool squeeze(size_t stale, Drop&& drop) {
            if (holes_ + stale < 32 || (holes_ + stale) * 4 < v_.size()) return false;
            std::erase_if(v_, [&](const Entry& e) { return !e.item || drop(*e.item); });
            holes_ = 0;
            return true;
        }
        void clear() {
            v_.clear();
            holes_ = 0;
        }
        static constexpr size_t kNoCursor = ~size_t(0);

    private:
        typename std::vector<Entry>::iterator find(unsigned long long seq) {
            return std::lower_bound(v_.begin(), v_.end(), seq,
                                    [](const Entry& e, unsigned long long s) { return e.seq() < s; });
        }
        std::vector<Entry> v_;
        size_t holes_ = 0;
    };

    // The components of one asked-for type, kept from the first ask on: a query then walks its
    // matches, not the whole scene.
    struct TypeList {
        bool (*matches)(const Component&);
        OrderedList<Component> list;
    };
    template <class T> static bool isA(const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }
    template <class T> const OrderedList<Component>& typeList() const {
        static_assert(std::is_base_of_v<Component, T>);
        return typeList(detail::typeSlot<T>(), &isA<T>);
    }
    const OrderedList<Component>& typeList(size_t slot, bool (*matches)(const Component&)) const;
    mutable std::vector<std::unique_ptr<TypeList>> typeLists_;  // by type slot; null: never asked
    // Objects by tag, in creation order, for each tag asked for (kept from the first ask on).
    const OrderedList<GameObject>& tagList(std::string_view tag) const;
    void retag(GameObject& g, std::string_view before);
    void untag(GameObject& g);
    mutable std::unordered_map<std::string, OrderedList<GameObject>, StringHash, std::equal_to<>> tagLists_;
    // The list of the tag every object is made with, once asked for: making and freeing objects
    // then look no tag up.
    mutable OrderedList<GameObject>* untaggedList_ = nullptr;

    void registerComponent(Component& c);
    void endBuild();
    void activate(Component& c);  // wake-up and enable as the object's state allows
    void onActiveChanged(GameObject& g, bool nowActive);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void markForDestroy(GameObject& g);
    void flushDestroyed();
    void freeDestroyed();
    void squeezeObjects() const;
    // Puts a component into or out of the step lists after its state changed.
    void refreshDispatch(Component& c);
    template <class F> void dispatch(int list, F&& call);
    void unlist(Component& c);
    void collectPostOrder(GameObject& g);
    void runFixedSteps();
    void runStartsAndUpdates();
    void runRoutinesAndInvokes();
    void resumeDue(detail::WaitKind kind);
    void resume(Routine::Handle h, RoutineId root);

    mutable std::vector<std::shared_ptr<void>> perScene_;  // by detail::typeSlot
    TimeState time_;
    double fixedAccumulator_ = 0.0;
    mutable std::vector<std::shared_ptr<GameObject>> objects_;  // creation order; null: freed
    mutable size_t objectHoles_ = 0;
    unsigned long long nextSeq_ = 1;
    OrderedList<Component> components_;          // creation order
    // Components that override a step, in creation order; only dispatched ones are called.
    struct StepList {
        OrderedList<Component> list;
        size_t cursor = OrderedList<Component>::kNoCursor;
        size_t stale = 0;                        // entries of components not dispatched
    };
    StepList stepLists_[3];                      // bit k of Component::steps_: update, lateUpdate, fixedUpdate
    std::vector<Transform*> changedTransforms_;  // watched ones, see takeChangedTransforms
    std::vector<GameObject*> shedding_;          // objects with components to free
    std::vector<GameObject*> destroyOrder_;      // scratch of flushDestroyed
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;         // scratch of the start step
    std::vector<Component*> pendingAwake_;       // inside a build scope
    ScratchStack<Component*> componentWalks_;    // wake-up batches, activation and messages
    std::vector<GameObject*> pendingDestroy_;
    std::vector<GameObject*> destroyBatch_;      // scratch of flushDestroyed
    int buildDepth_ = 0;
    bool anyDestroyed_ = false;
    std::vector<std::shared_ptr<SceneSystem>> systems_;
    int systemPasses_ = 0;
    bool systemsUnsorted_ = false;
    void sortSystems();
    template <class F> void forEachSystem(F&& f);

    struct Root {
        Routine::Handle handle;
        Component* owner;
    };
    std::unordered_map<RoutineId, Root> roots_;
    // Entries of ended routines, kept to hold the next ones: starting a routine allocates nothing.
    std::vector<std::unordered_map<RoutineId, Root>::node_type> spareRoots_;
    void dropRoot(std::unordered_map<RoutineId, Root>::iterator it);

    RoutineId nextRoutine_ = 1;
    struct Wait {
        detail::WaitKind kind;
        Routine::Handle handle;
        RoutineId root;
        double wake;
        long long frame;
        std::function<bool()> pred;
    };
    std::vector<Wait> waits_;
    ScratchStack<Wait> dueWaits_;

    struct Invoke {
        Handle<Component> owner;
        const Component* ownerRaw;
        const std::string* method;  // interned in invokeNames_
        double due;
        float repeat;
        unsigned long long seq;
    };
    std::vector<Invoke> invokes_;
    unsigned long long invokeSeq_ = 0;
    // Every method name ever invoked, once: scheduling a call then makes no string.
    std::unordered_set<std::string, StringHash, std::equal_to<>> invokeNames_;
    struct DelayedDestroy {
        Handle<GameObject> object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
};

} // namespace eng
