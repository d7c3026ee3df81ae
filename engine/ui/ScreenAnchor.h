#pragma once
// Placing a screen-space UI object over a point of the world.
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace eng::ui {

// The offset from a screen point to a centre-origin canvas position, raised by `originHeight`
// pixels: (-(width / 2), originHeight - (height / 2), 0) with integer halves.
inline Vec3 screenAnchorOffset(int originHeight = 100) {
    return Vec3(static_cast<float>(-(Screen::width() / 2)), static_cast<float>(originHeight - Screen::height() / 2), 0.0f);
}

// Canvas-local position over a world point, `originHeight` pixels above it; z is the distance in
// front of the camera (negative behind it). Divides by the canvas's UI scale.
inline Vec3 canvasPositionOver(const Camera& camera, const Canvas& canvas, const Vec3& world, int originHeight = 0) {
    Vec3 s = camera.worldToScreenPoint(world);
    Vec3 local = canvas.screenToLocal(s);
    local.y += static_cast<float>(originHeight) / canvas.scaleFactor();
    return local;
}

} // namespace eng::ui
