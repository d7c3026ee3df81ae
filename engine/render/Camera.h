#pragma once
// A perspective camera placed by its object's transform. Screen points are pixels with the
// origin at the bottom-left and y up; z is the distance in front of the camera along its
// forward axis (negative behind it).
#include "engine/render/Registry.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace eng {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Among enabled cameras the highest depth draws the scene (and is `main()`).
    float depth = 0.0f;

    // The camera that draws the current scene, or null.
    static Camera* main();
    static Camera* mainOf(const Scene& scene);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 worldToViewportPoint(const Vec3& world) const;  // x, y in 0..1
    // `screen.z` is the distance in front of the camera.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    // From the near plane through the screen point.
    Ray screenPointToRay(const Vec2& screen) const;
    Ray screenPointToRay(const Vec3& screen) const { return screenPointToRay(Vec2(screen)); }

    // Overrides the screen size used by the conversions (render targets, tests); 0 = the screen.
    void setPixelSize(int width, int height) {
        pixelWidthOverride_ = width;
        pixelHeightOverride_ = height;
    }

    void onEnable() override;
    void onDisable() override;

private:
    int pixelWidthOverride_ = 0;
    int pixelHeightOverride_ = 0;

private:
    friend class Registry<Camera>;
    RegistrySlot registrySlot_;  // its place in the scene's live list
};

} // namespace eng
