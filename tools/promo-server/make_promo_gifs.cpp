// Draws the two sample promotion animations of content/promo/gifs with giflib:
//   sylvark-make-promo-gifs OUTPUT_FOLDER
// tovi_woodcutter.gif: full frames, global palette, looping forever.
// tovi_skeleton.gif: a full first frame, then partial frames at an offset, some with their own
// colour table and a transparent colour, so the sample also exercises the decoder's paths.
#include <gif_lib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Canvas {
    int w, h;
    std::vector<GifByteType> px;
    Canvas(int width, int height, int fill) : w(width), h(height), px(static_cast<size_t>(width * height), GifByteType(fill)) {}
    void set(int x, int y, int c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y * w + x)] = GifByteType(c);
    }
    void rect(int x0, int y0, int x1, int y1, int c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) set(x, y, c);
    }
    void circle(int cx, int cy, int r, int c) {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) set(x, y, c);
    }
    // Triangle with a horizontal base: apex (ax, ay), base from (bx0, by) to (bx1, by).
    void triangle(int ax, int ay, int bx0, int bx1, int by, int c) {
        for (int y = ay; y <= by; ++y) {
            const double t = by == ay ? 1.0 : double(y - ay) / double(by - ay);
            const int x0 = int(std::lround(ax + (bx0 - ax) * t));
            const int x1 = int(std::lround(ax + (bx1 - ax) * t));
            for (int x = x0; x <= x1; ++x) set(x, y, c);
        }
    }
    void line(int x0, int y0, int x1, int y1, int thick, int c) {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
        for (int i = 0; i <= steps; ++i) {
            const int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
            rect(x - thick / 2, y - thick / 2, x - thick / 2 + thick, y - thick / 2 + thick, c);
        }
    }
    Canvas crop(int x0, int y0, int cw, int ch) const {
        Canvas out(cw, ch, 0);
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x) out.px[static_cast<size_t>(y * cw + x)] = px[static_cast<size_t>((y0 + y) * w + x0 + x)];
        return out;
    }
};

struct Frame {
    Canvas image;
    int left = 0, top = 0;
    int delay = 10;
    int disposal = DISPOSE_DO_NOT;
    int transparent = NO_TRANSPARENT_COLOR;
    std::vector<GifColorType> localColors; // empty: the global palette
};

bool fail(GifFileType* gif, const char* what) {
    std::fprintf(stderr, "sylvark-make-promo-gifs: %s: %s\n", what, GifErrorString(gif ? gif->Error : 0));
    return false;
}

bool writeGif(const std::string& path, int w, int h, const std::vector<GifColorType>& palette,
              const std::vector<Frame>& frames) {
    int err = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &err);
    if (!gif) {
        std::fprintf(stderr, "sylvark-make-promo-gifs: cannot create %s: %s\n", path.c_str(), GifErrorString(err));
        return false;
    }
    EGifSetGifVersion(gif, true);
    bool good = true;
    ColorMapObject* global = GifMakeMapObject(int(palette.size()), palette.data());
    if (EGifPutScreenDesc(gif, w, h, 8, 0, global) == GIF_ERROR) good = fail(gif, "screen");
    GifFreeMapObject(global);
    // Loop forever.
    const GifByteType loop[3] = {1, 0, 0};
    if (good && (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
                 EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
                 EGifPutExtensionBlock(gif, 3, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR)) {
        good = fail(gif, "loop extension");
    }
    for (const Frame& f : frames) {
        if (!good) break;
        GraphicsControlBlock gcb{f.disposal, false, f.delay, f.transparent};
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_ERROR) {
            good = fail(gif, "control block");
            break;
        }
        ColorMapObject* local = f.localColors.empty() ? nullptr : GifMakeMapObject(int(f.localColors.size()), f.localColors.data());
        // giflib drops (and leaks) the previous frame's local table when the next has none.
        if (!local && gif->Image.ColorMap) {
            GifFreeMapObject(gif->Image.ColorMap);
            gif->Image.ColorMap = nullptr;
        }
        if (EGifPutImageDesc(gif, f.left, f.top, f.image.w, f.image.h, false, local) == GIF_ERROR) good = fail(gif, "image");
        if (local) GifFreeMapObject(local);
        for (int y = 0; good && y < f.image.h; ++y) {
            if (EGifPutLine(gif, const_cast<GifByteType*>(&f.image.px[static_cast<size_t>(y * f.image.w)]), f.image.w) == GIF_ERROR) {
                good = fail(gif, "pixels");
            }
        }
    }
    if (EGifCloseFile(gif, &err) == GIF_ERROR && good) {
        std::fprintf(stderr, "sylvark-make-promo-gifs: closing %s: %s\n", path.c_str(), GifErrorString(err));
        good = false;
    }
    // giflib creates the file owner-only; the sample is shared content.
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read | std::filesystem::perms::others_read, ec);
    return good;
}

// Warm palette shared by both animations (16 entries; a GIF table is a power of two).
enum : int { Sky, DarkGreen, Green, Trunk, Wood, Skin, Shirt, Steel, Bone, Ink, Red, Gold, Grass, Night, Stone, Hair };
const std::vector<GifColorType> kPalette = {
    {135, 196, 235}, {46, 110, 50},  {76, 160, 70},  {120, 78, 40},  {214, 160, 96}, {236, 192, 150},
    {196, 64, 44},   {176, 178, 188}, {240, 236, 220}, {28, 24, 30},   {230, 36, 30},  {244, 192, 44},
    {112, 172, 64},  {40, 44, 82},   {110, 104, 112}, {90, 56, 30}};

