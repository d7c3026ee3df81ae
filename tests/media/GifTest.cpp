/*
 * Tests the GIF decoder on files that testgif::encode builds in memory, so each expected pixel can
 * be worked out from the layout. A typical test fills a GifLayout with solid rectangles, encodes
 * and decodes it, then reads pixels at chosen points. Each decoded frame is a full screen with the
 * earlier frames already composed into it, so disposal, transparency and offsets show in later
 * images. The remaining tests cover broken, truncated and oversized input, and two animation files
 * found through an environment variable.
 */
#include "engine/media/Gif.h"

#include "tests/media/GifWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using eng::Rgba;
using testgif::Color;
using testgif::Frame;
using testgif::GifLayout;
using testgif::solid;

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// Index: 0 black, 1 red, 2 green, 3 blue, 4 white, 5..7 spare.
const std::vector<Color> kPalette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {9, 9, 9}, {8, 8, 8}, {7, 7, 7}};

// Reports a decode error but still returns, since ASSERT cannot be used in a function that returns
// a value. Callers therefore assert the frame count before they index frames.
eng::GifAnimation decodeOk(const std::string& bytes) {
    auto r = eng::decodeGif(bytes);
    EXPECT_TRUE(r.ok()) << r.error;
    return r.animation;
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Red screen, then a green 2x2 square at (1,1) with the disposal under test, then a blue pixel
// at (0,0): the third frame shows what the disposal left behind.
struct DisposalCase {
    const char* name;
    int disposal;
    Rgba squareAfterwards;
};

class GifDisposal : public testing::TestWithParam<DisposalCase> {};

// A frame's disposal takes effect only when the next frame is drawn. So frames[1] must show the
// green square in full whatever the mode, and the difference appears first in frames[2], at the
// square's corners (1,1) and (2,2).
TEST_P(GifDisposal, NextFrameSeesWhatTheDisposalLeft) {
    const auto& c = GetParam();
    GifLayout s{4, 4, kPalette, -1, {}};
    s.frames.push_back(solid(0, 0, 4, 4, 1));
    Frame square = solid(1, 1, 2, 2, 2);
    square.disposal = c.disposal;
    s.frames.push_back(square);
    s.frames.push_back(solid(0, 0, 1, 1, 3));
    const auto anim = decodeOk(testgif::encode(s));
    ASSERT_EQ(anim.frames.size(), 3u);

    const auto& f1 = anim.frames[1].image;
    EXPECT_EQ(f1.at(1, 1), kGreen);
    EXPECT_EQ(f1.at(2, 2), kGreen);
    EXPECT_EQ(f1.at(0, 0), kRed);
    EXPECT_EQ(f1.at(3, 3), kRed);

    const auto& f2 = anim.frames[2].image;
    EXPECT_EQ(f2.at(0, 0), kBlue);
    EXPECT_EQ(f2.at(1, 1), c.squareAfterwards);
    EXPECT_EQ(f2.at(2, 2), c.squareAfterwards);
    EXPECT_EQ(f2.at(3, 0), kRed) << "outside the disposed square nothing changes";
    EXPECT_EQ(f2.at(0, 3), kRed);
    // The first frames are not touched by later ones.
    EXPECT_EQ(anim.frames[0].image.at(1, 1), kRed);
}

// Background clears the square to transparent, not to a palette colour. Previous brings back the
// red from before the square, and unspecified behaves like keep. The lambda turns the case name
// into the test name, where gtest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, GifDisposal,
                         testing::Values(DisposalCase{"unspecified", DISPOSAL_UNSPECIFIED, kGreen},
                                         DisposalCase{"keep", DISPOSE_DO_NOT, kGreen},
                                         DisposalCase{"background", DISPOSE_BACKGROUND, kClear},
                                         DisposalCase{"previous", DISPOSE_PREVIOUS, kRed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GifDecode, RestorePreviousUsesThePictureBeforeThatFrame) {
    // Two restore-to-previous frames in a row must each go back to the picture before them,
    // and one on the very first frame goes back to an empty screen.
    GifLayout s{4, 4, kPalette, -1, {}};
    Frame first = solid(0, 0, 4, 4, 1);
    first.disposal = DISPOSE_PREVIOUS;
    s.frames.push_back(first);
    s.frames.push_back(solid(0, 0, 4, 1, 4)); // white top row, kept
    Frame a = solid(1, 1, 2, 2, 2);
    a.disposal = DISPOSE_PREVIOUS;
    s.frames.push_back(a);
    Frame b = solid(2, 2, 2, 2, 3);
    b.disposal = DISPOSE_PREVIOUS;
    s.frames.push_back(b);
    s.frames.push_back(solid(0, 3, 1, 1, 4));
    const auto anim = decodeOk(testgif::encode(s));
    ASSERT_EQ(anim.frames.size(), 5u);

    EXPECT_EQ(anim.frames[1].image.at(0, 0), kWhite);
    EXPECT_EQ(anim.frames[1].image.at(1, 1), kClear) << "first frame restored to the empty screen";
    EXPECT_EQ(anim.frames[3].image.at(1, 1), kClear) << "green square was taken away before blue";
    EXPECT_EQ(anim.frames[3].image.at(2, 2), kBlue);
    // (1,1) was covered by green and (2,2) by green and then blue. Both are clear here because
    // each restore went back to the picture that held just the white row, and that row stays since
    // its own frame is kept.
    const auto& last = anim.frames[4].image;
    EXPECT_EQ(last.at(0, 0), kWhite);
    EXPECT_EQ(last.at(2, 2), kClear);
    EXPECT_EQ(last.at(1, 1), kClear);
    EXPECT_EQ(last.at(0, 3), kWhite);
}

TEST(GifDecode, TransparentIndexShowsThePictureBelow) {
    GifLayout s{4, 2, kPalette, -1, {}};
    Frame base = solid(0, 0, 4, 2, 1);
    base.transparent = 1; // a transparent first frame leaves the screen empty
    s.frames.push_back(base);
    s.frames.push_back(solid(0, 0, 4, 2, 3));
    Frame holes = solid(0, 0, 4, 2, 2);
    holes.transparent = 5;
    // The width is 4, so an even index is an even column: columns 0 and 2 get the transparent
    // index and keep the blue below, while 1 and 3 turn green. The palette colour of entry 5 must
    // not appear.
    for (size_t i = 0; i < holes.indices.size(); i += 2) holes.indices[i] = 5;
    s.frames.push_back(holes);
    const auto anim = decodeOk(testgif::encode(s));
    ASSERT_EQ(anim.frames.size(), 3u);

    EXPECT_EQ(anim.frames[0].image.at(0, 0), kClear);
    EXPECT_EQ(anim.frames[0].image.at(3, 1), kClear);
    const auto& f = anim.frames[2].image;
    EXPECT_EQ(f.at(0, 0), kBlue);
    EXPECT_EQ(f.at(1, 0), kGreen);
    EXPECT_EQ(f.at(2, 1), kBlue);
    EXPECT_EQ(f.at(3, 1), kGreen);
}

TEST(GifDecode, InterlacedRowsLandInPlace) {
    // Eleven rows reach all four passes; row y uses colour y of a 16-entry table.
    std::vector<Color> ramp;
    for (int i = 0; i < 16; ++i) ramp.push_back({GifByteType(i * 10), GifByteType(200 - i * 5), GifByteType(i)});
    GifLayout s{3, 11, ramp, -1, {}};
    Frame f = solid(0, 0, 3, 11, 0);
    f.interlaced = true;
    // Indices are filled in picture order, and encode sends the rows as 0, 8, then 4, then 2, 6,
    // 10, then 1, 3, 5, 7, 9. A decoder that kept the order of arrival would show row 8 in place
    // of row 1.
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 3; ++x) f.indices[size_t(y * 3 + x)] = GifByteType(y);
    s.frames.push_back(f);
    const auto anim = decodeOk(testgif::encode(s));
    ASSERT_EQ(anim.frames.size(), 1u);
    for (int y = 0; y < 11; ++y) {
        // Row 8, for example, must be {80, 160, 8}. No two rows share a colour, so a misplaced row
        // is noticed.
        const Rgba want{GifByteType(y * 10), GifByteType(200 - y * 5), GifByteType(y), 255};
        EXPECT_EQ(anim.frames[0].image.at(0, y), want) << "row " << y;
        EXPECT_EQ(anim.frames[0].image.at(2, y), want) << "row " << y;
    }
}

TEST(GifDecode, LocalColourTableAppliesToItsFrameOnly) {
    GifLayout s{2, 1, kPalette, -1, {}};
    s.frames.push_back(solid(0, 0, 2, 1, 1));
    // All three frames use index 1. It means {10, 20, 30} here and red in the others, so a local
    // table that stayed in use would give (1,0) the wrong colour in the third frame.
    Frame local = solid(0, 0, 1, 1, 1);
    local.localColors = {{0, 0, 0}, {10, 20, 30}};
    s.frames.push_back(local);
    s.frames.push_back(solid(1, 0, 1, 1, 1));
    const auto anim = decodeOk(testgif::encode(s));
    ASSERT_EQ(anim.frames.size(), 3u);
    EXPECT_EQ(anim.frames[1].image.at(0, 0), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(anim.frames[1].image.at(1, 0), kRed);
    EXPECT_EQ(anim.frames[2].image.at(0, 0), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(anim.frames[2].image.at(1, 0), kRed) << "the global table is back for the next frame";
}

TEST(GifDecode, FramesAtAnOffsetAreClippedToTheScreen) {
    GifLayout s{4, 4, kPalette, -1, {}};
    // Covers columns 2 to 4 and rows 3 to 4, of which only (2,3) and (3,3) lie on the screen. The
    // decoded image still has the size of the screen, not of the clipped part.
    s.frames.push_back(solid(2, 3, 3, 2, 3)); // hangs over the right and bottom edges
    // Covers columns 1 to 6 of row 0, so 1 to 3 are visible. Clearing them afterwards must leave
    // the blue pixels in row 3 alone.
    Frame big = solid(1, 0, 6, 1, 2);
    big.disposal = DISPOSE_BACKGROUND;      // its disposal must stay inside the screen too
    s.frames.push_back(big);
    s.frames.push_back(solid(0, 0, 1, 1, 4));
    const auto anim = decodeOk(testgif::encode(s));
    ASSERT_EQ(anim.width, 4);
    ASSERT_EQ(anim.height, 4);
    ASSERT_EQ(anim.frames.size(), 3u);
    const auto& f0 = anim.frames[0].image;
    EXPECT_EQ(f0.width, 4);
    EXPECT_EQ(f0.height, 4);
    EXPECT_EQ(f0.at(2, 3), kBlue);
    EXPECT_EQ(f0.at(3, 3), kBlue);
    EXPECT_EQ(f0.at(1, 3), kClear);
    EXPECT_EQ(f0.at(2, 2), kClear);
    EXPECT_EQ(anim.frames[1].image.at(0, 0), kClear);
    EXPECT_EQ(anim.frames[1].image.at(3, 0), kGreen);
    const auto& f2 = anim.frames[2].image;
    EXPECT_EQ(f2.at(0, 0), kWhite);
    EXPECT_EQ(f2.at(3, 0), kClear);
    EXPECT_EQ(f2.at(3, 3), kBlue);
}

TEST(GifDecode, DelaysAndLoopCount) {
    GifLayout s{1, 1, kPalette, 0, {}};
    for (int delay : {0, 7, 250}) {
        Frame f = solid(0, 0, 1, 1, 4);
        f.delay = delay;
        s.frames.push_back(f);
    }
    // This frame comes right after the one with delay 250, so a delay from an earlier control
    // block must not carry over to an image that has none.
    Frame bare = solid(0, 0, 1, 1, 1);
    bare.control = false;
    s.frames.push_back(bare);
    auto anim = decodeOk(testgif::encode(s));
    ASSERT_EQ(anim.frames.size(), 4u);
    EXPECT_EQ(anim.loopCount, 0);
    EXPECT_EQ(anim.frames[0].delayCentiseconds, 0);
    EXPECT_EQ(anim.frames[0].delaySeconds, 0.0f);
    // Delays are stored in hundredths of a second: 7 is 70 ms or 0.07 s, and 250 is 2.5 s.
    EXPECT_EQ(anim.frames[1].delayMilliseconds(), 70);
    EXPECT_FLOAT_EQ(anim.frames[1].delaySeconds, 0.07f);
    EXPECT_FLOAT_EQ(anim.frames[2].delaySeconds, 2.5f);
    EXPECT_EQ(anim.frames[3].delayCentiseconds, 0) << "no control block: no delay";
    EXPECT_EQ(anim.frames[3].image.at(0, 0), kRed);

    s.loop = 3;
    EXPECT_EQ(decodeOk(testgif::encode(s)).loopCount, 3);
    // Without a looping extension the count is -1, which keeps that case apart from a stored 0.
    s.loop = -1;
    EXPECT_EQ(decodeOk(testgif::encode(s)).loopCount, -1);
}

TEST(GifDecode, MissingTrailerStillDecodes) {
    GifLayout s{2, 2, kPalette, -1, {}};
    s.frames.push_back(solid(0, 0, 2, 2, 2));
    s.trailer = false;
    const auto anim = decodeOk(testgif::encode(s));
    ASSERT_EQ(anim.frames.size(), 1u);
    EXPECT_EQ(anim.frames[0].image.at(1, 1), kGreen);
}

TEST(GifDecode, ZeroScreenTakesTheImagesExtent) {
    // With no screen size given, the size is offset plus extent: 1 + 2 = 3 wide and 0 + 3 = 3
    // high. Column 0 lies outside the image and stays clear.
    GifLayout s{0, 0, kPalette, -1, {}};
    s.frames.push_back(solid(1, 0, 2, 3, 3));
    const auto anim = decodeOk(testgif::encode(s));
    EXPECT_EQ(anim.width, 3);
    EXPECT_EQ(anim.height, 3);
    ASSERT_EQ(anim.frames.size(), 1u);
    EXPECT_EQ(anim.frames[0].image.at(2, 2), kBlue);
    EXPECT_EQ(anim.frames[0].image.at(0, 0), kClear);
}

TEST(GifDecode, MalformedInputGivesAnError) {
    GifLayout s{8, 8, kPalette, 0, {}};
    s.frames.push_back(solid(0, 0, 8, 8, 1));
    Frame second = solid(2, 2, 4, 4, 2);
    s.frames.push_back(second);
    const std::string good = testgif::encode(s);
    // giflib will not write an image without any colour table: drop the global one by hand.
    GifLayout tabled{2, 2, {{1, 2, 3}, {4, 5, 6}}, -1, {}};
    tabled.frames.push_back(solid(0, 0, 2, 2, 1));
    std::string noTable = testgif::encode(tabled);
    ASSERT_NE(noTable[10] & 0x80, 0);
    // Six signature bytes and seven of screen descriptor put the table at offset 13. Byte 10 has
    // the table flag in its top bit and a number n in its low three bits, for 2^(n+1) entries of 3
    // bytes. Two colours give n = 0, so 3 << 1 = 6 bytes go.
    noTable.erase(13, size_t(3) << ((noTable[10] & 7) + 1));
    // The flag must go as well, or the decoder would read the image data as colours.
    noTable[10] = char(noTable[10] & 0x7f);

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"signature only", "GIF89a"},
        {"screen but no image", good.substr(0, 13) + ";"},
        {"not a gif", "\x89PNG\r\n\x1a\n0000000000000000000000"},
        {"cut inside the first image", good.substr(0, good.size() / 2)},
        {"cut inside the second image", good.substr(0, good.size() - 6)},
        {"no colour table", noTable},
        {"garbage after the signature", "GIF89a" + std::string(64, '\xff')},
    };
    for (const auto& [name, bytes] : cases) {
        const auto r = eng::decodeGif(bytes);
        EXPECT_FALSE(r.ok()) << name;
        EXPECT_FALSE(r.error.empty()) << name;
        // An error comes with no partial result: even the file cut in its second image, with the
        // first one complete, must give no frames.
        EXPECT_TRUE(r.animation.frames.empty()) << name;
    }
}

TEST(GifDecode, EveryTruncationIsHandled) {
    GifLayout s{5, 5, kPalette, 0, {}};
    Frame a = solid(0, 0, 5, 5, 1);
    a.interlaced = true;
    s.frames.push_back(a);
    Frame b = solid(1, 1, 3, 3, 2);
    // With a local table on this frame, some cuts also fall inside a colour table in the middle of
    // the file.
    b.localColors = kPalette;
    b.transparent = 0;
    s.frames.push_back(b);
    const std::string good = testgif::encode(s);
    ASSERT_TRUE(eng::decodeGif(good).ok());
    const auto full = eng::decodeGif(good).animation;
    int accepted = 0;
    // Stops one byte short of the full size, so the whole file is not counted as accepted.
    for (size_t n = 0; n < good.size(); ++n) {
        const auto r = eng::decodeGif(std::string_view(good).substr(0, n));
        if (!r.ok()) {
            EXPECT_FALSE(r.error.empty());
            continue;
        }
        // A cut between records reads like a file without its trailer: what comes out must be
        // exactly the frames that were complete, never a half-drawn one.
        ++accepted;
        ASSERT_LT(r.animation.frames.size(), full.frames.size() + 1) << n;
        for (size_t i = 0; i < r.animation.frames.size(); ++i) {
            EXPECT_EQ(r.animation.frames[i].image.pixels, full.frames[i].image.pixels) << "prefix " << n;
        }
    }
    // After the first image, after the second frame's control block, and without the trailer;
    // every cut inside a record is an error.
    EXPECT_EQ(accepted, 3);
}

// The byte limit counts whole screens, not image rectangles: each frame is a 1x1 image yet costs
// 64 * 64 * 4 = 16384 bytes, so four need 65536 against a limit of 49152.
TEST(GifDecode, OversizedAnimationsAreRefused) {
    GifLayout s{64, 64, kPalette, -1, {}};
    for (int i = 0; i < 4; ++i) s.frames.push_back(solid(0, 0, 1, 1, 1));
    const std::string bytes = testgif::encode(s);
    eng::GifDecodeOptions tight;
    tight.maxDecodedBytes = 3 * 64 * 64 * 4; // room for three frames, not four
    const auto r = eng::decodeGif(bytes, tight);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("too large"), std::string::npos) << r.error;

    eng::GifDecodeOptions smallScreen;
    smallScreen.maxScreenPixels = 63 * 64;
    EXPECT_FALSE(eng::decodeGif(bytes, smallScreen).ok());
    // The default options accept the same bytes, so the refusals above come from the limits alone.
    EXPECT_TRUE(eng::decodeGif(bytes).ok());
}

TEST(GifDecode, SamplePromotionAnimationsDecode) {
    const char* content = std::getenv("SYLVARK_CONTENT");
    // The variable must name the content folder; without it the test fails instead of being
    // skipped.
    ASSERT_NE(content, nullptr);
    for (const char* name : {"tovi_woodcutter.gif", "tovi_skeleton.gif"}) {
        const std::string bytes = readFile(std::filesystem::path(content) / "promo" / "gifs" / name);
        ASSERT_FALSE(bytes.empty()) << name;
        const auto r = eng::decodeGif(bytes);
        ASSERT_TRUE(r.ok()) << name << ": " << r.error;
        EXPECT_EQ(r.animation.width, 64);
        EXPECT_EQ(r.animation.height, 64);
        EXPECT_EQ(r.animation.loopCount, 0) << name;
        EXPECT_GE(r.animation.frames.size(), 8u) << name;
        for (const auto& f : r.animation.frames) {
            EXPECT_GT(f.delaySeconds, 0.0f) << name;
            EXPECT_EQ(f.image.at(0, 63).a, 255) << name << ": the scene covers the screen";
        }
    }
}

} // namespace
