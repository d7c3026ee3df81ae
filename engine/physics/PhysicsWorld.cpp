#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerOverlap.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

namespace eng {

namespace {
constexpr float kSkin = 0.001f;        // gap a swept move keeps to what stopped it
constexpr float kMaxRayLength = 1e5f;  // "unlimited" rays stop here
constexpr int kMaxSlideIterations = 4;
constexpr float kTeleport = 2.0f;      // kinematic moves longer than this per step carry no velocity

// Pairs need a body on one side, different bodies, and layers that collide.
struct PairFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept each other. A body without a shape collider is added with group
        // and mask 0, so it fails here and forms no pairs.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        return world->pairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                  static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// Receives Bullet's debug lines. debugLines points out at its result for the length of one call;
// drawLine must not run while it is null.
struct LineCollector : btIDebugDraw {
    std::vector<DebugSegment>* out = nullptr;
    std::uint32_t colour = 0;
    int mode = DBG_DrawWireframe;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
        out->push_back({bt::v(from), bt::v(to), colour});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char* text) override { Log::warn("bullet: {}", text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int m) override { mode = m; }
    int getDebugMode() const override { return mode; }
};

// The layer must lie in 0..31. The cast makes the shift unsigned, so mask -1 has every bit set and
// accepts all layers; mask 10 (binary 1010) accepts layers 1 and 3.
bool layerInMask(int layer, int mask) { return (static_cast<std::uint32_t>(mask) >> layer) & 1u; }
} // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        PhysicsWorld* world = nullptr;
    } dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    mutable LineCollector lines;
    // Proxies made since the last sync: their pairs are searched then, not as they are made,
    // so a pooled object shown and hidden again within a frame costs no search.
    std::vector<btCollisionObject*> unsearched;
    size_t unsearchedHoles = 0;

    void add(btCollisionObject& o, int group, int mask) {
        broadphase.m_deferedcollide = true;  // no search as the proxy is made
        if (auto* body = btRigidBody::upcast(&o)) world.addRigidBody(body, group, mask);
        else world.addCollisionObject(&o, group, mask);
        broadphase.m_deferedcollide = false;
        // Its place in the list rides on the object, so removing it is a look, not a walk.
        o.setUserIndex3(-1);
        if (!group || !mask) return;
        o.setUserIndex3(static_cast<int>(unsearched.size()));
        unsearched.push_back(&o);
    }
    void remove(btCollisionObject& o) {
        if (auto* body = btRigidBody::upcast(&o)) world.removeRigidBody(body);
        else world.removeCollisionObject(&o);
        const int at = o.getUserIndex3();
        if (at >= 0 && static_cast<size_t>(at) < unsearched.size() && unsearched[static_cast<size_t>(at)] == &o) {
            unsearched[static_cast<size_t>(at)] = nullptr;
            // A world that is neither stepped nor asked anything keeps the list short.
            if (++unsearchedHoles > 64 && unsearchedHoles * 2 > unsearched.size()) {
                std::erase(unsearched, nullptr);
                for (size_t i = 0; i < unsearched.size(); ++i) unsearched[i]->setUserIndex3(static_cast<int>(i));
                unsearchedHoles = 0;
            }
        }
        o.setUserIndex3(-1);
    }
    // The pairs of the proxies made since the last sync, as Bullet searches those of a moved one.
    void searchUnsearched() {
        struct NewPairs : btDbvt::ICollide {
            btDbvtBroadphase* bp;
            btDbvtProxy* proxy;
            void Process(const btDbvtNode* n) override {
                auto* other = static_cast<btDbvtProxy*>(n->data);
                if (other == proxy) return;
                btDbvtProxy *a = proxy, *b = other;
                if (a->m_uniqueId > b->m_uniqueId) std::swap(a, b);
                bp->m_paircache->addOverlappingPair(a, b);
                ++bp->m_newpairs;
            }
        } found;
        found.bp = &broadphase;
        for (btCollisionObject* o : unsearched) {
            if (!o) continue;
            o->setUserIndex3(-1);
            found.proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
            if (!found.proxy) continue;
            const btDbvtVolume box = btDbvtVolume::FromMM(found.proxy->m_aabbMin, found.proxy->m_aabbMax);
            broadphase.m_sets[0].collideTV(broadphase.m_sets[0].m_root, box, found);
            broadphase.m_sets[1].collideTV(broadphase.m_sets[1].m_root, box, found);
        }
        unsearched.clear();
        unsearchedHoles = 0;
    }

    Impl() {
        // Pairs are searched as boxes move, for the movers only: a crowd among hundreds of
        // resting volumes costs its own moves, not a walk of both trees every step. The step
        // updates the boxes of bodies and what follows them; resting colliders are updated by
        // us when their objects move (see syncCollider).
        broadphase.m_deferedcollide = false;
        world.setForceUpdateAllAabbs(false);
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    order = -100;
    // Per-step lists at a crowded fight's size from the start, not grown during it.
    contactStore_.reserve(16384);
    current_.reserve(4096);
    sortedPairs_.reserve(4096);
    sortKeys_.reserve(4096);
    sortSpare_.reserve(4096);
    active_.reserve(4096);
    events_.reserve(8192);
    movedColliders_.reserve(1024);
    movedBodies_.reserve(1024);
    pendingExits_.reserve(256);
    impl_->filter.world = this;
    impl_->dispatcher.world = this;
    impl_->dispatcher.setNearCallback(&PhysicsWorld::nearCallback);
    impl_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->world.setGravity(bt::v(gravity_));
    impl_->world.setDebugDrawer(&impl_->lines);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders and bodies that outlive the world only forget it.
    for (Collider* c : colliders_) {
        if (!c) continue;
        removeBulletObject(*c);
        c->world_ = nullptr;
        c->registered_ = false;
        c->primary_ = false;
        c->attached_ = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        if (!b) continue;
        if (b->body_ && b->body_->isInWorld()) impl_->remove(*b->body_);
        b->world_ = nullptr;
        b->registered_ = false;
        b->primary_ = nullptr;
        b->colliders_.clear();
    }
}

std::vector<Collider*> PhysicsWorld::colliders() const {
    std::vector<Collider*> out;
    out.reserve(colliders_.size() - colliderHoles_);
    for (Collider* c : colliders_)
        if (c) out.push_back(c);
    return out;
}

// The one place that links a collider to a body while both live: it keeps attached_ and the body's
// colliders_ list in agreement. Passing null only detaches.
void PhysicsWorld::setAttached(Collider& c, Rigidbody* b) {
    if (c.attached_ == b) return;
    if (c.attached_) std::erase(c.attached_->colliders_, &c);
    c.attached_ = b;
    if (b) b->colliders_.push_back(&c);
}

