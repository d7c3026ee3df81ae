/*
 * Turns text into a texture on demand and derives its world size from that picture. Changing the
 * text or its style only stores values; the next texture() call, direct or through worldSize(),
 * notices the difference and rasterises again.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/Registry.h"

namespace eng {

TextMesh::~TextMesh() { Registry<TextMesh>::remove(this); }
void TextMesh::onEnable() { Registry<TextMesh>::of(scene()).add(this); }
void TextMesh::onDisable() { Registry<TextMesh>::remove(this); }

const std::shared_ptr<Texture>& TextMesh::texture() {
    if (text_ != cachedText_ || fontSize != cachedSize_ || alignment != cachedAlignment_ || richText != cachedRich_) {
        cachedText_ = text_;
        cachedSize_ = fontSize;
        cachedAlignment_ = alignment;
        cachedRich_ = richText;
        TextStyle style;
        style.pixelSize = fontSize;
        style.alignment = alignment;
        style.richText = richText;
        Image img = Fonts::rasterize(text_, style);
        // An existing Texture object is refilled rather than replaced, so holders of the pointer
        // get the new picture.
        if (img.empty()) texture_.reset();
        else if (texture_) texture_->setImage(std::move(img));
        else texture_ = std::make_shared<Texture>(std::move(img));
    }
    return texture_;
}

Vec2 TextMesh::worldSize() {
    const auto& tex = texture();
    if (!tex || fontSize <= 0) return Vec2(0.0f);
    // With characterSize 0.5 and fontSize 48 a pixel is about 0.0104 m, so an image 96 pixels high
    // stands 1 m tall.
    float perPixel = characterSize / static_cast<float>(fontSize);
    return Vec2(static_cast<float>(tex->width()), static_cast<float>(tex->height())) * perPixel;
}

} // namespace eng
