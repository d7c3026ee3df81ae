#include "engine/physics/TriggerOverlap.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

namespace eng {

namespace {

struct Segment {
    btVector3 p, q;  // a sphere is a segment of no length
    btScalar radius;
};

bool asSegment(const btCollisionObject& o, Segment& s) {
    const btCollisionShape* shape = o.getCollisionShape();
    const btTransform& xf = o.getWorldTransform();
    switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
        s.p = s.q = xf.getOrigin();
        s.radius = static_cast<const btSphereShape*>(shape)->getRadius();
        return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
        auto* c = static_cast<const btCapsuleShape*>(shape);
        btVector3 half = xf.getBasis().getColumn(c->getUpAxis()) * c->getHalfHeight();
        s.p = xf.getOrigin() - half;
        s.q = xf.getOrigin() + half;
        s.radius = c->getRadius();
        return true;
    }
    default:
        return false;
    }
}

// Squared distance between segments p1q1 and p2q2 (closest points by clamped parameters).
btScalar segmentDistance2(const Segment& a, const Segment& b) {
    const btVector3 d1 = a.q - a.p, d2 = b.q - b.p, r = a.p - b.p;
    const btScalar l1 = d1.length2(), l2 = d2.length2(), f = d2.dot(r);
    constexpr btScalar kTiny = btScalar(1e-12);
    btScalar s = 0, t = 0;
    if (l1 <= kTiny && l2 <= kTiny) return r.length2();
    if (l1 <= kTiny) {
        t = std::clamp(f / l2, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (l2 <= kTiny) {
            s = std::clamp(-c / l1, btScalar(0), btScalar(1));
        } else {
            const btScalar e = d1.dot(d2), denom = l1 * l2 - e * e;
            s = denom > kTiny ? std::clamp((e * f - c * l2) / denom, btScalar(0), btScalar(1)) : 0;
            t = (e * s + f) / l2;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / l1, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((e - c) / l1, btScalar(0), btScalar(1));
            }
        }
    }
    return ((a.p + d1 * s) - (b.p + d2 * t)).length2();
}

// A box is its inner box rounded by its margin, as Bullet's own tests see it.
bool boxMeetsSphere(const btCollisionObject& box, const Segment& sphere) {
    auto* shape = static_cast<const btBoxShape*>(box.getCollisionShape());
    const btVector3 local = box.getWorldTransform().invXform(sphere.p);
    const btVector3& half = shape->getHalfExtentsWithoutMargin();
    btVector3 nearest = local;
    nearest.setMax(-half);
    nearest.setMin(half);
    const btScalar reach = sphere.radius + shape->getMargin();
    return (local - nearest).length2() < reach * reach;
}

} // namespace

Overlap triggerOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    Segment sa, sb;
    const bool segA = asSegment(a, sa), segB = asSegment(b, sb);
    if (segA && segB) {
        const btScalar reach = sa.radius + sb.radius;
        return segmentDistance2(sa, sb) < reach * reach ? Overlap::Yes : Overlap::No;
    }
    const bool boxA = a.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const bool boxB = b.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    if (boxA && segB && sb.p == sb.q) return boxMeetsSphere(a, sb) ? Overlap::Yes : Overlap::No;
    if (boxB && segA && sa.p == sa.q) return boxMeetsSphere(b, sa) ? Overlap::Yes : Overlap::No;
    const btCollisionShape* shapeA = a.getCollisionShape();
    const btCollisionShape* shapeB = b.getCollisionShape();
    if (!shapeA->isConvex() || !shapeB->isConvex()) return Overlap::Unknown;
    auto* ca = static_cast<const btConvexShape*>(shapeA);
    auto* cb = static_cast<const btConvexShape*>(shapeB);
    const btTransform& xa = a.getWorldTransform();
    const btTransform& xb = b.getWorldTransform();
    btGjkEpaSolver2::sResults r;
    const btVector3 guess = xb.getOrigin() - xa.getOrigin();
    if (btGjkEpaSolver2::Distance(ca, xa, cb, xb, guess, r))
        return r.distance < ca->getMargin() + cb->getMargin() ? Overlap::Yes : Overlap::No;
    if (r.status == btGjkEpaSolver2::sResults::Penetrating) return Overlap::Yes;
    // The search gave up on shapes that barely touch: settle it the long way.
    return btGjkEpaSolver2::Penetration(ca, xa, cb, xb, guess, r) ? Overlap::Yes : Overlap::No;
}

} // namespace eng
