#pragma once
// What the window viewers share: one line per check (the exit code counts the failures) and a
// screenshot that must not be blank.
#include "engine/media/Image.h"
#include "engine/render/Renderer.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

namespace eng::test {

inline int& viewerFailures() {
    static int failures = 0;
    return failures;
}

inline void check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok) ++viewerFailures();
}

// Writes `file`; true when written and the picture has more than a hundred colours (a blank or
// single-colour frame has a handful).
inline bool notBlank(Renderer& r, const std::filesystem::path& file) {
    Image img = r.capture();
    std::set<unsigned> colours;
    for (int y = 0; y < img.height; y += 3)
        for (int x = 0; x < img.width; x += 3) {
            Rgba c = img.at(x, y);
            colours.insert(static_cast<unsigned>(c.r) << 16 | static_cast<unsigned>(c.g) << 8 | c.b);
        }
    std::string why;
    const bool written = r.screenshot(file, &why);
    check(written, "screenshot " + file.string() + " " + why);
    return written && colours.size() > 100;
}

} // namespace eng::test
