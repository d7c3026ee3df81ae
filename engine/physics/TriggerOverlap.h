#pragma once
// Whether two volumes overlap, for trigger pairs: a trigger only needs a yes or no, not the
// contact points and depth Bullet's manifolds work out (the depth search is most of the cost of
// a crowd wading through pickups and sensing spheres).
class btCollisionObject;

namespace eng {

enum class Overlap { No, Yes, Unknown };  // Unknown: not two convex volumes

// Spheres, capsules and boxes are measured directly, a box as Bullet rounds it by its margin;
// other convex pairs by their distance without margins against the sum of the margins.
Overlap triggerOverlap(const btCollisionObject& a, const btCollisionObject& b);

} // namespace eng
