#pragma once
// An RGBA8 picture: rows from top to bottom, 4 bytes per pixel, no padding. Shared by GIF
// frames and screenshots (OpenGL reads rows bottom-up: flip before writing).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4

    Image() = default;
    Image(int w, int h, Rgba fill = {});

    bool empty() const { return width <= 0 || height <= 0; }
    Rgba at(int x, int y) const;
    void set(int x, int y, Rgba c);
    std::uint8_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4u; }
    const std::uint8_t* row(int y) const {
        return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4u;
    }
    void flipVertically();
};

// Decodes a PNG, JPEG, BMP or (first frame of a) GIF still picture into RGBA8. False with
// `error` set on malformed input or a picture above `maxPixels`.
bool decodeImage(std::string_view bytes, Image& out, std::string* error = nullptr,
                 std::size_t maxPixels = 4096u * 4096u);

// PNG bytes of the image; empty on failure (an empty image).
std::string encodePng(const Image& image);
// Writes a PNG atomically (temporary file, then rename). False with `error` set on failure.
bool writePng(const Image& image, const std::filesystem::path& file, std::string* error = nullptr);

} // namespace eng
