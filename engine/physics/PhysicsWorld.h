#pragma once
// The physics of one scene, on Bullet: created on demand by the first collider or body.
// Each fixed step: colliders follow their objects' transforms, Bullet takes one step of the
// given seconds, dynamic bodies write their placement back, then trigger and collision
// enter / stay / exit are delivered to the components of both objects that override them, in
// the order of the colliders' creation ids. Trigger pairs of convex volumes are settled by a
// yes-or-no overlap test (TriggerOverlap.h), not by Bullet's contact manifolds.
#include "engine/core/Scene.h"
#include "engine/core/ScratchStack.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionDispatcher;
struct btBroadphasePair;
struct btDispatcherInfo;

namespace eng {

class Collider;
class Rigidbody;

class PhysicsWorld : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& of(Scene& scene) { return scene.ensureSystem<PhysicsWorld>(); }

    void onPhysicsStep(Scene& scene, float stepSeconds) override;

    // --- queries --------------------------------------------------------------------------
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance = Physics::kInfinity,
                 int layerMask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    int raycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                   float maxDistance = Physics::kInfinity, int layerMask = kAllLayers,
                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    void overlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask = kAllLayers,
                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    int overlapBounds(const Vec3& min, const Vec3& max, std::vector<BoundsHit>& out, int layerMask = kAllLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // --- settings -------------------------------------------------------------------------
    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);
    void ignoreLayerCollision(int a, int b, bool ignore);
    bool layersIgnored(int a, int b) const;
    bool queriesHitTriggers = true;
    // Solid colliders closer than this count as touching; triggers must overlap.
    float contactOffset = 0.01f;

    // Synchronise every collider with its transform now. Queries and moves do it lazily, once
    // per frame or step (and after anything of ours moved objects).
    void syncTransforms();
    void invalidateSync() { syncStale_ = true; }

    // --- inspection -----------------------------------------------------------------------
    // Registered colliders in registration order.
    std::vector<Collider*> colliders() const;
    size_t touchingPairs() const { return active_.size(); }
    std::vector<DebugSegment> debugLines() const;
    btDiscreteDynamicsWorld* bulletWorld() const;

    // --- used by Collider and Rigidbody ---------------------------------------------------
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);  // shape, trigger flag or centre changed
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    void bodyChanged(Rigidbody& b);     // kinematic flag or mass changed
    Vec3 sweepMove(Rigidbody& b, const Vec3& target);
    void flushExitsOf(Collider& c);      // the collider is being destroyed
    void forgetCollider(Collider& c);    // its memory goes: leave without callbacks
    void forgetBody(Rigidbody& b);
    bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    // The collider behind a Bullet object when a query with this mask may report it.
    Collider* queryable(const btCollisionObject* o, int layerMask, bool triggers) const;
    Collider* colliderOf(const btCollisionObject* o) const;

private:
    struct Impl;
    struct Pair {
        unsigned long long lo, hi;  // creation ids
        Collider* a;                // lower id
        Collider* b;
        bool trigger;
        int contactFirst;           // into contactStore_ (solid pairs), normals towards a
        int contactCount;
        bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    };
    enum class EventKind : std::uint8_t { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        Pair pair;
    };

    void ensureSynced();
    void syncCollider(Collider& c);
    void updateBox(btCollisionObject& o);
    void followBody(Rigidbody& b);
    Rigidbody* findBody(Collider& c) const;
    void rebind(Collider& c);                // re-evaluate its body, re-add as a follower
    void refreshBody(Rigidbody& b);          // pick its shape collider, re-add
    void reattachSubtree(GameObject& root);
    void buildShape(Collider& c);
    void addBulletObject(Collider& c);
    void removeBulletObject(Collider& c);
    void endContactsOf(Collider& c);         // move its touching pairs to the pending exits
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    Pair* addPair(Collider* c0, Collider* c1, bool trigger);  // into current_; null if it does not count
    void beginContacts();
    void collectContacts();
    void sortPairs();  // current_, by creation ids
    void dispatchContacts();
    void deliver(const Event& e);
    void deliverTo(GameObject& target, Collider& self, Collider& other, const Event& e, bool selfIsA);
    void deliverPendingExits();
    void writeBackBodies();
    void setAttached(Collider& c, Rigidbody* b);  // keeps the body's list of its colliders
    void dropCollider(Collider& c);
    template <class T> static void dropAt(std::vector<T*>& list, size_t& holes, T& item);
    template <class T> static void appendAt(std::vector<T*>& list, T& item);
    void dropBody(Rigidbody& b);

    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, 32> ignoredLayers_{};
    // Registered, in registration order. A removed entry is nulled at its index and the holes
    // squeezed out once they are a quarter of the list, so removal is O(1) on average.
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    size_t colliderHoles_ = 0;
    size_t bodyHoles_ = 0;
    std::vector<Pair> active_;            // touching after the last step, sorted
    std::vector<Pair> current_;
    std::vector<Pair> sortedPairs_;
    struct SortKey {
        unsigned long long key;
        std::uint32_t index;
    };
    std::vector<SortKey> sortKeys_, sortSpare_;
    std::vector<Event> events_;
    std::vector<Pair> pendingExits_;
    std::vector<ContactPoint> contactStore_;
    static constexpr int kMaxContactPoints = 8;  // of one pair, handed to a collision callback
    ScratchStack<Component*> recipientWalks_;
    ScratchStack<ContactPoint> contactWalks_;
    ScratchStack<Pair> exitWalks_;
    std::vector<Collider*> subtreeScratch_;
    std::vector<Transform*> changedScratch_;  // of syncTransforms
    std::vector<std::pair<int, Collider*>> movedColliders_;  // by their place in the lists below
    std::vector<std::pair<int, Rigidbody*>> movedBodies_;
    static constexpr int kWatchingCollider = 1, kWatchingBody = 2;
    std::vector<Rigidbody*> touchedScratch_;
    unsigned long long nextId_ = 1;
    bool syncStale_ = true;
    long long syncedFrame_ = -1;
    bool stepping_ = false;
    Scene* scene_ = nullptr;
};

} // namespace eng
