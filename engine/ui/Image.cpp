/*
 * Turns a sprite and its fill settings into triangles in the object's local frame, then paints
 * them in screen pixels. draw() passes the frame's rectangle to geometry(), which first shrinks it
 * through drawnRect() and then emits one quad or a fan of triangles. Positions and texture
 * coordinates come from the same normalised point, so a partial fill crops the picture and never
 * squeezes it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

void Image::drawnRect(Vec2& lo, Vec2& hi) const {
    if (!preserveAspect || !sprite) return;
    Vec2 s = sprite->size();
    Vec2 size = hi - lo;
    if (s.x <= 0.0f || s.y <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return;
    // The smaller ratio fits both sides: a 200x100 sprite in a 100x100 rectangle gives k = 0.5, so
    // 100x50 about the same centre.
    float k = std::min(size.x / s.x, size.y / s.y);
    Vec2 fit = s * k;
    Vec2 c = (lo + hi) * 0.5f;
    lo = c - fit * 0.5f;
    hi = c + fit * 0.5f;
}

std::vector<Image::Vert> Image::geometry(Vec2 lo, Vec2 hi) const {
    std::vector<Vert> out;
    drawnRect(lo, hi);
    Vec2 size = hi - lo;
    if (size.x <= 0.0f || size.y <= 0.0f) return out;
    Vec2 uv0 = sprite ? sprite->uvMin : Vec2(0.0f), uv1 = sprite ? sprite->uvMax : Vec2(1.0f);
    // Normalised (0..1 from the bottom-left) to a vertex.
    auto at = [&](Vec2 n) {
        // n.y grows upward while v runs the other way, so the bottom edge takes uvMax.y.
        return Vert{lo + n * size, Vec2(uv0.x + n.x * (uv1.x - uv0.x), uv0.y + (1.0f - n.y) * (uv1.y - uv0.y))};
    };
    auto quad = [&](Vec2 a, Vec2 b) {  // normalised min, max
        Vert v0 = at(a), v1 = at({a.x, b.y}), v2 = at(b), v3 = at({b.x, a.y});
        out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
    };
    // Past this branch and the zero check, f lies strictly between 0 and 1, so a radial sweep
    // stays under 360 degrees.
    if (type == Type::Simple || fillAmount_ >= 1.0f) {
        quad({0, 0}, {1, 1});
        return out;
    }
    float f = fillAmount_;
    if (f <= 0.0f) return out;
    switch (fillMethod) {
    case FillMethod::Horizontal:
        if (fillOrigin == Right) quad({1 - f, 0}, {1, 1});
        else quad({0, 0}, {f, 1});
        break;
    case FillMethod::Vertical:
        if (fillOrigin == Top) quad({0, 1 - f}, {1, 1});
        else quad({0, 0}, {1, f});
        break;
    case FillMethod::Radial360: {
        // A sweep around the centre, in the unit square (the usual radial fill: the fraction is
        // of the angle as if the picture were square).
        static constexpr float kBase[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
        float start = kBase[std::clamp(fillOrigin, 0, 3)];
        float dir = fillClockwise ? -1.0f : 1.0f;
        float sweep = 360.0f * f;
        auto boundary = [](float deg) {
            float r = deg * kDeg2Rad;
            Vec2 d(std::cos(r), std::sin(r));
            // Stretches the unit direction until its larger component is 1, which puts it on the
            // square's edge.
            float t = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
            return d * t;  // on the square [-1, 1]^2
        };
        std::vector<std::pair<float, Vec2>> pts;  // (offset along the sweep, point)
        pts.push_back({0.0f, boundary(start)});
        for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
            // Corners inside the sweep need their own points, or the fan would cut straight across
            // them. From the bottom, clockwise, f = 0.25 sweeps 90 degrees: only corner 225 falls
            // inside, at offset 45, giving two triangles over the bottom-left quarter.
            float o = wrapDegrees((corner - start) * dir);
            if (o > 0.0f && o < sweep) pts.push_back({o, boundary(corner)});
        }
        pts.push_back({sweep, boundary(start + dir * sweep)});
        std::sort(pts.begin(), pts.end(), [](auto& a, auto& b) { return a.first < b.first; });
        auto n = [](Vec2 q) { return (q + 1.0f) * 0.5f; };
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            out.insert(out.end(), {at({0.5f, 0.5f}), at(n(pts[i].second)), at(n(pts[i + 1].second))});
        break;
    }
    }
    return out;
}

void Image::draw(const UiFrame& frame, ScreenPainter& painter) {
    Color c = drawColor();
    if (c.w <= 0.0f) return;
    auto verts = geometry(frame.rectMin, frame.rectMax);
    if (verts.empty()) return;
    std::vector<ScreenVertex> sv;
    sv.reserve(verts.size());
    for (const Vert& v : verts) sv.push_back({frame.toScreenPoint(v.position), v.uv, c});
    painter.triangles(sprite ? sprite->texture.get() : nullptr, sv.data(), sv.size());
}

} // namespace eng::ui
