#pragma once
// For the window viewers: writes the renderer's last frame as a PNG and tells whether it shows
// a picture (more than a hundred distinct colours on a coarse grid), not a blank or flat screen.
#include "engine/media/Image.h"
#include "engine/render/Renderer.h"

#include <filesystem>
#include <set>
#include <string>

namespace eng::test {

inline bool screenshotShowsPicture(Renderer& r, const std::filesystem::path& file, std::string* why) {
    Image img = r.capture();
    std::set<unsigned> colours;
    for (int y = 0; y < img.height; y += 3)
        for (int x = 0; x < img.width; x += 3) {
            Rgba c = img.at(x, y);
            colours.insert(static_cast<unsigned>(c.r) << 16 | static_cast<unsigned>(c.g) << 8 | c.b);
        }
    const bool written = r.screenshot(file, why);
    return written && colours.size() > 100;
}

} // namespace eng::test
