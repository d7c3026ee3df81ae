#pragma once
// A UI picture: a sprite (or plain colour) over the object's rectangle, optionally filled only in
// part, horizontally, vertically or radially (a clock sweep around the centre).
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <vector>

namespace eng::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right, Top, Left.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum OriginRadial { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f) { fillAmount_ = clamp01(f); }
    // Shortcut for a filled image.
    void setFilled(FillMethod method, int origin = 0) {
        type = Type::Filled;
        fillMethod = method;
        fillOrigin = origin;
    }

    struct Vert {
        Vec2 position;  // in the rectangle's frame
        Vec2 uv;        // into the sprite's texture
    };
    // The drawn area as triangles (three vertices each) over `rect` (min, max).
    std::vector<Vert> geometry(Vec2 rectMin, Vec2 rectMax) const;

    // The rectangle actually covered (smaller than the object's when the aspect is preserved).
    void drawnRect(Vec2& rectMin, Vec2& rectMax) const;

    // Pointers hit the whole rectangle, as with any graphic, whatever the fill.
    void draw(const UiFrame& frame, ScreenPainter& painter) override;

private:
    float fillAmount_ = 1.0f;
};

} // namespace eng::ui
