/*
 * Draws the launcher icon from plain geometry into an RGBA byte buffer. render walks the pixels
 * and asks sample for the colour at 16 points in each; sample paints the scene back to front,
 * testing the point against the shapes and laying each hit over the colour so far. Coordinates are
 * fractions of the icon's side, so one scene serves different sizes. Colours pass between the
 * helpers unmultiplied by alpha, and the order of painting in sample decides which shape covers
 * which.
 */
#include "tools/icon/IconArt.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace icon {
namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba over(Rgba dst, Rgba src) {
    float a = src.a + dst.a * (1.0f - src.a);
    // Two fully clear colours give a = 0, which mix would divide by.
    if (a <= 0.0f) return {0, 0, 0, 0};
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1.0f - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

Rgba lerp(Rgba a, Rgba b, float t) {
    // The sky relies on this clamp: its ratio runs past 1 below y = 0.80, where the horizon colour
    // must simply hold.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Coordinates: the unit square, x right, y down.
bool inRoundedSquare(float x, float y, float inset, float radius) {
    // lo and hi bound the straight part of the sides: inset 0.04 and radius 0.18 give 0.22 to
    // 0.78. dx and dy are the distances beyond it and are both above zero only near a corner, so
    // the circle test rounds nothing else.
    float lo = inset + radius, hi = 1.0f - inset - radius;
    float dx = std::max({lo - x, 0.0f, x - hi});
    float dy = std::max({lo - y, 0.0f, y - hi});
    if (x < inset || x > 1.0f - inset || y < inset || y > 1.0f - inset) return false;
    return dx * dx + dy * dy <= radius * radius;
}

// An upward triangle: apex (cx, top), base from cx - half to cx + half at y = bottom.
bool inTriangle(float x, float y, float cx, float top, float bottom, float half) {
    if (y < top || y > bottom) return false;
    float t = (y - top) / (bottom - top);
    return std::abs(x - cx) <= half * t;
}

bool inRect(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

bool inEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

// One log seen end-on: bark ring, pale cut face, a darker heart.
Rgba logAt(float x, float y, float cx, float cy, float r) {
    if (!inEllipse(x, y, cx, cy, r, r)) return {0, 0, 0, 0};
    // The tests run from the rim inwards: past the first one the point is in the log, and outside
    // 0.78 r it can only be bark.
    if (!inEllipse(x, y, cx, cy, r * 0.78f, r * 0.78f)) return {0.42f, 0.25f, 0.13f, 1};
    if (inEllipse(x, y, cx, cy, r * 0.22f, r * 0.22f)) return {0.70f, 0.48f, 0.26f, 1};
    return {0.93f, 0.76f, 0.50f, 1};
}

Rgba sample(float x, float y) {
    Rgba out{0, 0, 0, 0};
    if (!inRoundedSquare(x, y, 0.04f, 0.18f)) return out;
    // Dusk sky: amber at the horizon, deep red-brown above.
    out = over(out, lerp({0.55f, 0.22f, 0.16f, 1}, {0.98f, 0.68f, 0.30f, 1}, (y - 0.05f) / 0.75f));
    // Sun behind the tree.
    if (inEllipse(x, y, 0.5f, 0.58f, 0.26f, 0.26f)) out = over(out, {1.0f, 0.86f, 0.52f, 0.85f});
    // Ground.
    if (y > 0.78f) out = over(out, {0.27f, 0.42f, 0.20f, 1});
    // Pine: trunk and three tiers, each tier a shade lighter at its top.
    if (inRect(x, y, 0.46f, 0.66f, 0.54f, 0.84f)) out = over(out, {0.40f, 0.24f, 0.12f, 1});
    // Each row is top, bottom and half width. The tiers overlap, and going from the top down lays
    // each lower tier's tip over the foot of the one above.
    const std::array<std::array<float, 3>, 3> tiers{{{0.12f, 0.42f, 0.20f}, {0.26f, 0.58f, 0.27f}, {0.40f, 0.74f, 0.34f}}};
    for (const auto& t : tiers) {
        if (inTriangle(x, y, 0.5f, t[0], t[1], t[2]))
            out = over(out, lerp({0.22f, 0.58f, 0.28f, 1}, {0.10f, 0.36f, 0.18f, 1}, (y - t[0]) / (t[1] - t[0])));
    }
    // A pile of three cut logs at the foot.
    for (auto [cx, cy] : std::array<std::array<float, 2>, 3>{{{0.24f, 0.84f}, {0.38f, 0.84f}, {0.31f, 0.73f}}}) {
        Rgba l = logAt(x, y, cx, cy, 0.072f);
        if (l.a > 0) out = over(out, l);
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> render(int size) {
    std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4);
    constexpr int kSub = 4;  // 4×4 samples per pixel smooth the edges
    for (int py = 0; py < size; ++py) {
        for (int pxl = 0; pxl < size; ++pxl) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    Rgba c = sample((static_cast<float>(pxl) + (static_cast<float>(sx) + 0.5f) / kSub) / static_cast<float>(size),
                                    (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSub) / static_cast<float>(size));
                    // Weighting by alpha keeps clear samples, whose colour is black, from
                    // darkening the edges.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            auto* p = &px[(static_cast<size_t>(py) * size + pxl) * 4];
            float n = static_cast<float>(kSub * kSub);
            auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            // Colour is divided by the summed alpha, but coverage by the sample count. With 4 of
            // 16 samples opaque, the colour stays at full strength and alpha is 0.25, stored as
            // 64.
            p[0] = byte(a > 0 ? r / a : 0);
            p[1] = byte(a > 0 ? g / a : 0);
            p[2] = byte(a > 0 ? b / a : 0);
            p[3] = byte(a / n);
        }
    }
    return px;
}

} // namespace icon
