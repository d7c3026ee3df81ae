/*
 * Rasterises a label into a cached texture and paints it as one quad aligned within the object's
 * rectangle. draw() picks a pixel size from the canvas scale, asks texture() for the picture, and
 * converts its size back to local units for the layout. The frame's own transform is applied last,
 * to the four corners.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Canvas.h"

#include <cmath>

namespace eng::ui {

const std::shared_ptr<Texture>& Text::texture(int pixelSize, float maxWidth) {
    // The initial cached size of -1 makes the first draw rasterise. cachedWidth_ moves only on a
    // re-make, so small width changes add up until they pass half a pixel.
    if (text != cachedText_ || pixelSize != cachedPixels_ || std::fabs(maxWidth - cachedWidth_) > 0.5f ||
        alignment != cachedAlignment_ || richText != cachedRich_ || lineSpacing != cachedSpacing_) {
        cachedText_ = text;
        cachedPixels_ = pixelSize;
        cachedWidth_ = maxWidth;
        cachedAlignment_ = alignment;
        cachedRich_ = richText;
        cachedSpacing_ = lineSpacing;
        TextStyle style;
        style.pixelSize = pixelSize;
        style.alignment = alignment;
        style.maxWidth = maxWidth;
        style.richText = richText;
        style.lineSpacing = lineSpacing;
        eng::Image img = Fonts::rasterize(text, style);
        if (img.empty()) texture_.reset();
        else if (texture_) texture_->setImage(std::move(img));
        else texture_ = std::make_shared<Texture>(std::move(img));
    }
    return texture_;
}

void Text::draw(const UiFrame& frame, ScreenPainter& painter) {
    Color c = drawColor();
    if (text.empty() || c.w <= 0.0f || frame.pixelScale <= 0.0f) return;
    // Rasterised at the canvas's scale, so labels stay sharp at any UI scale; an object's own
    // scale (a pop-in tween) stretches the picture instead of re-making it every frame.
    float canvasScale = frame.canvas ? frame.canvas->scaleFactor() : frame.pixelScale;
    int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * canvasScale)));
    // Font size 28 at canvas scale 1.5 gives 42 pixels and k = 1.5, so a texture 84 pixels wide
    // covers 56 units.
    float k = static_cast<float>(pixels) / static_cast<float>(std::max(1, fontSize));  // pixels per unit
    Vec2 rect = frame.size();
    const auto& tex = texture(pixels, wrap && rect.x > 0.0f ? rect.x * k : 0.0f);
    if (!tex) return;
    Vec2 block(static_cast<float>(tex->width()) / k, static_cast<float>(tex->height()) / k);
    int h = horizontalOf(alignment), v = verticalOf(alignment);
    float x0 = h < 0 ? frame.rectMin.x : h == 0 ? (frame.rectMin.x + frame.rectMax.x - block.x) * 0.5f : frame.rectMax.x - block.x;
    float y1 = v > 0 ? frame.rectMax.y : v == 0 ? (frame.rectMin.y + frame.rectMax.y + block.y) * 0.5f : frame.rectMin.y + block.y;
    // Whole pixels on screen keep unscaled, unrotated text crisp.
    Vec2 origin = frame.toScreenPoint({x0, y1 - block.y});
    Vec2 snapped(std::round(origin.x), std::round(origin.y));
    // One shift, taken from the bottom-left corner, moves all four corners, so rounding never
    // distorts the quad.
    Vec2 shift = snapped - origin;
    Vec2 corners[4] = {frame.toScreenPoint({x0, y1 - block.y}) + shift, frame.toScreenPoint({x0, y1}) + shift,
                       frame.toScreenPoint({x0 + block.x, y1}) + shift, frame.toScreenPoint({x0 + block.x, y1 - block.y}) + shift};
    // Corners run bottom-left, top-left, top-right, bottom-right; v is 1 at the bottom.
    const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    painter.quad(tex.get(), corners, uv, c);
}

} // namespace eng::ui
