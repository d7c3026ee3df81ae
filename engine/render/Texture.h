#pragma once
// Pictures for the renderer: a texture holds an RGBA image (rows top to bottom) and its GPU copy,
// uploaded lazily by the renderer when a window exists. A sprite is a rectangle of a texture.
#include "engine/core/Math.h"
#include "engine/media/Image.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Texture {
public:
    explicit Texture(Image image, bool smooth = true);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // PNG, JPEG, ... (stb_image); null with a log line when the file cannot be read.
    static std::shared_ptr<Texture> load(const std::filesystem::path& file);

    const Image& image() const { return image_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    bool smooth() const { return smooth_; }
    // Replaces the picture (the GPU copy follows at the next draw).
    void setImage(Image image);
    std::uint64_t version() const { return version_; }

    // Renderer side.
    unsigned glId = 0;
    std::uint64_t uploadedVersion = 0;

private:
    Image image_;
    bool smooth_;
    std::uint64_t version_ = 1;
};

// GPU names of textures destroyed since the renderer last looked (deleted on its thread).
std::vector<unsigned>& pendingTextureDeletes();

struct Sprite {
    std::shared_ptr<Texture> texture;
    Vec2 uvMin{0.0f, 0.0f};  // texture coordinates, v = 0 at the top row
    Vec2 uvMax{1.0f, 1.0f};
    Vec2 pivot{0.5f, 0.5f};  // 0..1 within the rectangle, (0, 0) bottom-left

    // The whole picture.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Vec2 pivot = Vec2(0.5f));
    static std::shared_ptr<Sprite> fromImage(Image image, Vec2 pivot = Vec2(0.5f));
    // Pixel size of the rectangle.
    Vec2 size() const;
};

// Sprites by resource path ("Sylvark/UI/Shop/Bg1"), registered by content.
class Sprites {
public:
    static void registerSprite(std::string path, std::shared_ptr<Sprite> sprite);
    // Null (with a log line) when nothing is registered under the path.
    static std::shared_ptr<Sprite> load(std::string_view path);
    static bool exists(std::string_view path);
    static void clear();
};

} // namespace eng
