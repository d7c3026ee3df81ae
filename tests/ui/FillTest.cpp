#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace eng::ui {
namespace {

// Whether the drawn triangles of the image cover a point of its rectangle.
bool covers(const std::vector<Image::Vert>& tris, Vec2 p) {
    auto side = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
        float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<Vec2> inside;   // points of a 200 x 100 rectangle from (-100, -50)
    std::vector<Vec2> outside;
};

TEST(ImageFill, CoversExactlyTheFilledPart) {
    using M = Image::FillMethod;
    const FillCase cases[] = {
        {"horizontal from the left", M::Horizontal, Image::Left, true, 0.3f, {{-90, 0}, {-45, 40}}, {{-35, 0}, {90, 0}}},
        {"horizontal from the right", M::Horizontal, Image::Right, true, 0.3f, {{90, 0}, {45, -40}}, {{35, 0}, {-90, 0}}},
        {"vertical from the bottom", M::Vertical, Image::Bottom, true, 0.25f, {{0, -45}}, {{0, -20}, {0, 40}}},
        {"vertical from the top", M::Vertical, Image::Top, true, 0.25f, {{0, 45}}, {{0, 20}, {0, -40}}},
        // A quarter clockwise from the top is the upper-right quarter.
        {"radial quarter from the top", M::Radial360, Image::RadialTop, true, 0.25f, {{50, 25}, {5, 45}, {95, 5}},
         {{-50, 25}, {50, -25}, {-50, -25}}},
        {"radial quarter anticlockwise", M::Radial360, Image::RadialTop, false, 0.25f, {{-50, 25}}, {{50, 25}, {-50, -25}}},
        {"radial half from the top", M::Radial360, Image::RadialTop, true, 0.5f, {{50, 40}, {50, -40}}, {{-50, 40}, {-50, -40}}},
        {"radial from the bottom", M::Radial360, Image::RadialBottom, true, 0.25f, {{-50, -25}}, {{50, -25}, {50, 25}}},
        {"radial from the right", M::Radial360, Image::RadialRight, true, 0.25f, {{50, -25}}, {{50, 25}, {-50, -25}}},
        // Past the corners of a non-square picture, the sweep is of the angle as if it were square.
        {"radial three eighths", M::Radial360, Image::RadialTop, true, 0.375f, {{90, -10}, {95, -40}},
         {{5, -45}, {40, -45}, {-50, 0}}},
        {"radial almost full", M::Radial360, Image::RadialTop, true, 0.95f, {{-50, 25}, {-95, 45}}, {{-5, 48}}},
        {"empty", M::Radial360, Image::RadialTop, true, 0.0f, {}, {{0, 0}, {50, 25}, {-50, -25}}},
        {"full", M::Radial360, Image::RadialTop, true, 1.0f, {{-99, 49}, {99, -49}, {0, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image img;
        img.setFilled(c.method, c.origin);
        img.fillClockwise = c.clockwise;
        img.setFillAmount(c.amount);
        auto tris = img.geometry({-100, -50}, {100, 50});
        for (Vec2 p : c.inside) EXPECT_TRUE(covers(tris, p)) << p.x << "," << p.y;
        for (Vec2 p : c.outside) EXPECT_FALSE(covers(tris, p)) << p.x << "," << p.y;
    }
}

TEST(ImageFill, RadialHalfFillCoversHalfTheArea) {
    Image img;
    img.setFilled(Image::FillMethod::Radial360, Image::RadialLeft);
    for (float f : {0.1f, 0.5f, 0.8f}) {
        img.setFillAmount(f);
        auto tris = img.geometry({0, 0}, {100, 100});
        double area = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            Vec2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5;
        }
        // On a square the swept area is not linear in the angle, except at the half.
        if (f == 0.5f) {
            EXPECT_NEAR(area, 5000.0, 1.0);
        }
        EXPECT_GT(area, 0.0);
        EXPECT_LT(area, 10000.0);
    }
}

TEST(ImageFill, AmountIsClampedAndSimpleImagesIgnoreIt) {
    Image img;
    img.setFillAmount(1.7f);
    EXPECT_EQ(img.fillAmount(), 1.0f);
    img.setFillAmount(-0.2f);
    EXPECT_EQ(img.fillAmount(), 0.0f);
    // A simple image draws whole whatever the amount says.
    EXPECT_TRUE(covers(img.geometry({0, 0}, {10, 10}), {9, 9}));
    img.type = Image::Type::Filled;
    img.fillMethod = Image::FillMethod::Horizontal;
    EXPECT_TRUE(img.geometry({0, 0}, {10, 10}).empty());
}

TEST(ImageFill, TextureCoordinatesFollowTheFill) {
    // A horizontal fill shows the left part of the picture, not the whole picture squeezed.
    Image img;
    img.sprite = Sprite::fromImage(eng::Image(4, 4, Rgba{255, 0, 0, 255}));
    img.setFilled(Image::FillMethod::Horizontal, Image::Left);
    img.setFillAmount(0.5f);
    float maxU = 0;
    for (auto& v : img.geometry({0, 0}, {100, 20})) maxU = std::max(maxU, v.uv.x);
    EXPECT_NEAR(maxU, 0.5f, 1e-5f);
}

} // namespace
} // namespace eng::ui