// Nulls the entry at the item's index; squeezes the holes once they are a quarter of the list.
template <class T> void PhysicsWorld::dropAt(std::vector<T*>& list, size_t& holes, T& item) {
    if (item.worldIndex_ < 0) return;
    item.transform().unwatch(item);
    list[static_cast<size_t>(item.worldIndex_)] = nullptr;
    item.worldIndex_ = -1;
    if (++holes < 16 || holes * 4 < list.size()) return;
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) list[i]->worldIndex_ = static_cast<int>(i);
    holes = 0;
}

template <class T> void PhysicsWorld::appendAt(std::vector<T*>& list, T& item) {
    item.worldIndex_ = static_cast<int>(list.size());
    list.push_back(&item);
    // Its moves are then listed for syncTransforms.
    item.transform().watch(item, std::is_same_v<T, Collider> ? kWatchingCollider : kWatchingBody);
}

void PhysicsWorld::dropCollider(Collider& c) { dropAt(colliders_, colliderHoles_, c); }
void PhysicsWorld::dropBody(Rigidbody& b) { dropAt(bodies_, bodyHoles_, b); }

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() const { return &impl_->world; }

// Relies on the user pointer that addBulletObject and refreshBody set. It is null for a body
// without a shape collider, so callers must check.
Collider* PhysicsWorld::colliderOf(const btCollisionObject* o) const {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

// Says whether two objects may touch. Two colliders without a body never pair, nor do two on the
// same body. Layers are taken as last synchronised, so a layer change counts only after
// syncCollider has rebound the collider.
bool PhysicsWorld::pairAllowed(const btCollisionObject* oa, const btCollisionObject* ob) const {
    Collider* a = colliderOf(oa);
    Collider* b = colliderOf(ob);
    if (!a || !b) return false;
    if (!a->attached_ && !b->attached_) return false;
    if (a->attached_ == b->attached_) return false;
    return !layersIgnored(a->syncedLayer_, b->syncedLayer_);
}

// The common filter of rays and overlaps: the collider must be registered, on a layer in the mask
// and, unless triggers are wanted, solid. Null means skip it.
Collider* PhysicsWorld::queryable(const btCollisionObject* o, int layerMask, bool triggers) const {
    Collider* c = colliderOf(o);
    if (!c || !c->registered_ || !layerInMask(c->syncedLayer_, layerMask)) return nullptr;
    return triggers || !c->trigger_ ? c : nullptr;
}

// --- settings -----------------------------------------------------------------------------

void PhysicsWorld::setGravity(const Vec3& g) {
    gravity_ = g;
    impl_->world.setGravity(bt::v(g));
    // Bodies carry BT_DISABLE_WORLD_GRAVITY, so Bullet does not pass the new value on to them;
    // each one has to apply its parameters again.
    for (Rigidbody* b : bodies_)
        if (b) b->applyParams();
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    // Kept symmetric so that layersIgnored needs one lookup: ignoring layers 3 and 5 sets bit 5 in
    // entry 3 and bit 3 in entry 5.
    if (ignore) {
        ignoredLayers_[a] |= 1u << b;
        ignoredLayers_[b] |= 1u << a;
    } else {
        ignoredLayers_[a] &= ~(1u << b);
        ignoredLayers_[b] &= ~(1u << a);
    }
    // Pairs are filtered when they form: re-add everything on the two layers.
    std::vector<Collider*> affected;
    for (Collider* c : colliders_)
        if (c && (c->syncedLayer_ == a || c->syncedLayer_ == b)) affected.push_back(c);
    std::vector<Rigidbody*> touched;
    for (Collider* c : affected) {
        Rigidbody* before = c->attached_;
        // Taking the object out of Bullet drops its existing pairs, and adding it again sends new
        // ones through the filter.
        rebind(*c);
        if (before) touched.push_back(before);
        if (c->attached_) touched.push_back(c->attached_);
    }
    for (Rigidbody* r : touched)
        if (r->registered_) refreshBody(*r);
}

bool PhysicsWorld::layersIgnored(int a, int b) const {
    // Layers outside 0..31 have no entry and count as not ignored.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignoredLayers_[a] >> b) & 1u;
}

// --- registration -------------------------------------------------------------------------

Rigidbody* PhysicsWorld::findBody(Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (auto& comp : t->gameObject().components()) {
            if (comp->destroyed()) continue;
            if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && r->registered_ && r->world_ == this) return r;
        }
    }
    return nullptr;
}

// Must run before the shape is handed to Bullet. It frees the old shape when it builds a new one,
// so nothing in the world may still point at the old one; colliderChanged takes the object out
// first for this reason.
void PhysicsWorld::buildShape(Collider& c) {
    // A collider enabled again at its old size keeps its shape: pooled objects come and go
    // without building one each time.
    const Vec3 scale = glm::abs(c.transform().lossyScale());
    if (c.shape_ && !c.shapeStale_ && !glm::any(glm::greaterThan(glm::abs(scale - c.shapeScale_), Vec3(1e-5f)))) return;
    c.shapeScale_ = scale;
    c.shape_ = c.createShape(scale);
    c.shapeStale_ = false;
}

