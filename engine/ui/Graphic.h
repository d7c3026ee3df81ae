#pragma once
// Something drawn on a canvas: a colour, whether pointers hit it, and its geometry.
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"

namespace eng::ui {

class Canvas;

// Where a UI object sits this frame.
struct UiFrame {
    Mat4 toScreen{1.0f};   // its local frame (origin at the pivot, canvas units) -> screen pixels
    Vec2 rectMin{0.0f};    // its rectangle in that frame
    Vec2 rectMax{0.0f};
    float pixelScale = 1.0f;  // screen pixels per local unit along y
    const Canvas* canvas = nullptr;

    Vec2 size() const { return rectMax - rectMin; }
    Vec2 toScreenPoint(Vec2 local) const { return Vec2(toScreen * Vec4(local, 0.0f, 1.0f)); }
    // Screen pixels back to the local frame; false when the frame is degenerate (scale 0).
    bool toLocalPoint(Vec2 screen, Vec2& local) const;
    bool contains(Vec2 screen) const;
};

class Graphic : public Component {
public:
    Color color{1.0f};
    // Pointers that land on it are taken by the UI (and may click a button above it).
    bool raycastTarget = true;

    // The colour drawn: `color` times the tint of the button that shows state through it.
    Color drawColor() const { return color * tint_; }
    const Color& tint() const { return tint_; }
    void setTint(const Color& t) { tint_ = t; }

    // Adds its triangles in screen pixels.
    virtual void draw(const UiFrame& frame, ScreenPainter& painter) = 0;
    // Hit test in the local frame; the whole rectangle by default.
    virtual bool hit(const UiFrame& frame, Vec2 local) const;

private:
    Color tint_{1.0f};
};

} // namespace eng::ui
