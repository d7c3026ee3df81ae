// sylvark-icon --out DIR --name NAME SIZE...: writes DIR/SIZExSIZE/apps/NAME.png for each size.
#include "tools/icon/IconArt.h"

#include "engine/media/Image.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::filesystem::path out;
    std::string name;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given last has no value to take, so it falls through to the size parser and is
        // reported as not a size.
        if ((arg == "--out" || arg == "--name") && i + 1 < argc) {
            if (arg == "--out") out = argv[++i];
            else name = argv[++i];
            continue;
        }
        int size = 0;
        auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
        // from_chars stops at the first character it can't use, so the end test is what rejects
        // "64px"; a number too large for int sets ec instead.
        if (ec != std::errc() || end != arg.data() + arg.size() || size < 8 || size > 1024) {
            std::cerr << "sylvark-icon: not a size (8..1024): " << arg << "\n";
            return 2;
        }
        sizes.push_back(size);
    }
    if (out.empty() || name.empty() || sizes.empty()) {
        std::cerr << "usage: sylvark-icon --out DIR --name NAME SIZE...\n";
        return 2;
    }
    for (int size : sizes) {
        auto dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        auto file = dir / (name + ".png");
        eng::Image image;
        image.width = image.height = size;
        image.pixels = icon::render(size);
        std::string error;
        // ec is tested first, so a folder that could not be created is reported by its own reason
        // and no write is tried. Sizes already done keep their files.
        if (ec || !eng::writePng(image, file, &error)) {
            std::cerr << "sylvark-icon: cannot write " << file.string() << ": " << (ec ? ec.message() : error) << "\n";
            return 1;
        }
    }
    return 0;
}
