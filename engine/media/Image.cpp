/*
 * Holds the pixel access, decoding and PNG output of RGBA8 pictures. Decoding goes through
 * stb_image into a buffer that is copied into the picture; encoding collects stb's output in a
 * string, which writePng puts in a temporary file and renames over the target. Failures are
 * reported by the return value, with an optional text.
 */
#include "engine/media/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace eng {

// Negative sizes become 0, which gives an empty picture with no pixels.
Image::Image(int w, int h, Rgba fill) : width(std::max(0, w)), height(std::max(0, h)) {
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

// Outside the picture this reads as transparent black, so callers can probe past the edges.
Rgba Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const std::uint8_t* p = row(y) + static_cast<size_t>(x) * 4u;
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = row(y) + static_cast<size_t>(x) * 4u;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// Swaps rows from both ends inwards. With 5 rows it swaps 0 with 4 and 1 with 3; row 2 stays.
void Image::flipVertically() {
    const size_t stride = static_cast<size_t>(width) * 4u;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(row(top), row(top) + stride, row(bottom));
    }
}

// out is written only after everything succeeded, so a failure leaves it as it was.
bool decodeImage(std::string_view bytes, Image& out, std::string* error, std::size_t maxPixels) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // stb takes the length as an int, so larger input is refused before the cast below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("not a picture (no data)");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Checks the size from the header before any pixel memory is taken.
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
        return fail(std::string("not a picture: ") + stbi_failure_reason());
    }
    if (w <= 0 || h <= 0 || static_cast<size_t>(w) * static_cast<size_t>(h) > maxPixels) {
        return fail("picture is too large (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    }
    // The final 4 makes stb deliver RGBA whatever the file stores, which is why the copy below
    // uses 4 bytes per pixel and not channels.
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    if (!pixels) return fail(std::string("corrupt picture: ") + stbi_failure_reason());
    out.width = w;
    out.height = h;
    out.pixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    stbi_image_free(pixels);
    return true;
}

std::string encodePng(const Image& image) {
    // stb trusts the given size, so a pixel buffer that does not match width and height must not
    // reach it.
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4u) return {};
    std::string out;
    // Captures nothing, so it converts to the plain function pointer stb wants; the string travels
    // as context.
    auto sink = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        return {};
    }
    return out;
}

bool writePng(const Image& image, const std::filesystem::path& file, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const std::string png = encodePng(image);
    if (png.empty()) return fail("cannot encode an empty image as PNG");
    // The temporary name lies in the target's directory, so the rename stays within one file
    // system.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return fail("cannot create " + tmp.string() + ": " + std::strerror(errno));
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        // Flushing brings out write errors, such as a full disk, while they can still be checked.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(tmp, ignored);
            return fail("cannot write " + tmp.string());
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return fail("cannot replace " + file.string() + ": " + ec.message());
    }
    return true;
}

} // namespace eng