void PhysicsWorld::addBulletObject(Collider& c) {
    if (c.primary_) return;
    if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    if (o.getBroadphaseHandle()) impl_->remove(o);
    o.setCollisionShape(c.shape_.get());
    int flags = 0;
    if (c.trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= c.attached_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    o.setUserPointer(&c);
    // A solid part of a body takes part in every step; a resting collider only waits to be
    // met, and so does a trigger, whose pairs are settled without Bullet's activity test: the
    // step leaves their boxes alone, and syncCollider moves them when their objects move.
    o.forceActivationState(c.attached_ && !c.trigger_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    Mat4 m = c.volumeToWorld();
    o.setWorldTransform(bt::xf(Vec3(m[3]), c.transform().rotation()));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    c.syncedVersion_ = c.transform().version();
    impl_->add(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::removeBulletObject(Collider& c) {
    if (c.object_ && c.object_->getBroadphaseHandle()) impl_->remove(*c.object_);
}

// Takes the collider out, finds its body again, records layer and parent and puts it back. It is
// the answer to a change of layer or parent, where moving the object would not be enough. It
// always returns as an object of its own first; refreshBody may then make it the primary.
void PhysicsWorld::rebind(Collider& c) {
    Rigidbody* old = c.attached_;
    if (c.primary_) {
        c.primary_ = false;
        if (old) old->primary_ = nullptr;
    } else {
        removeBulletObject(c);
    }
    setAttached(c, findBody(c));
    c.syncedLayer_ = c.gameObject().layer();
    c.syncedParent_ = c.transform().parent();
    addBulletObject(c);
    // The body left behind may need another shape collider, or none; the same body is refreshed
    // just once, below.
    if (old && old != c.attached_ && old->registered_) refreshBody(*old);
    if (c.attached_) refreshBody(*c.attached_);
}

void PhysicsWorld::refreshBody(Rigidbody& b) {
    btRigidBody* body = b.body_.get();
    btVector3 lin = body->getLinearVelocity(), ang = body->getAngularVelocity();
    if (body->isInWorld()) impl_->remove(*body);

    Collider* want = nullptr;
    for (auto& comp : b.gameObject().components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || comp->destroyed() || !c->registered_ || c->trigger_ || !c->convex() || c->attached_ != &b) continue;
        if (!want || c->id_ < want->id_) want = c;
    }
    Collider* old = b.primary_;
    if (old && old != want) {
        old->primary_ = false;
        b.primary_ = nullptr;
        if (old->registered_) addBulletObject(*old);
    }
    if (want && want != old) {
        removeBulletObject(*want);
        want->primary_ = true;
    }
    b.primary_ = want;

    btCollisionShape* shape = want ? want->shape_.get() : b.emptyShape_.get();
    body->setCollisionShape(shape);
    body->setUserPointer(want);
    float mass = b.kinematic_ ? 0.0f : b.mass_;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) {
        if (want) shape->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(mass, mass, mass) * 0.1f;
    }
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->forceActivationState(DISABLE_DEACTIVATION);

    Transform& t = b.transform();
    btTransform xf = want ? bt::xf(Vec3(want->volumeToWorld()[3]), t.rotation()) : bt::xf(t.position(), t.rotation());
    body->setWorldTransform(xf);
    body->setInterpolationWorldTransform(xf);
    if (want) want->syncedVersion_ = t.version();
    // Continuous collision keeps fast dynamic bodies from tunnelling through thin walls.
    if (want && !b.kinematic_) {
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        float r = 0.5f * std::min({mx.x() - mn.x(), mx.y() - mn.y(), mx.z() - mn.z()});
        body->setCcdMotionThreshold(r * 0.5f);
        body->setCcdSweptSphereRadius(r * 0.8f);
    } else {
        body->setCcdMotionThreshold(0);
    }
    b.applyParams();
    impl_->add(*body, want ? btBroadphaseProxy::DefaultFilter : 0, want ? btBroadphaseProxy::AllFilter : 0);
    if (!b.kinematic_) {
        body->setLinearVelocity(lin * body->getLinearFactor());
        body->setAngularVelocity(ang * body->getAngularFactor());
    } else {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

// Run after a body appears or disappears on root: each registered collider at or below it looks
// for its body again. Colliders whose body stays the same are left untouched, with their pairs
// intact.
void PhysicsWorld::reattachSubtree(GameObject& root) {
    std::vector<Rigidbody*>& touched = touchedScratch_;
    touched.clear();
    root.getComponentsInChildren<Collider>(subtreeScratch_, true);
    for (Collider* c : subtreeScratch_) {
        if (!c->registered_ || c->world_ != this) continue;
        Rigidbody* now = findBody(*c);
        if (now == c->attached_) continue;
        Rigidbody* before = c->attached_;
        // Either way the collider is out of its old role before it changes body. A former primary
        // has no own object in the world, so only the flags need clearing.
        if (c->primary_) {
            c->primary_ = false;
            if (before) before->primary_ = nullptr;
        } else {
            removeBulletObject(*c);
        }
        setAttached(*c, now);
        addBulletObject(*c);
        if (before) touched.push_back(before);
        if (now) touched.push_back(now);
    }
    // Refreshing waits until the whole subtree is moved, so that each body chooses its shape from
    // the final set. A body listed twice is just refreshed twice.
    for (Rigidbody* r : touched)
        if (r->registered_) refreshBody(*r);
}

// The order counts: registered_ must be set before refreshBody, which ignores unregistered
// colliders, and the shape and the body must be known before addBulletObject reads them. A second
// call does nothing.
void PhysicsWorld::addCollider(Collider& c) {
    if (c.registered_) return;
    if (!scene_) scene_ = &c.scene();
    c.world_ = this;
    // The id is given once and kept through disabling, so the contact and query order stays the
    // same when a pooled collider returns.
    if (!c.id_) c.id_ = nextId_++;
    c.registered_ = true;
    appendAt(colliders_, c);
    buildShape(c);
    setAttached(c, findBody(c));
    c.syncedLayer_ = c.gameObject().layer();
    c.syncedParent_ = c.transform().parent();
    addBulletObject(c);
    if (c.attached_) refreshBody(*c.attached_);
    syncStale_ = true;
}

// Takes the collider out while it stays alive. Its open contacts become pending exits, so the
// other side still hears about the end. world_ stays set, which lets onDestroy and the destructor
// find this world later.
void PhysicsWorld::removeCollider(Collider& c) {
    if (!c.registered_) return;
    endContactsOf(c);
    // Cleared before refreshBody below, which would otherwise choose this collider as the primary
    // again.
    c.registered_ = false;
    Rigidbody* b = c.attached_;
    if (c.primary_) {
        c.primary_ = false;
        if (b) {
            b->primary_ = nullptr;
            refreshBody(*b);
        }
    } else {
        removeBulletObject(c);
    }
    setAttached(c, nullptr);
    dropCollider(c);
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (!c.registered_) return;
    Rigidbody* b = c.attached_;
    if (c.primary_) {
        // Swap the shape under the body: take it out first so Bullet forgets the old one.
        btRigidBody* body = b->body_.get();
        if (body->isInWorld()) impl_->remove(*body);
        body->setCollisionShape(b->emptyShape_.get());
        buildShape(c);
        refreshBody(*b);
        return;
    }
    removeBulletObject(c);
    buildShape(c);
    addBulletObject(c);
    if (b) refreshBody(*b);  // a trigger flag change can change the body's shape collider
}

void PhysicsWorld::addBody(Rigidbody& b) {
    if (b.registered_) return;
    if (!scene_) scene_ = &b.scene();
    b.world_ = this;
    if (!b.id_) b.id_ = nextId_++;
    b.registered_ = true;
    appendAt(bodies_, b);
    if (!b.emptyShape_) b.emptyShape_ = std::make_unique<btEmptyShape>();
    if (!b.body_) {
        btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, b.emptyShape_.get());
        b.body_ = std::make_unique<btRigidBody>(info);
    }
    b.body_->setLinearVelocity(bt::v(b.storedVelocity_));
    b.body_->setAngularVelocity(bt::v(b.storedAngular_));
    b.writtenVersion_ = ~0ull;
    b.transform().noteChange();  // the next sync places it, moved or not
    refreshBody(b);
    reattachSubtree(b.gameObject());
    syncStale_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& b) {
    if (!b.registered_) return;
    btRigidBody* body = b.body_.get();
    b.storedVelocity_ = bt::v(body->getLinearVelocity());
    b.storedAngular_ = bt::v(body->getAngularVelocity());
    if (body->isInWorld()) impl_->remove(*body);
    b.registered_ = false;
    if (Collider* p = b.primary_) {
        p->primary_ = false;
        b.primary_ = nullptr;
        addBulletObject(*p);
    }
    dropBody(b);
    reattachSubtree(b.gameObject());
    // Anything still pointing at the body (a collider outside the subtree) lets go, in the
    // order the colliders joined the world.
    std::vector<Collider*>& left = subtreeScratch_;
    left = b.colliders_;
    std::sort(left.begin(), left.end(), [](const Collider* x, const Collider* y) { return x->worldIndex_ < y->worldIndex_; });
    for (Collider* c : left) rebind(*c);
}

void PhysicsWorld::bodyChanged(Rigidbody& b) {
    if (b.registered_) refreshBody(b);
}

void PhysicsWorld::forgetCollider(Collider& c) {
    auto involves = [&](const Pair& p) { return p.a == &c || p.b == &c; };
    std::erase_if(active_, involves);
    std::erase_if(pendingExits_, involves);
    if (c.primary_ && c.attached_) {
        Rigidbody& b = *c.attached_;
        btRigidBody* body = b.body_.get();
        bool wasIn = body->isInWorld();
        if (wasIn) impl_->remove(*body);
        body->setCollisionShape(b.emptyShape_.get());
        body->setUserPointer(nullptr);
        b.primary_ = nullptr;
        if (wasIn) impl_->add(*body, 0, 0);
    } else {
        removeBulletObject(c);
    }
    c.primary_ = false;
    c.registered_ = false;
    setAttached(c, nullptr);
    c.world_ = nullptr;
    dropCollider(c);
}

void PhysicsWorld::forgetBody(Rigidbody& b) {
    if (b.body_ && b.body_->isInWorld()) impl_->remove(*b.body_);
    // Only bookkeeping here: during scene teardown transforms of other objects may be gone.
    for (Collider* c : b.colliders_) {
        c->attached_ = nullptr;
        c->primary_ = false;
    }
    b.colliders_.clear();
    b.primary_ = nullptr;
    b.registered_ = false;
    b.world_ = nullptr;
    dropBody(b);
}

// --- transforms ---------------------------------------------------------------------------

void PhysicsWorld::syncCollider(Collider& c) {
    const GameObject& g = c.gameObject();
    const Transform& t = g.transform();
    const unsigned long long version = t.version();
    const int layer = g.layer();
    if (version == c.syncedVersion_ && layer == c.syncedLayer_) return;
    if (layer != c.syncedLayer_ || t.parent() != c.syncedParent_) {
        rebind(c);
        return;
    }
    c.syncedVersion_ = version;
    Vec3 scale = glm::abs(t.lossyScale());
    if (glm::any(glm::greaterThan(glm::abs(scale - c.shapeScale_), Vec3(1e-5f)))) {
        colliderChanged(c);
        return;
    }
    const Mat4& m = t.localToWorld();
    Vec3 pos = c.center_ == Vec3(0.0f) ? Vec3(m[3]) : Vec3(m * Vec4(c.center_, 1.0f));
    btTransform xf = bt::xf(pos, t.rotation());
    if (c.primary_) {
        Rigidbody& b = *c.attached_;
        if (t.version() == b.writtenVersion_) return;  // our own write-back
        btRigidBody* body = b.body_.get();
        body->setWorldTransform(xf);
        // A kinematic body's move becomes its velocity for the next step (Bullet derives it
        // from the last step's placement), so what it walks into is pushed, not squeezed out.
        // Long jumps are teleports.
        if (!b.kinematic_ || (xf.getOrigin() - body->getInterpolationWorldTransform().getOrigin()).length() > kTeleport)
            body->setInterpolationWorldTransform(xf);
        if (!stepping_) impl_->world.updateSingleAabb(body);  // the step updates every box itself
    } else if (c.object_) {
        c.object_->setWorldTransform(xf);
        c.object_->setInterpolationWorldTransform(xf);
        // The step updates the boxes of the solid parts of bodies; the others are ours.
        if (!stepping_ || !c.attached_ || c.trigger_) updateBox(*c.object_);
    }
}

// A resting collider that turns in place (a spinning pickup) keeps its box: telling the
// broadphase anyway would move it among the moving ones and search its pairs every step.
void PhysicsWorld::updateBox(btCollisionObject& o) {
    btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (!proxy) return;
    btVector3 mn, mx;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
    // With the margin the world adds to every box (what updateSingleAabb does for these).
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    mn -= margin;
    mx += margin;
    if (mn == proxy->m_aabbMin && mx == proxy->m_aabbMax) return;
    impl_->broadphase.setAabb(proxy, mn, mx, &impl_->dispatcher);
}

void PhysicsWorld::followBody(Rigidbody& b) {
    const Transform& t = b.transform();
    if (t.version() == b.writtenVersion_) return;
    btTransform xf = bt::xf(t.position(), t.rotation());
    b.body_->setWorldTransform(xf);
    b.body_->setInterpolationWorldTransform(xf);
    b.writtenVersion_ = t.version();
}

void PhysicsWorld::syncTransforms() {
    if (!scene_) {
        // Index loop: a layer or parent change re-adds colliders but never reorders the list.
        for (size_t i = 0; i < colliders_.size(); ++i)
            if (Collider* c = colliders_[i]) syncCollider(*c);
        // Bodies without a shape collider still follow their objects.
        for (Rigidbody* b : bodies_)
            if (b && !b->primary_) followBody(*b);
    } else {
        // Only what changed since the last sync, in the order of the lists above, as a walk over
        // everything would meet them: the order Bullet is told things in shapes its tree.
        scene_->takeChangedTransforms(changedScratch_);
        movedColliders_.clear();
        movedBodies_.clear();
        for (Transform* t : changedScratch_)
            t->forEachWatcher([&](const Transform::Watcher& w) {
                if (w.kind == kWatchingCollider) {
                    auto* c = static_cast<Collider*>(w.component);
                    if (c->world_ == this && c->worldIndex_ >= 0) movedColliders_.emplace_back(c->worldIndex_, c);
                } else if (auto* b = static_cast<Rigidbody*>(w.component); b->world_ == this && b->worldIndex_ >= 0 && !b->primary_) {
                    movedBodies_.emplace_back(b->worldIndex_, b);
                }
            });
        std::sort(movedColliders_.begin(), movedColliders_.end());
        std::sort(movedBodies_.begin(), movedBodies_.end());
        for (auto [index, c] : movedColliders_)
            if (c->registered_ && c->worldIndex_ >= 0) syncCollider(*c);
        for (auto [index, b] : movedBodies_)
            if (b->registered_ && b->worldIndex_ >= 0 && !b->primary_) followBody(*b);
        // Whatever was listed is brought up to date, so its next move lists it again.
        for (Transform* t : changedScratch_) t->version();
    }
    impl_->searchUnsearched();
    syncStale_ = false;
    syncedFrame_ = scene_ ? scene_->time().frameCount : -1;
}

void PhysicsWorld::ensureSynced() {
    if (syncStale_ || !scene_ || scene_->time().frameCount != syncedFrame_) syncTransforms();
}

// Copies the simulated placement of dynamic bodies to their objects. Kinematic bodies are skipped
// because their objects lead and Bullet follows.
void PhysicsWorld::writeBackBodies() {
    for (Rigidbody* b : bodies_) {
        if (!b || b->kinematic_) continue;
        btRigidBody* body = b->body_.get();
        const btTransform& xf = body->getWorldTransform();
        Quat rot = bt::q(xf.getRotation());
        Vec3 pos = bt::v(xf.getOrigin());
        Transform& t = b->transform();
        // The body sits at the volume's centre, so the turned and scaled offset comes off:
        // unrotated, with centre (0, 1, 0), scale 2 and a body at height 5, the object goes to
        // height 3.
        if (Collider* p = b->primary_) pos -= rot * (p->center_ * glm::abs(t.lossyScale()));
        if (t.version() == b->writtenVersion_) {
            // Unmoved since our last write: skip the transform update when nothing changed.
            const Mat4& w = t.localToWorld();
            if (Vec3(w[3]) == pos && (b->constraints_ & RigidbodyConstraints::FreezeRotation) ==
                                         RigidbodyConstraints::FreezeRotation)
                continue;
        }
        // All bits of FreezeRotation must be set. The object's rotation is then left exactly as it
        // was, free of rounding from the trip through Bullet.
        if ((b->constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation)
            t.setPosition(pos);
        else
            t.setPositionAndRotation(pos, rot);
        // Both records mark this version as ours, so the next sync does not take the write for a
        // move from outside.
        b->writtenVersion_ = t.version();
        if (Collider* p = b->primary_) p->syncedVersion_ = t.version();
    }
}

// --- the step -----------------------------------------------------------------------------

void PhysicsWorld::onPhysicsStep(Scene& scene, float dt) {
    scene_ = &scene;
    stepping_ = true;
    syncTransforms();
    stepping_ = false;
    for (Rigidbody* b : bodies_) {
        if (b && b->pendingForce_ != Vec3(0.0f)) {
            if (!b->kinematic_) b->body_->applyCentralForce(bt::v(b->pendingForce_));
            b->pendingForce_ = Vec3(0.0f);
        }
    }
    beginContacts();  // the step's trigger overlaps are listed while it runs
    impl_->world.stepSimulation(dt, 0, dt);
    collectContacts();
    writeBackBodies();
    syncStale_ = true;
    dispatchContacts();
}

// Every contact event of the step, from one place: the pairs touching before (active_) and
// after (current_) the step give the enters, stays and exits, delivered in pair order after
// the exits of colliders disabled since the last step. Callbacks may disable or destroy
// colliders; their exits follow, round after round. A pair ends once and only a step makes new
// ones, so the rounds stop.
void PhysicsWorld::dispatchContacts() {
    events_.clear();
    size_t i = 0, j = 0;
    while (i < active_.size() || j < current_.size()) {
        if (j == current_.size() || (i < active_.size() && active_[i] < current_[j])) {
            events_.push_back({EventKind::Exit, active_[i++]});
        } else if (i == active_.size() || current_[j] < active_[i]) {
            events_.push_back({EventKind::Enter, current_[j++]});
        } else {
            if (active_[i].trigger != current_[j].trigger) {
                events_.push_back({EventKind::Exit, active_[i]});
                events_.push_back({EventKind::Enter, current_[j]});
            } else {
                events_.push_back({EventKind::Stay, current_[j]});
            }
            ++i;
            ++j;
        }
    }
    active_.swap(current_);

    deliverPendingExits();
    for (size_t k = 0; k < events_.size(); ++k) {
        const Event& e = events_[k];
        if (e.kind != EventKind::Exit && (!e.pair.a->registered_ || !e.pair.b->registered_)) {
            // A callback disabled one side first; an enter it never saw needs no exit.
            if (e.kind == EventKind::Enter)
                std::erase_if(pendingExits_, [&](const Pair& p) { return p.lo == e.pair.lo && p.hi == e.pair.hi; });
            continue;
        }
        deliver(e);
    }
    while (!pendingExits_.empty()) deliverPendingExits();
}

// Trigger pairs of two convex volumes are settled here, by a yes-or-no overlap, without a
// manifold; everything else goes the usual way. Triggers rest between our syncs, so Bullet's
// test of whether either side is awake does not apply to them.
void PhysicsWorld::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool trigger = (o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (!trigger) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (!pair.m_algorithm) {
        if (Overlap o = triggerOverlap(*o0, *o1); o != Overlap::Unknown) {
            if (o == Overlap::Yes) {
                PhysicsWorld& w = *static_cast<Impl::Dispatcher&>(dispatcher).world;
                w.addPair(w.colliderOf(o0), w.colliderOf(o1), true);
            }
            return;
        }
    }
    // A trigger against a mesh: Bullet's contacts, read back by collectContacts.
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm) pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;
    btManifoldResult result(&w0, &w1);
    pair.m_algorithm->processCollision(&w0, &w1, info, &result);
}

PhysicsWorld::Pair* PhysicsWorld::addPair(Collider* c0, Collider* c1, bool trigger) {
    if (!c0 || !c1 || c0 == c1 || !c0->registered_ || !c1->registered_) return nullptr;
    const bool zeroIsA = c0->id_ < c1->id_;
    Pair& p = current_.emplace_back();
    p.a = zeroIsA ? c0 : c1;
    p.b = zeroIsA ? c1 : c0;
    p.lo = p.a->id_;
    p.hi = p.b->id_;
    p.trigger = trigger;
    p.contactFirst = static_cast<int>(contactStore_.size());
    p.contactCount = 0;
    return &p;
}

void PhysicsWorld::beginContacts() {
    current_.clear();
    contactStore_.clear();
}

void PhysicsWorld::collectContacts() {
    btCollisionDispatcher& d = impl_->dispatcher;
    int n = d.getNumManifolds();
    for (int m = 0; m < n; ++m) {
        btPersistentManifold* man = d.getManifoldByIndexInternal(m);
        int np = man->getNumContacts();
        if (np == 0) continue;
        Collider* c0 = colliderOf(man->getBody0());
        Collider* c1 = colliderOf(man->getBody1());
        if (!c0 || !c1) continue;
        bool trigger = c0->trigger_ || c1->trigger_;
        float minD = INFINITY;
        for (int k = 0; k < np; ++k) minD = std::min(minD, man->getContactPoint(k).getDistance());
        if (trigger ? !(minD < 0.0f) : !(minD < contactOffset)) continue;
        Pair* p = addPair(c0, c1, trigger);
        if (!p || trigger) continue;
        const bool zeroIsA = p->a == c0;
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& cp = man->getContactPoint(k);
            if (!(cp.getDistance() < contactOffset)) continue;
            // Bullet's normal points from body 1 to body 0; store it pointing towards a.
            Vec3 nrm = bt::v(cp.m_normalWorldOnB);
            if (!zeroIsA) nrm = -nrm;
            Vec3 point = (bt::v(cp.getPositionWorldOnA()) + bt::v(cp.getPositionWorldOnB())) * 0.5f;
            contactStore_.push_back({point, nrm, cp.getDistance()});
            ++p->contactCount;
        }
    }
    sortPairs();
    // Several manifolds of one pair (compound or mesh parts) are one contact.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.lo == y.lo && x.hi == y.hi; }),
                   current_.end());
}

// By creation ids. A crowd makes a couple of thousand pairs a step: a radix sort of packed
// keys over the bits the ids use, and one gather, is several times cheaper than comparing.
void PhysicsWorld::sortPairs() {
    unsigned long long maxLo = 0, maxHi = 0;
    for (const Pair& p : current_) {
        maxLo = std::max(maxLo, p.lo);
        maxHi = std::max(maxHi, p.hi);
    }
    const int hiBits = std::bit_width(maxHi), bits = std::bit_width(maxLo) + hiBits;
    if (bits >= 64) {
        std::sort(current_.begin(), current_.end());
        return;
    }
    sortKeys_.resize(current_.size());
    sortSpare_.resize(current_.size());
    for (size_t i = 0; i < current_.size(); ++i)
        sortKeys_[i] = {(current_[i].lo << hiBits) | current_[i].hi, static_cast<std::uint32_t>(i)};
    constexpr int kDigit = 11;
    constexpr size_t kBuckets = size_t{1} << kDigit;
    std::array<std::uint32_t, kBuckets> count;
    for (int shift = 0; shift < bits; shift += kDigit) {
        count.fill(0);
        for (const SortKey& k : sortKeys_) ++count[(k.key >> shift) & (kBuckets - 1)];
        std::uint32_t at = 0;
        for (std::uint32_t& c : count) at += std::exchange(c, at);
        for (const SortKey& k : sortKeys_) sortSpare_[count[(k.key >> shift) & (kBuckets - 1)]++] = k;
        sortKeys_.swap(sortSpare_);
    }
    sortedPairs_.clear();
    for (const SortKey& k : sortKeys_) sortedPairs_.push_back(current_[k.index]);
    current_.swap(sortedPairs_);
}

// Moves the collider's open pairs from active_ to pendingExits_. No callback is made here, so it
// can be used in the middle of a delivery.
void PhysicsWorld::endContactsOf(Collider& c) {
    for (size_t i = 0; i < active_.size();) {
        if (active_[i].a == &c || active_[i].b == &c) {
            Pair p = active_[i];
            // The points belong to an earlier step's store and must not be read for an exit.
            p.contactCount = 0;
            pendingExits_.push_back(p);
            active_.erase(active_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void PhysicsWorld::flushExitsOf(Collider& c) {
    // Its memory goes at the end of the frame: end its contacts now, not at the next step.
    if (c.registered_) removeCollider(c);
    // An exit callback may destroy another collider, which comes back here.
    ScratchStack<Pair>::Lease mine(exitWalks_);
    for (size_t i = 0; i < pendingExits_.size();) {
        if (pendingExits_[i].a == &c || pendingExits_[i].b == &c) {
            // The pairs are moved out before any delivery, because a callback can change
            // pendingExits_ and would upset a loop over it.
            mine->push_back(pendingExits_[i]);
            pendingExits_.erase(pendingExits_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    for (const Pair& p : *mine) deliver({EventKind::Exit, p});
}

void PhysicsWorld::deliverPendingExits() {
    if (pendingExits_.empty()) return;
    ScratchStack<Pair>::Lease batch(exitWalks_);
    // The swap leaves pendingExits_ empty, so exits queued by these callbacks gather there for a
    // later round and do not disturb this one.
    batch->swap(pendingExits_);
    std::sort(batch->begin(), batch->end());
    for (const Pair& p : *batch) deliver({EventKind::Exit, p});
}

// Tells both sides, the older collider's first; for each side the collider's own object, then the
// body's object if that is another one. A collider on a child thus reports to the child and to the
// object with the body.
void PhysicsWorld::deliver(const Event& e) {
    Collider& a = *e.pair.a;
    Collider& b = *e.pair.b;
    GameObject* aObj = &a.gameObject();
    GameObject* bObj = &b.gameObject();
    // All recipients are fixed before the first callback, since a callback may detach a collider
    // and clear attached_.
    GameObject* aBody = a.attached_ ? &a.attached_->gameObject() : nullptr;
    GameObject* bBody = b.attached_ ? &b.attached_->gameObject() : nullptr;
    deliverTo(*aObj, a, b, e, true);
    if (aBody && aBody != aObj) deliverTo(*aBody, a, b, e, true);
    deliverTo(*bObj, b, a, e, false);
    if (bBody && bBody != bObj) deliverTo(*bBody, b, a, e, false);
}

void PhysicsWorld::deliverTo(GameObject& target, Collider& self, Collider& other, const Event& e, bool selfIsA) {
    if (target.destroyed() || !target.activeInHierarchy()) return;
    // A callback may end or destroy other contacts, which are delivered inside this one: each
    // delivery borrows its own lists.
    static constexpr std::uint8_t kKinds[2][3] = {
        {contacts::kCollisionEnter, contacts::kCollisionStay, contacts::kCollisionExit},
        {contacts::kTriggerEnter, contacts::kTriggerStay, contacts::kTriggerExit}};
    const std::uint8_t kind = kKinds[e.pair.trigger][static_cast<int>(e.kind)];
    if (!target.hearsContacts(kind)) return;  // a crowd wading through pickups mostly has no one listening
    ScratchStack<Component*>::Lease recipients(recipientWalks_);
    std::vector<Component*>& list = *recipients;
    for (auto& c : target.components())
        if (c->hearsContacts(kind)) list.push_back(c.get());

    ScratchStack<ContactPoint>::Lease points(contactWalks_);
    Collision col;
    if (!e.pair.trigger) {
        std::vector<ContactPoint>& pts = *points;
        col.collider = &other;
        col.thisCollider = &self;
        col.rigidbody = other.attached_;
        col.gameObject = &other.gameObject();
        col.transform = &other.transform();
        Vec3 vs = self.attached_ ? self.attached_->velocity() : Vec3(0.0f);
        Vec3 vo = other.attached_ ? other.attached_->velocity() : Vec3(0.0f);
        col.relativeVelocity = vo - vs;
        if (e.kind != EventKind::Exit) {
            int n = std::min(e.pair.contactCount, kMaxContactPoints);
            pts.reserve(kMaxContactPoints);  // once: steady frames allocate nothing
            pts.resize(static_cast<size_t>(n));
            for (int k = 0; k < n; ++k) {
                pts[static_cast<size_t>(k)] = contactStore_[static_cast<size_t>(e.pair.contactFirst + k)];
                if (!selfIsA) pts[static_cast<size_t>(k)].normal = -pts[static_cast<size_t>(k)].normal;
            }
            col.contacts = std::span<const ContactPoint>(pts.data(), static_cast<size_t>(n));
        }
    }
    for (Component* c : list) {
        if (c->destroyed() || !c->isActiveAndEnabled() || target.destroyed()) continue;
        if (e.pair.trigger) {
            switch (e.kind) {
            case EventKind::Enter: c->onTriggerEnter(other); break;
            case EventKind::Stay: c->onTriggerStay(other); break;
            case EventKind::Exit: c->onTriggerExit(other); break;
            }
        } else {
            switch (e.kind) {
            case EventKind::Enter: c->onCollisionEnter(col); break;
            case EventKind::Stay: c->onCollisionStay(col); break;
            case EventKind::Exit: c->onCollisionExit(col); break;
            }
        }
    }
}

// --- moves --------------------------------------------------------------------------------

namespace {
// Finds the nearest surface that blocks a sweep along dir. Returning m_closestHitFraction
// unchanged means a hit is ignored and the sweep goes on to the same distance.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld* world;
    const Rigidbody* self;
    btVector3 dir;
    int layer;
    btVector3 normal{0, 0, 0};
    SweepCallback(const PhysicsWorld* w, const Rigidbody* s, const btVector3& d, int l)
        : world(w), self(s), dir(d), layer(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Collider* c = world->colliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // Triggers do not block, and neither do the mover's own colliders, which the sweep would
        // otherwise meet at once.
        if (!c || c->isTrigger() || c->attachedRigidbody() == self) return false;
        // A dynamic body in the way is pushed aside by the solver rather than blocking.
        if (Rigidbody* r = c->attachedRigidbody(); r && !r->isKinematic() && r->shapeCollider() == c) return false;
        return !world->layersIgnored(layer, c->gameObject().layer());
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() < 1e-12f) return m_closestHitFraction;
        n.normalize();
        // Something met while moving faces the move; a contact we start in only blocks
        // when its surface faces us (we may slide along it or leave it).
        if (r.m_hitFraction > 1e-4f && n.dot(dir) > 0) n = -n;
        // Only surfaces facing the move count. Moving along +x, a wall with normal (-1, 0, 0)
        // gives -1 and blocks; the floor with normal (0, 1, 0) gives 0 and is passed, so walking
        // does not stick to it.
        if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
        }
        return m_closestHitFraction;
    }
};
} // namespace

// Moves a body towards target, sliding along what blocks it, and returns where it ended. Each
// round sweeps the shape, goes up to the hit and keeps the part of the rest that runs along the
// surface. After kMaxSlideIterations rounds any remaining motion is dropped.
Vec3 PhysicsWorld::sweepMove(Rigidbody& b, const Vec3& target) {
    // syncStale_ is not checked, although each move sets it: several moves in one frame would
    // otherwise each walk all colliders.
    if (!scene_ || scene_->time().frameCount != syncedFrame_) syncTransforms();
    Transform& t = b.transform();
    Collider* p = b.primary_;
    // Without a shape there is nothing to sweep, so the object goes straight to the target.
    if (!p) {
        t.setPosition(target);
        syncStale_ = true;
        return target;
    }
    // The cast relies on refreshBody accepting only convex colliders as primary.
    auto* shape = static_cast<btConvexShape*>(p->shape_.get());
    Quat rot = t.rotation();
    Vec3 start = t.position();
    // From the object's origin to the volume's centre. The rotation does not change during the
    // move, so one value serves all rounds.
    Vec3 offset = Vec3(p->volumeToWorld()[3]) - start;
    Vec3 full = target - start;
    Vec3 remaining = full;
    Vec3 pos = start;
    int layer = b.gameObject().layer();
    for (int iter = 0; iter < kMaxSlideIterations; ++iter) {
        float len = glm::length(remaining);
        if (len < 1e-6f) break;
        Vec3 dir = remaining / len;
        SweepCallback cb(this, &b, bt::v(dir), layer);
        btTransform from = bt::xf(pos + offset, rot);
        btTransform to = bt::xf(pos + offset + remaining, rot);
        impl_->world.convexSweepTest(shape, from, to, cb, 0);
        if (!cb.hasHit()) {
            pos += remaining;
            break;
        }
        // Stops a skin's width short, so the next sweep does not start in contact: length 2 and
        // fraction 0.5 give 0.999. Closer than the skin, the travel is 0, never backwards.
        float travel = std::max(0.0f, cb.m_closestHitFraction * len - kSkin);
        pos += dir * travel;
        Vec3 left = remaining - dir * travel;
        Vec3 n = bt::v(cb.normal);
        // Removes the part going into the surface: left (1, 0, 1) against normal (-1, 0, 0)
        // becomes (0, 0, 1).
        remaining = left - n * glm::dot(left, n);
        // A slide is motion the physics makes up, so frozen axes keep it out (the hero never
        // climbs the edge of a kerb he walks into).
        const unsigned frozen = b.constraints();
        if (frozen & RigidbodyConstraints::FreezePositionX) remaining.x = 0.0f;
        if (frozen & RigidbodyConstraints::FreezePositionY) remaining.y = 0.0f;
        if (frozen & RigidbodyConstraints::FreezePositionZ) remaining.z = 0.0f;
        // In a corner the slide may point back against the wanted move; stopping here keeps the
        // body from bouncing between the walls.
        if (glm::dot(remaining, full) <= 0.0f) break;
    }
    t.setPosition(pos);
    // Updates this collider at once, so that the next sweep or ray in the frame meets it at its
    // new place.
    syncCollider(*p);
    syncStale_ = true;
    return pos;
}

// --- queries ------------------------------------------------------------------------------

namespace {
// Collects ray hits in two ways: the nearest one in the base members, or every one in hits when
// all is set. Layer and trigger tests happen before the shape test, through queryable.
struct RayCallback : btCollisionWorld::RayResultCallback {
    const PhysicsWorld* world;
    int mask;
    bool triggers;
    bool all;
    struct Hit {
        const btCollisionObject* object;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit>* hits;
    btVector3 closestNormal{0, 0, 0};
    RayCallback(const PhysicsWorld* w, int m, bool t, bool a, std::vector<Hit>* h)
        : world(w), mask(m), triggers(t), all(a), hits(h) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world->queryable(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all) {
            hits->push_back({r.m_collisionObject, r.m_hitFraction, n});
            // The fraction stays at its start value, so Bullet does not cut the ray short at the
            // first hit.
            return m_closestHitFraction;
        }
        // At equal fractions the collider with the lower id is taken, so the choice does not hang
        // on the order in which Bullet reports them.
        if (r.m_hitFraction < m_closestHitFraction ||
            (r.m_hitFraction == m_closestHitFraction && m_collisionObject &&
             world->colliderOf(r.m_collisionObject)->id() < world->colliderOf(m_collisionObject)->id())) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            closestNormal = n;
        }
        return m_closestHitFraction;
    }
};

// Reused between calls so that a grown buffer needs no new allocation; one per thread.
thread_local std::vector<RayCallback::Hit> t_rayHits;
} // namespace

// Reports the nearest hit and leaves hit untouched on a miss. The direction need not be of unit
// length: distances are in world units, so fraction 0.25 of a ray of 40 gives 10.
bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction q) {
    float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too, along with a zero direction and a
    // distance of 0 or less.
    if (!(len > 1e-9f) || !(maxDistance > 0.0f)) return false;
    ensureSynced();
    Vec3 d = direction / len;
    // The default distance is infinite, and an infinite end point would turn into NaN wherever the
    // direction has a zero.
    float dist = std::min(maxDistance, kMaxRayLength);
    bool triggers = q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers : q == QueryTriggerInteraction::Collide;
    RayCallback cb(this, layerMask, triggers, false, nullptr);
    impl_->world.rayTest(bt::v(origin), bt::v(origin + d * dist), cb);
    if (!cb.m_collisionObject) return false;
    if (hit) {
        hit->collider = colliderOf(cb.m_collisionObject);
        hit->distance = cb.m_closestHitFraction * dist;
        hit->point = origin + d * hit->distance;
        hit->normal = normalizeSafe(bt::v(cb.closestNormal));
    }
    return true;
}

int PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out, float maxDistance,
                             int layerMask, QueryTriggerInteraction q) {
    out.clear();
    float len = glm::length(direction);
    if (!(len > 1e-9f) || !(maxDistance > 0.0f)) return 0;
    ensureSynced();
    Vec3 d = direction / len;
    float dist = std::min(maxDistance, kMaxRayLength);
    bool triggers = q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers : q == QueryTriggerInteraction::Collide;
    auto& hits = t_rayHits;
    hits.clear();
    RayCallback cb(this, layerMask, triggers, true, &hits);
    impl_->world.rayTest(bt::v(origin), bt::v(origin + d * dist), cb);
    // One hit per collider (a mesh reports each triangle), nearest first, ties by creation.
    std::sort(hits.begin(), hits.end(), [&](const RayCallback::Hit& x, const RayCallback::Hit& y) {
        Collider* cx = colliderOf(x.object);
        Collider* cy = colliderOf(y.object);
        if (cx != cy) {
            if (x.fraction != y.fraction) return x.fraction < y.fraction;
            return cx->id() < cy->id();
        }
        return x.fraction < y.fraction;
    });
    for (const auto& h : hits) {
        Collider* c = colliderOf(h.object);
        bool seen = false;
        for (const RaycastHit& r : out)
            if (r.collider == c) {
                seen = true;
                break;
            }
        if (seen) continue;
        RaycastHit r;
        r.collider = c;
        r.distance = h.fraction * dist;
        r.point = origin + d * r.distance;
        r.normal = normalizeSafe(bt::v(h.normal));
        out.push_back(r);
    }
    return static_cast<int>(out.size());
}

// Tests the real shapes against a temporary sphere that never joins the world. A radius of 0 or
// less, or NaN, finds nothing.
void PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask,
                                 QueryTriggerInteraction q) {
    out.clear();
    if (!(radius > 0.0f)) return;
    ensureSynced();
    bool triggers = q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers : q == QueryTriggerInteraction::Collide;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::v(center)));
    struct Cb : btCollisionWorld::ContactResultCallback {
        const PhysicsWorld* world;
        const btCollisionObject* probe;
        int mask;
        bool triggers;
        std::vector<Collider*>* out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return world->queryable(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers) != nullptr;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            // Bullet also reports points where the shapes are still apart; a positive distance is
            // no overlap, while just touching counts.
            if (cp.getDistance() > 0) return 0;
            // The probe may be on either side of the pair, so the other object is picked by
            // comparison.
            const btCollisionObject* o = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
            Collider* c = world->colliderOf(o);
            // A collider can report several points but is listed once.
            if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
            return 0;
        }
    } cb;
    cb.world = this;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.out = &out;
    impl_->world.contactTest(&probe, cb);
    std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) { return x->id() < y->id(); });
}

