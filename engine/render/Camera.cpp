/*
 * Picks the camera that draws a scene and converts points between world, viewport and pixel space.
 * Enabled cameras sit in a per-scene registry, which mainOf searches for the greatest depth. The
 * point conversions work from the transform, the vertical field of view and the pixel size instead
 * of going through projectionMatrix, so a change to the projection must be made in both places.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Registry.h"
#include "engine/render/Screen.h"

#include <cmath>

namespace eng {

Camera::~Camera() { Registry<Camera>::remove(this); }
void Camera::onEnable() { Registry<Camera>::of(scene()).add(this); }
void Camera::onDisable() { Registry<Camera>::remove(this); }

Camera* Camera::main() {
    Scene* s = Scene::current();
    return s ? mainOf(*s) : nullptr;
}

Camera* Camera::mainOf(const Scene& scene) {
    Camera* best = nullptr;
    for (Camera* c : Registry<Camera>::of(scene).items()) {
        if (!c->isActiveAndEnabled()) continue;
        // The strict comparison keeps the earlier item in registry order when two depths are
        // equal.
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

int Camera::pixelWidth() const { return pixelWidthOverride_ > 0 ? pixelWidthOverride_ : Screen::width(); }
int Camera::pixelHeight() const { return pixelHeightOverride_ > 0 ? pixelHeightOverride_ : Screen::height(); }
float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    return glm::lookAtLH(p, p + q * Vec3(0, 0, 1), q * Vec3(0, 1, 0));
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    // View space: x right, y up, z forward (left-handed), so z is the distance in front.
    Vec3 v = Vec3(viewMatrix() * Vec4(world, 1.0f));
    float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    float z = v.z;
    // A point exactly in the camera plane has no projection; nudge it off the singularity.
    float zs = std::fabs(z) < 1e-6f ? (z < 0.0f ? -1e-6f : 1e-6f) : z;
    float nx = v.x / (zs * tanHalf * aspect());
    // With a 90 degree field of view tanHalf is 1, so a point 5 up and 10 ahead gives ny 0.5 and a
    // viewport y of 0.75. The returned z is the real depth, not the nudged divisor.
    float ny = v.y / (zs * tanHalf);
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    Vec3 vp = worldToViewportPoint(world);
    return {vp.x * static_cast<float>(pixelWidth()), vp.y * static_cast<float>(pixelHeight()), vp.z};
}

// Undoes worldToScreenPoint: at 90 degrees and 600 pixels high, y 450 gives ny 0.5, which at depth
// 10 lies 5 up.
Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    float nx = (screen.x / static_cast<float>(std::max(1, pixelWidth()))) * 2.0f - 1.0f;
    float ny = (screen.y / static_cast<float>(std::max(1, pixelHeight()))) * 2.0f - 1.0f;
    Vec3 view(nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * view;
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
    Vec3 nearPoint = screenToWorldPoint(Vec3(screen, nearClipPlane));
    Vec3 farPoint = screenToWorldPoint(Vec3(screen, nearClipPlane + 1.0f));
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

} // namespace eng
