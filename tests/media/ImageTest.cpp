/*
 * Checks the image type and its PNG reading and writing on a small picture with mixed colours and
 * alphas. decodePng calls stb_image directly, so the encoder is not judged by the engine's own
 * decodeImage. File tests work in a folder that is deleted when the test ends.
 */
#include "engine/media/Image.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using eng::Image;
using eng::Rgba;

// Pixel (1,1) is not set and keeps what the constructor put there. (2,0) is blue with alpha 0, so
// the colour of a fully transparent pixel must survive too.
Image sample() {
    Image img(3, 2);
    img.set(0, 0, {255, 0, 0, 255});
    img.set(1, 0, {0, 255, 0, 128});
    img.set(2, 0, {0, 0, 255, 0});
    img.set(0, 1, {10, 20, 30, 40});
    img.set(2, 1, {250, 251, 252, 253});
    return img;
}

Image decodePng(const std::string& bytes) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &n, 4);
    Image out;
    // The empty image makes the caller's size or pixel comparison fail, so no separate error is
    // needed.
    if (!data) return out;
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return out;
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // The process id keeps test processes running at the same time out of each other's folder.
        path = std::filesystem::temp_directory_path() / ("sylvark-image-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(Image, PngKeepsEveryPixelAndRowOrder) {
    const Image img = sample();
    const Image back = decodePng(eng::encodePng(img));
    ASSERT_EQ(back.width, 3);
    ASSERT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, img.pixels);
}

TEST(Image, WritePngReplacesTheFileWhole) {
    TempDir dir;
    const auto file = dir.path / "shot.png";
    { std::ofstream(file) << "old contents"; }
    std::string error;
    ASSERT_TRUE(eng::writePng(sample(), file, &error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    EXPECT_EQ(decodePng(s.str()).pixels, sample().pixels);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "shot.png.tmp"));
}

TEST(Image, WritePngFailsClearly) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(eng::writePng(sample(), dir.path / "missing" / "shot.png", &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    // An image without pixels must be refused without leaving a file behind.
    EXPECT_FALSE(eng::writePng(Image{}, dir.path / "empty.png", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path / "empty.png"));
}

TEST(Image, DecodeImageReadsPicturesAndRefusesJunk) {
    Image back;
    std::string error;
    ASSERT_TRUE(eng::decodeImage(eng::encodePng(sample()), back, &error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.pixels, sample().pixels);

    const std::string png = eng::encodePng(Image(64, 64, {1, 2, 3, 255}));
    // 64 * 64 is 4096 pixels, above the limit of 4032 passed here.
    EXPECT_FALSE(eng::decodeImage(png, back, &error, 64 * 63)) << "above the pixel limit";
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    for (const std::string& junk : {std::string(), std::string("hello"), png.substr(0, png.size() / 2)}) {
        error.clear();
        EXPECT_FALSE(eng::decodeImage(junk, back, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(Image, FlipVerticallySwapsRows) {
    Image img(2, 3);
    // Red records the row number, so after the flip row 0 holds 2, row 2 holds 0 and the middle
    // row keeps 1.
    for (int y = 0; y < 3; ++y) img.set(1, y, {std::uint8_t(y), 0, 0, 255});
    img.flipVertically();
    EXPECT_EQ(img.at(1, 0), (Rgba{2, 0, 0, 255}));
    EXPECT_EQ(img.at(1, 1), (Rgba{1, 0, 0, 255}));
    EXPECT_EQ(img.at(1, 2), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(img.at(5, 5), (Rgba{})) << "reads outside are empty, not a crash";
}

} // namespace
