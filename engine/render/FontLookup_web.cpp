#include "engine/render/FontLookup.h"

namespace eng {

// The page's data carries DejaVu Sans at SYLVARK_WEB_FONT; the browser has no font configuration.
FontChoice findFont(const std::string& family) {
    return FontChoice{SYLVARK_WEB_FONT, kUiFontFamily, family != kUiFontFamily};
}

} // namespace eng