int PhysicsWorld::overlapBounds(const Vec3& min, const Vec3& max, std::vector<BoundsHit>& out, int layerMask,
                                QueryTriggerInteraction q) {
    out.clear();
    ensureSynced();
    const bool triggers =
        q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers : q == QueryTriggerInteraction::Collide;
    // The tree culls with the same boxes a ray test does; each box reported is then the volume's
    // box at its placement now, which is where a ray would meet it.
    struct Cb : btBroadphaseAabbCallback {
        const PhysicsWorld* world;
        int mask;
        bool triggers;
        std::vector<BoundsHit>* out;
        // Called for each box in the tree that meets the query box; returning true keeps the
        // search going.
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (Collider* c = world->queryable(o, mask, triggers)) {
                btVector3 mn, mx;
                o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
                out->push_back({c, bt::v(mn), bt::v(mx)});
            }
            return true;
        }
    } cb;
    cb.world = this;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.out = &out;
    impl_->broadphase.aabbTest(bt::v(min), bt::v(max), cb);
    // The tree's order depends on its layout, so sorting by id gives the caller a stable result.
    std::sort(out.begin(), out.end(), [](const BoundsHit& x, const BoundsHit& y) { return x.collider->id() < y.collider->id(); });
    return static_cast<int>(out.size());
}

// --- debug --------------------------------------------------------------------------------

std::vector<DebugSegment> PhysicsWorld::debugLines() const {
    std::vector<DebugSegment> out;
    LineCollector& lc = impl_->lines;
    lc.out = &out;
    for (Collider* c : colliders_) {
        if (!c) continue;
        // A primary collider has no object of its own in the world, so its body gives the
        // placement.
        const btCollisionObject* o = c->primary_ ? static_cast<const btCollisionObject*>(c->attached_->body_.get())
                                                 : c->object_.get();
        if (!o) continue;
        lc.colour = c->trigger_ ? debug_colors::kTrigger : (c->attached_ ? debug_colors::kBody : debug_colors::kSolid);
        impl_->world.debugDrawObject(o->getWorldTransform(), o->getCollisionShape(), btVector3(1, 1, 1));
    }
    // The result is about to leave this function, and the collector must not keep a pointer to it.
    lc.out = nullptr;
    return out;
}

} // namespace eng
