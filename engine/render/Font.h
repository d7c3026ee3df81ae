#pragma once
// Text to pictures with SDL2_ttf and a font that covers Latin and Chinese. Used by UI labels and
// 3D text; nothing here runs in a headless frame (pictures are made when something is drawn).
#include "engine/render/Color.h"
#include "engine/media/Image.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// -1 left/bottom, 0 centre, 1 right/top.
inline int horizontalOf(TextAnchor a) { return static_cast<int>(a) % 3 - 1; }
inline int verticalOf(TextAnchor a) { return 1 - static_cast<int>(a) / 3; }

struct TextRun {
    std::string text;
    Color color{1.0f};
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits rich text into coloured runs. Understood tags: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name> (red, green, blue, white, black, yellow, orange, grey) with </color>, nestable;
// <b>, <i>, <size=N> and their closers are accepted and dropped. Anything else is literal text.
std::vector<TextRun> parseRichText(std::string_view text, const Color& base = Color(1.0f));

struct TextStyle {
    int pixelSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;  // lines are aligned left, centred or right
    float maxWidth = 0.0f;                         // wrap width in pixels; 0 = no wrapping
    bool richText = true;
    float lineSpacing = 1.0f;
};

class Fonts {
public:
    // The font file (a .ttf or .ttc); by default the one fontconfig gives for kUiFontFamily.
    static void setFontPath(std::string path);
    // Chooses and reads the font file on a helper thread while the start-up goes on; whatever
    // needs the font next waits for it.
    static void prepareInBackground();
    static const std::string& fontPath();
    // True when the font opens; logs the reason once otherwise.
    static bool available();
    // White text in run colours on a transparent picture just large enough for the lines;
    // empty when the text is empty or the font is missing.
    static Image rasterize(std::string_view text, const TextStyle& style);
    // Size of the picture `rasterize` would make.
    static Vec2 measure(std::string_view text, const TextStyle& style);
    // The characters of `text` (tags of rich text included) the font has no glyph for, each
    // once, in order of appearance; all of them when the font is missing.
    static std::u32string missingGlyphs(std::string_view text);
    static void shutdown();
};

} // namespace eng
