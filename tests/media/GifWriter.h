/*
 * Turns a plain description of an animation into the bytes of a GIF. encode walks a GifLayout in
 * file order: screen descriptor, optional loop extension, then for each frame an optional control
 * block, the image descriptor and the pixel rows, while giflib hands its output to writeToString.
 * makeMap and rowOrder prepare the colour tables and the order of interlaced rows, and an encoder
 * failure ends in an exception.
 */
#pragma once
// Builds GIF files in memory with giflib's encoder, frame by frame, for decoder tests.
#include <gif_lib.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace testgif {

struct Color {
    GifByteType r, g, b;
};

struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    // encode points giflib straight into this array and does not check its size, so it must match
    // width and height. solid sizes it that way.
    std::vector<GifByteType> indices; // width * height, rows top to bottom
    bool interlaced = false;
    std::vector<Color> localColors;   // empty: use the global table
    bool control = true;              // write a graphics control block
    int disposal = DISPOSE_DO_NOT;
    int delay = 0;                    // 1/100 s
    int transparent = NO_TRANSPARENT_COLOR;
};

struct GifLayout {
    int width = 0, height = 0;
    std::vector<Color> globalColors;  // empty: no global table
    int loop = -1;                    // -1: no looping extension
    std::vector<Frame> frames;
    bool trailer = true;
};

inline ColorMapObject* makeMap(const std::vector<Color>& colors) {
    if (colors.empty()) return nullptr;
    std::vector<GifColorType> c;
    for (auto& x : colors) c.push_back({x.r, x.g, x.b});
    // A GIF colour table has a power-of-two size, so the list is padded with black: three colours
    // become four entries, one becomes two. The caller frees the returned map.
    int size = 2;
    while (size < int(c.size())) size *= 2;
    c.resize(size_t(size), GifColorType{0, 0, 0});
    return GifMakeMapObject(size, c.data());
}

// Output callback for giflib. UserData is the string given to EGifOpen, and returning len reports
// that everything was written.
inline int writeToString(GifFileType* gif, const GifByteType* data, int len) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size_t(len));
    return len;
}

inline void check(int rc, const char* what) {
    if (rc == GIF_ERROR) throw std::runtime_error(std::string("giflib encoder failed at ") + what);
}

// Rows of an interlaced image go out in the four passes the format prescribes.
inline std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    // For a height of 5 the passes give 0, then 4, then 2, then 1 and 3.
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
        for (int y = start[p]; y < height; y += step[p]) rows.push_back(y);
    return rows;
}

inline std::string encode(const GifLayout& layout) {
    std::string out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, &writeToString, &err);
    if (!gif) throw std::runtime_error("EGifOpen failed");
    // Must come before the screen descriptor, because giflib writes the signature along with it.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = makeMap(layout.globalColors);
    check(EGifPutScreenDesc(gif, layout.width, layout.height, 8, 0, global), "screen");
    if (global) GifFreeMapObject(global);
    if (layout.loop >= 0) {
        // The loop count goes low byte first: 300 becomes 44 and 1.
        const GifByteType loop[3] = {1, GifByteType(layout.loop & 0xff), GifByteType(layout.loop >> 8)};
        check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop");
        check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), "loop");
        check(EGifPutExtensionBlock(gif, 3, loop), "loop");
        check(EGifPutExtensionTrailer(gif), "loop");
    }
    for (const Frame& f : layout.frames) {
        if (f.control) {
            GraphicsControlBlock gcb{f.disposal, false, f.delay, f.transparent};
            GifByteType ext[4];
            EGifGCBToExtension(&gcb, ext);
            check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext), "control block");
        }
        ColorMapObject* local = makeMap(f.localColors);
        // giflib drops (and leaks) the previous frame's local table when the next has none.
        if (!local && gif->Image.ColorMap) {
            GifFreeMapObject(gif->Image.ColorMap);
            gif->Image.ColorMap = nullptr;
        }
        // giflib keeps its own copy of the table, so the local one can be freed right after.
        check(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, local), "image descriptor");
        if (local) GifFreeMapObject(local);
        for (int y : rowOrder(f.height, f.interlaced)) {
            auto row = const_cast<GifByteType*>(f.indices.data() + size_t(y) * size_t(f.width));
            check(EGifPutLine(gif, row, f.width), "pixels");
        }
    }
    if (EGifCloseFile(gif, &err) == GIF_ERROR) throw std::runtime_error("EGifCloseFile failed");
    // giflib writes the trailer on closing, so it can only be taken off afterwards.
    if (!layout.trailer && !out.empty() && out.back() == ';') out.pop_back();
    return out;
}

// Fills the rectangle with one index and leaves the other fields at their defaults, so a test sets
// just what it is about.
inline Frame solid(int left, int top, int width, int height, GifByteType index) {
    Frame f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.indices.assign(size_t(width) * size_t(height), index);
    return f;
}

} // namespace testgif
