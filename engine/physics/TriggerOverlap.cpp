/*
 * Answers whether two Bullet collision objects overlap, with cheap direct tests before a general
 * one. Spheres and capsules are both reduced to a line segment with a radius, so a pair of them
 * needs only one segment distance, and a box against either becomes a search along that segment.
 * Remaining convex pairs, two boxes among them, go through Bullet's GJK and EPA solver. Nothing is
 * kept between calls, and the two objects are only read.
 */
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

// Fills `s` in world space. On false it leaves `s` unset, so callers must check the result before
// reading it.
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
        // The half height leaves out the round caps, so the ends are the cap centres and the
        // radius adds the caps back.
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
    // Lengths are squared here, so segments up to 1e-6 long count as points; this also keeps l1
    // and l2 from being zero divisors below.
    if (l1 <= kTiny && l2 <= kTiny) return r.length2();
    if (l1 <= kTiny) {
        t = std::clamp(f / l2, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (l2 <= kTiny) {
            s = std::clamp(-c / l1, btScalar(0), btScalar(1));
        } else {
            const btScalar e = d1.dot(d2), denom = l1 * l2 - e * e;
            // Parallel segments give a denominator near zero; starting from s = 0 is fine, as t is
            // solved from it and s is solved again if t leaves its range.
            s = denom > kTiny ? std::clamp((e * f - c * l2) / denom, btScalar(0), btScalar(1)) : 0;
            t = (e * s + f) / l2;
            // Once t is clamped to an end of b, the earlier s is stale. For a from (0,0) to (2,0)
            // and b from (3,1) to (3,3), t comes out as -0.5, becomes 0, and s clamps to 1:
            // squared distance 2.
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

// A box is its inner box rounded by its margin, as Bullet's own tests see it. The distance from
// a point of the segment to the box is convex along the segment, so a golden-section search
// finds the nearest point (to a millionth of its length; a sphere needs no search).
bool boxMeetsSegment(const btCollisionObject& box, const Segment& seg) {
    auto* shape = static_cast<const btBoxShape*>(box.getCollisionShape());
    const btTransform& xf = box.getWorldTransform();
    // In the box's own space the box is axis-aligned, so clamping each coordinate gives its
    // nearest point; a point inside is at distance 0.
    const btVector3 p = xf.invXform(seg.p), d = xf.invXform(seg.q) - p;
    const btVector3& half = shape->getHalfExtentsWithoutMargin();
    auto distance2 = [&](btScalar t) {
        const btVector3 at = p + d * t;
        btVector3 nearest = at;
        nearest.setMax(-half);
        nearest.setMin(half);
        return (at - nearest).length2();
    };
    const btScalar reach = seg.radius + shape->getMargin(), reach2 = reach * reach;
    // The search only samples inside the segment, so the ends are tested first.
    if (distance2(0) < reach2 || distance2(1) < reach2) return true;
    if (d.length2() < btScalar(1e-12)) return false;
    constexpr btScalar kGolden = btScalar(0.6180339887);
    btScalar lo = 0, hi = 1, x1 = hi - kGolden, x2 = kGolden;
    btScalar f1 = distance2(x1), f2 = distance2(x2);
    for (int i = 0; i < 30; ++i) {
        if (f1 < reach2 || f2 < reach2) return true;
        if (f1 < f2) {
            // The minimum cannot lie beyond x2, so that part is dropped. The golden ratio lets the
            // old x1 serve as the new x2 (0.382 of 1 is 0.618 of 0.618), costing one new sample
            // per round.
            hi = x2, x2 = x1, f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = distance2(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = distance2(x2);
        }
    }
    // The last round's new sample has not been compared yet.
    return f1 < reach2 || f2 < reach2;
}

} // namespace

Overlap triggerOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    Segment sa, sb;
    const bool segA = asSegment(a, sa), segB = asSegment(b, sb);
    if (segA && segB) {
        const btScalar reach = sa.radius + sb.radius;
        // The comparison is strict, so volumes that exactly touch do not overlap.
        return segmentDistance2(sa, sb) < reach * reach ? Overlap::Yes : Overlap::No;
    }
    const bool boxA = a.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const bool boxB = b.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    if (boxA && segB) return boxMeetsSegment(a, sb) ? Overlap::Yes : Overlap::No;
    if (boxB && segA) return boxMeetsSegment(b, sa) ? Overlap::Yes : Overlap::No;
    const btCollisionShape* shapeA = a.getCollisionShape();
    const btCollisionShape* shapeB = b.getCollisionShape();
    if (!shapeA->isConvex() || !shapeB->isConvex()) return Overlap::Unknown;
    auto* ca = static_cast<const btConvexShape*>(shapeA);
    auto* cb = static_cast<const btConvexShape*>(shapeB);
    const btTransform& xa = a.getWorldTransform();
    const btTransform& xb = b.getWorldTransform();
    btGjkEpaSolver2::sResults r;
    const btVector3 guess = xb.getOrigin() - xa.getOrigin();
    // True means the shapes without margins are apart: with margins of 0.04 each, a gap of 0.07 is
    // still an overlap.
    if (btGjkEpaSolver2::Distance(ca, xa, cb, xb, guess, r))
        return r.distance < ca->getMargin() + cb->getMargin() ? Overlap::Yes : Overlap::No;
    if (r.status == btGjkEpaSolver2::sResults::Penetrating) return Overlap::Yes;
    // The search gave up on shapes that barely touch: settle it the long way.
    return btGjkEpaSolver2::Penetration(ca, xa, cb, xb, guess, r) ? Overlap::Yes : Overlap::No;
}

} // namespace eng
