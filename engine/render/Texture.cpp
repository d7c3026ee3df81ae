/*
 * Holds pictures in memory and files sprites under paths, without calling OpenGL itself. A
 * replaced image raises a version number that can be compared with the uploaded one, and a
 * destroyed texture leaves its GPU name in a pending list for the renderer. Sprites share textures
 * through shared pointers, and one process-wide table keeps registered sprites alive at least
 * until they are replaced or cleared.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#include <stb_image.h>

#include <cstring>
#include <unordered_map>

namespace eng {

std::vector<unsigned>& pendingTextureDeletes() {
    // Never destroyed: textures held by other statics are released after this function's
    // statics would be, and still append here.
    static auto* list = new std::vector<unsigned>;
    return *list;
}

Texture::Texture(Image image, bool smooth) : image_(std::move(image)), smooth_(smooth) {}

Texture::~Texture() {
    // Zero is never the name of a texture object in OpenGL, so a texture without a GPU copy queues
    // nothing.
    if (glId) pendingTextureDeletes().push_back(glId);
}

void Texture::setImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

std::shared_ptr<Texture> Texture::load(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb_image deliver four channels whatever the file holds, which is
    // the layout the copy below relies on.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::warn("cannot read picture {}: {}", file.string(), stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return nullptr;
    }
    Image img(w, h);
    std::memcpy(img.pixels.data(), data, img.pixels.size());
    stbi_image_free(data);
    return std::make_shared<Texture>(std::move(img));
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->pivot = pivot;
    return s;
}

std::shared_ptr<Sprite> Sprite::fromImage(Image image, Vec2 pivot) {
    return create(std::make_shared<Texture>(std::move(image)), pivot);
}

Vec2 Sprite::size() const {
    if (!texture) return Vec2(0.0f);
    // A sprite spanning u 0.25 to 0.75 of a texture 256 pixels wide is 128 pixels wide.
    return (uvMax - uvMin) * Vec2(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
}

namespace {
std::unordered_map<std::string, std::shared_ptr<Sprite>>& spriteTable() {
    static std::unordered_map<std::string, std::shared_ptr<Sprite>> table;
    return table;
}
} // namespace

// Registering a path again replaces its sprite; holders of the old one keep it.
void Sprites::registerSprite(std::string path, std::shared_ptr<Sprite> sprite) { spriteTable()[std::move(path)] = std::move(sprite); }

std::shared_ptr<Sprite> Sprites::load(std::string_view path) {
    auto it = spriteTable().find(std::string(path));
    if (it == spriteTable().end()) {
        Log::warn("no sprite registered at {}", path);
        return nullptr;
    }
    return it->second;
}

bool Sprites::exists(std::string_view path) { return spriteTable().count(std::string(path)) > 0; }
void Sprites::clear() { spriteTable().clear(); }

} // namespace eng
