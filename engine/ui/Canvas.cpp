/*
 * Converts between screen pixels and canvas units, and picks the canvas that lies in front. Both
 * conversions and size() divide or multiply by scaleFactor(), so they agree for a given screen
 * size. A canvas joins its scene's registry list when enabled and leaves it when disabled or
 * destroyed.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Registry.h"
#include "engine/render/Screen.h"

#include <cmath>

namespace eng::ui {

namespace {
unsigned long long g_canvasCount = 0;
}

Canvas::Canvas() : creationIndex_(++g_canvasCount) {}
Canvas::~Canvas() { Registry<Canvas>::remove(this); }
void Canvas::onEnable() { Registry<Canvas>::of(scene()).add(this); }
void Canvas::onDisable() { Registry<Canvas>::remove(this); }

Vec2 Canvas::screenSize() const {
    // At least one pixel each way, which keeps the logarithms in scaleFactor() finite when the
    // window reports zero.
    return Vec2(static_cast<float>(std::max(1, Screen::width())), static_cast<float>(std::max(1, Screen::height())));
}

float Canvas::scaleFactor() const {
    if (!scaleWithScreenSize || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    Vec2 s = screenSize();
    float lw = std::log2(s.x / referenceResolution.x);
    float lh = std::log2(s.y / referenceResolution.y);
    // At 2560x720 against 1280x720, lw is 1 and lh is 0, so a match of 0.5 gives 2^0.5, about
    // 1.41.
    return std::exp2(lw + (lh - lw) * clamp01(matchWidthOrHeight));
}

Vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

Vec3 Canvas::screenToLocal(const Vec3& screen) const {
    Vec2 half = screenSize() * 0.5f;
    float k = scaleFactor();
    return {(screen.x - half.x) / k, (screen.y - half.y) / k, screen.z};
}

Vec3 Canvas::localToScreen(const Vec3& local) const {
    Vec2 half = screenSize() * 0.5f;
    float k = scaleFactor();
    return {local.x * k + half.x, local.y * k + half.y, local.z};
}

Canvas* Canvas::frontMost(const Scene& scene) {
    Canvas* best = nullptr;
    for (Canvas* c : scene.findObjectsOfType<Canvas>()) {
        if (!c->enabled()) continue;
        if (!best || c->sortingLayer > best->sortingLayer ||
            (c->sortingLayer == best->sortingLayer && c->sortingOrder > best->sortingOrder))
            best = c;
    }
    return best;
}

Canvas* Canvas::frontMost() {
    Scene* s = Scene::current();
    return s ? frontMost(*s) : nullptr;
}

} // namespace eng::ui