void drawWoodcutter(Canvas& c, int frame) {
    c.rect(0, 0, 64, 46, Sky);
    c.rect(0, 46, 64, 64, Grass);
    c.circle(10, 9, 5, Gold); // sun
    const bool felled = frame >= 6;
    if (!felled) {
        c.rect(41, 26, 47, 50, Trunk);
        c.triangle(44, 4, 32, 56, 22, DarkGreen);
        c.triangle(44, 12, 30, 58, 32, Green);
    } else {
        c.rect(41, 44, 47, 50, Trunk); // stump
        c.rect(28, 50, 60, 55, Trunk); // the fallen log
        c.circle(28, 52, 3, Wood);
    }
    // The woodcutter: legs, shirt, head, hair.
    c.rect(17, 40, 20, 50, Ink);
    c.rect(23, 40, 26, 50, Ink);
    c.rect(16, 28, 27, 41, Shirt);
    c.circle(21, 22, 5, Skin);
    c.rect(16, 16, 27, 19, Hair);
    // Logs carried on the back: one more after each chop.
    const int logs = std::min(3, frame / 2);
    for (int i = 0; i < logs; ++i) c.rect(9, 38 - i * 4, 16, 41 - i * 4, Wood);
    // Axe: raised on even frames, striking the trunk on odd ones.
    if (frame % 2 == 0 && !felled) {
        c.line(26, 30, 30, 14, 2, Trunk);
        c.rect(29, 10, 35, 16, Steel);
    } else {
        c.line(26, 32, 39, 34, 2, Trunk);
        c.rect(38, 30, 42, 37, Steel);
        if (!felled) {
            c.rect(48, 30, 50, 32, Wood); // chips
            c.rect(50, 36, 52, 38, Wood);
        }
    }
}

void drawSkull(Canvas& c, int cx, int cy, int eye) {
    c.circle(cx, cy, 10, Bone);
    c.rect(cx - 6, cy + 8, cx + 7, cy + 14, Bone); // jaw
    c.circle(cx - 4, cy - 1, 3, Ink);
    c.circle(cx + 4, cy - 1, 3, Ink);
    c.set(cx - 4, cy - 1, eye);
    c.set(cx + 4, cy - 1, eye);
    c.rect(cx - 1, cy + 4, cx + 2, cy + 6, Ink); // nose
    for (int x = cx - 5; x <= cx + 5; x += 2) c.rect(x, cy + 10, x + 1, cy + 13, Ink); // teeth
}

void drawNight(Canvas& c) {
    c.rect(0, 0, 64, 64, Night);
    c.rect(0, 50, 64, 64, Stone);
    for (int i = 0; i < 7; ++i) c.set((i * 23 + 5) % 64, (i * 11 + 3) % 30, Bone); // stars
    c.rect(48, 20, 60, 50, Stone); // watchtower
    c.rect(46, 16, 62, 21, Trunk);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sylvark-make-promo-gifs OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];

    std::vector<Frame> chop;
    for (int i = 0; i < 8; ++i) {
        Canvas c(64, 64, Sky);
        drawWoodcutter(c, i);
        chop.push_back({c, 0, 0, i == 7 ? 80 : 18, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, {}});
    }

    // The skull bobs in a 28x34 box at (14, 16); odd frames swap the eye colour through a local
    // table (gold instead of red at index Red). The arrow frames draw only the arrow over the
    // scene (transparent elsewhere) and restore the previous picture afterwards.
    std::vector<Frame> skull;
    {
        Canvas full(64, 64, Night);
        drawNight(full);
        drawSkull(full, 28, 30, Red);
        skull.push_back({full, 0, 0, 30, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, {}});
        for (int i = 1; i < 8; ++i) {
            Canvas scene(64, 64, Night);
            drawNight(scene);
            drawSkull(scene, 28, 30 + (i % 2 == 0 ? 0 : 2), Red);
            Frame f{scene.crop(14, 16, 28, 34), 14, 16, 20, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, {}};
            if (i % 2 == 1) {
                f.localColors = kPalette;
                f.localColors[Red] = kPalette[Gold];
            }
            skull.push_back(f);
            if (i == 3 || i == 6) {
                Canvas arrow(40, 5, Sky); // Sky is not used in the night scene: the transparent colour
                arrow.line(2, 2, 33, 2, 1, Trunk);
                arrow.rect(33, 1, 36, 4, Steel); // head
                arrow.rect(36, 2, 39, 3, Steel);
                arrow.rect(0, 0, 4, 1, Bone);
                arrow.rect(0, 4, 4, 5, Bone);
                skull.push_back({arrow, i == 3 ? 4 : 10, 40, 12, DISPOSE_PREVIOUS, Sky, {}});
            }
        }
    }

    const bool ok = writeGif(dir + "/tovi_woodcutter.gif", 64, 64, kPalette, chop) &&
                    writeGif(dir + "/tovi_skeleton.gif", 64, 64, kPalette, skull);
    return ok ? 0 : 1;
}
