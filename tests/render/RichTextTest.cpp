/*
 * Checks the two halves of text drawing: parseRichText, which cuts marked-up strings into coloured
 * runs, and Fonts::rasterize, which turns a string into an image. The first test compares a table
 * of inputs with the exact runs expected. The second needs a usable font and judges pixel coverage
 * and size, so it holds no stored picture.
 */
#include "engine/render/Font.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(RichText, ColourTagsSplitRunsAndUnknownTagsStayLiteral) {
    const Color white(1.0f), green = Color(0x5F / 255.0f, 0xE7 / 255.0f, 0x29 / 255.0f, 1.0f);
    struct Case {
        const char* text;
        std::vector<TextRun> expect;
    };
    // A missing alpha pair means opaque, while 80 gives 128/255. Dropping the b and size tags must
    // not split the text, hence the single "bold big" run.
    const Case cases[] = {
        {"plain", {{"plain", white}}},
        {"  <color=#5FE729>(+120)</color>", {{"  ", white}, {"(+120)", green}}},
        {"<color=#FF000080>half</color>", {{"half", Color(1, 0, 0, 128 / 255.0f)}}},
        {"a<color=red>b<color=#0000FF>c</color>d</color>e",
         {{"a", white}, {"b", Color(1, 0, 0, 1)}, {"c", Color(0, 0, 1, 1)}, {"d", Color(1, 0, 0, 1)}, {"e", white}}},
        {"<b>bold</b> <size=40>big</size>", {{"bold big", white}}},
        {"1 < 2 <color=nope>x</color>", {{"1 < 2 <color=nope>x</color>", white}}},
        {"</color>stray", {{"</color>stray", white}}},
        {"金币<color=#5FE729>+5</color>", {{"金币", white}, {"+5", green}}},
    };
    for (const Case& c : cases) {
        auto runs = parseRichText(c.text);
        // Stops here on a mismatch, because the loop below indexes both vectors by one count.
        ASSERT_EQ(runs.size(), c.expect.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.expect[i].text) << c.text;
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(runs[i].color[k], c.expect[i].color[k], 1e-3f) << c.text;
        }
    }
}

TEST(Fonts, RasterisesLatinAndChineseAndWrapsToTheWidth) {
    ASSERT_TRUE(Fonts::available()) << Fonts::fontPath();
    TextStyle style;
    style.pixelSize = 24;
    Image latin = Fonts::rasterize("Level 12", style);
    Image chinese = Fonts::rasterize("关卡十二", style);
    ASSERT_FALSE(latin.empty());
    ASSERT_FALSE(chinese.empty());
    auto inked = [](const Image& img) {
        int n = 0;
        // Starts at the fourth byte, the alpha of each pixel, and counts those more than half
        // covered.
        for (size_t i = 3; i < img.pixels.size(); i += 4) n += img.pixels[i] > 128;
        return n;
    };
    EXPECT_GT(inked(latin), 50);
    EXPECT_GT(inked(chinese), 50);  // the font really has the glyphs, not empty boxes
    Image one = Fonts::rasterize("gold gold gold gold", style);
    // Sixty percent of the one-line width forces at least one break, so the height must roughly
    // double.
    style.maxWidth = static_cast<float>(one.width) * 0.6f;
    Image wrapped = Fonts::rasterize("gold gold gold gold", style);
    EXPECT_LE(wrapped.width, one.width * 0.6f + 2);
    EXPECT_GE(wrapped.height, one.height * 2 - 2);
    EXPECT_TRUE(Fonts::rasterize("", style).empty());
}

} // namespace
} // namespace eng
