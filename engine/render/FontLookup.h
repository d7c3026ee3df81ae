#pragma once
// Finds the UI font through the system's font configuration (fontconfig): the family asked for,
// or, when it is not installed, the closest font the system has, with a log line saying so.
#include <string>

namespace eng {

struct FontChoice {
    std::string path;    // empty: the system has no font at all
    std::string family;  // of the file found
    bool fallback = false;
};

// The family the game's texts are drawn in: DejaVu Sans (Debian's fonts-dejavu-core) covers
// every character the interface shows.
inline constexpr const char* kUiFontFamily = "DejaVu Sans";

FontChoice findFont(const std::string& family);

} // namespace eng
