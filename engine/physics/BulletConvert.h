#pragma once
// Conversions between our math types and Bullet's (internal to engine/physics).
#include "engine/core/Math.h"

#include <btBulletDynamicsCommon.h>

namespace eng::bt {

inline btVector3 v(const Vec3& a) { return btVector3(a.x, a.y, a.z); }
inline Vec3 v(const btVector3& a) { return Vec3(a.x(), a.y(), a.z()); }
inline btQuaternion q(const Quat& a) { return btQuaternion(a.x, a.y, a.z, a.w); }
inline Quat q(const btQuaternion& a) { return Quat(a.w(), a.x(), a.y(), a.z()); }
inline btTransform xf(const Vec3& p, const Quat& r) { return btTransform(q(r), v(p)); }

} // namespace eng::bt
