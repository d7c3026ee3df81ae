/*
 * Turns GIF bytes in memory into full RGBA pictures, one for each image in the file. The work
 * takes two passes over one list of raw frames. The first walks the records through giflib and
 * keeps palette indices, colours and timing; the second paints those frames in order onto a single
 * canvas and copies the canvas out after each one. Size limits are checked before an index buffer
 * is taken and again before the canvas exists. A failure comes back as an error text with an empty
 * animation.
 */
#include "engine/media/Gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace eng {
namespace {

// Read cursor over the caller's bytes, which it does not own. pos never passes size, so size - pos
// cannot wrap.
struct Reader {
    const unsigned char* data;
    size_t size;
    size_t pos;
};

// giflib's input callback. A short count tells it that the data ended: with 3 bytes left and len
// 10, it copies 3 and returns 3, and the next call returns 0.
int readBytes(GifFileType* gif, GifByteType* out, int len) {
    auto* r = static_cast<Reader*>(gif->UserData);
    if (len <= 0) return 0;
    const size_t n = std::min(static_cast<size_t>(len), r->size - r->pos);
    if (n > 0) std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
    return static_cast<int>(n);
}

// GifErrorString gives null for a code it does not know, and a std::string must not be built from
// null, so the number is used instead.
std::string gifError(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "error " + std::to_string(code);
}

// Lets unique_ptr close the decoder on every return path of decodeGif.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

// One image as stored, before composition. The defaults stand when no control block came before
// it: no transparent index, no disposal and no delay.
struct RawFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<GifByteType> indices;  // width * height, rows top to bottom
    std::vector<GifColorType> colors;  // the table in force for this frame
    int transparent = NO_TRANSPARENT_COLOR;
    int disposal = DISPOSAL_UNSPECIFIED;
    int delay = 0;
};

struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // half-open, clipped to the screen
};

// Both edges are clamped, so a frame may hang over the screen. On a screen 100 wide, left 90 and
// width 20 give 90..100; left 120 gives 100..100, which is empty and draws nothing.
Rect clip(const RawFrame& f, int w, int h) {
    Rect r;
    r.x0 = std::clamp(f.left, 0, w);
    r.y0 = std::clamp(f.top, 0, h);
    r.x1 = std::clamp(f.left + f.width, 0, w);
    r.y1 = std::clamp(f.top + f.height, 0, h);
    return r;
}

// Zeroes alpha along with the colours, so the area becomes transparent, not black.
void clearRect(Image& img, const Rect& r) {
    for (int y = r.y0; y < r.y1; ++y) {
        std::uint8_t* p = img.row(y) + static_cast<size_t>(r.x0) * 4u;
        std::fill(p, p + static_cast<size_t>(r.x1 - r.x0) * 4u, std::uint8_t{0});
    }
}

// r must be clip()'s result for the same frame: the source offsets below rely on r lying inside
// both the frame and the canvas.
void draw(Image& canvas, const RawFrame& f, const Rect& r) {
    const int count = static_cast<int>(f.colors.size());
    for (int y = r.y0; y < r.y1; ++y) {
        // Source rows are f.width apart even when the clipped part is narrower, so the pointer is
        // worked out anew for each row.
        const GifByteType* src = f.indices.data() + static_cast<size_t>(y - f.top) * f.width + (r.x0 - f.left);
        std::uint8_t* dst = canvas.row(y) + static_cast<size_t>(r.x0) * 4u;
        for (int x = r.x0; x < r.x1; ++x, ++src, dst += 4) {
            const int index = *src;
            // An index outside the table is treated like the transparent one: the file is
            // broken, and keeping what is below is the least surprising picture.
            if (index == f.transparent || index >= count) continue;
            const GifColorType& c = f.colors[static_cast<size_t>(index)];
            dst[0] = c.Red;
            dst[1] = c.Green;
            dst[2] = c.Blue;
            dst[3] = 255;
        }
    }
}

GifDecodeResult failure(std::string why) {
    GifDecodeResult r;
    r.error = std::move(why);
    return r;
}

} // namespace

// A bad record after at least one complete frame ends the reading and keeps those frames. A bad
// image, a bad extension or an exceeded limit fails the whole call.
GifDecodeResult decodeGif(std::string_view bytes, const GifDecodeOptions& options) {
    // The 6-byte signature and the 7-byte screen descriptor make 13 bytes, the least a GIF can
    // start with.
    if (bytes.size() < 13) return failure("not a GIF file (too short)");
    // Declared before gif, so it is destroyed after it: the decoder holds its address for every
    // read.
    Reader reader{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
    int err = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, &readBytes, &err));
    if (!gif) return failure("not a GIF file: " + gifError(err));

    std::vector<GifColorType> global;
    if (gif->SColorMap && gif->SColorMap->Colors) {
        global.assign(gif->SColorMap->Colors, gif->SColorMap->Colors + gif->SColorMap->ColorCount);
    }

    std::vector<RawFrame> frames;
    size_t rawBytes = 0;
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    bool haveGcb = false;
    int loopCount = -1;

    for (bool end = false; !end;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            // Many encoders leave out the trailer or append junk after the last image.
            if (!frames.empty()) break;
            return failure("corrupt GIF: " + gifError(gif->Error));
        }
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE: {
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
                return failure("corrupt GIF image descriptor: " + gifError(gif->Error));
            }
            const GifImageDesc& d = gif->Image;
            const size_t frameNo = frames.size() + 1;
            if (d.Width <= 0 || d.Height <= 0) {
                return failure("GIF frame " + std::to_string(frameNo) + " has no pixels");
            }
            const size_t pixels = static_cast<size_t>(d.Width) * static_cast<size_t>(d.Height);
            // Tested before resize, so a huge size in the descriptor costs no memory. rawBytes
            // counts one byte per pixel over the frames kept so far.
            if (pixels > options.maxScreenPixels || rawBytes + pixels > options.maxDecodedBytes) {
                return failure("GIF frame " + std::to_string(frameNo) + " is too large (" + std::to_string(d.Width) +
                               "x" + std::to_string(d.Height) + ")");
            }
            RawFrame f;
            f.left = d.Left;
            f.top = d.Top;
            f.width = d.Width;
            f.height = d.Height;
            if (d.ColorMap && d.ColorMap->Colors) {
                f.colors.assign(d.ColorMap->Colors, d.ColorMap->Colors + d.ColorMap->ColorCount);
            } else if (!global.empty()) {
                f.colors = global;
            } else {
                return failure("GIF frame " + std::to_string(frameNo) + " has no colour table");
            }
            f.indices.resize(pixels);
            auto readRow = [&](int y) {
                return DGifGetLine(gif.get(), f.indices.data() + static_cast<size_t>(y) * d.Width, d.Width) != GIF_ERROR;
            };
            bool good = true;
            // Interlaced rows arrive in four passes. For height 10 the order is 0, 8, then 4, then
            // 2, 6, then 1, 3, 5, 7, 9; each is written to its final place.
            if (d.Interlace) {
                static constexpr int start[] = {0, 4, 2, 1};
                static constexpr int step[] = {8, 8, 4, 2};
                for (int pass = 0; pass < 4 && good; ++pass) {
                    for (int y = start[pass]; y < d.Height && good; y += step[pass]) good = readRow(y);
                }
            } else {
                for (int y = 0; y < d.Height && good; ++y) good = readRow(y);
            }
            if (!good) {
                return failure("GIF frame " + std::to_string(frameNo) +
                               " has truncated or corrupt image data: " + gifError(gif->Error));
            }
            if (haveGcb) {
                f.transparent = gcb.TransparentColor;
                f.disposal = gcb.DisposalMode;
                f.delay = std::max(0, gcb.DelayTime);
            }
            haveGcb = false; // a control block applies to the next image only
            rawBytes += pixels;
            frames.push_back(std::move(f));
            break;
        }
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif.get(), &code, &ext) == GIF_ERROR) {
                return failure("corrupt GIF extension: " + gifError(gif->Error));
            }
            bool looping = false;
            // giflib puts the block's length in ext[0] and the payload after it; a control block
            // has 4 payload bytes.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] == 4) {
                if (DGifExtensionToGCB(4, ext + 1, &gcb) == GIF_OK) haveGcb = true;
            } else if (code == APPLICATION_EXT_FUNC_CODE && ext && ext[0] == 11 &&
                       (std::memcmp(ext + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(ext + 1, "ANIMEXTS1.0", 11) == 0)) {
                looping = true;
            }
            // All sub-blocks must be read up to the null that ends them, even for extensions of no
            // interest, or the next record would start in the middle of this one.
            while (ext) {
                if (DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR) {
                    return failure("corrupt GIF extension: " + gifError(gif->Error));
                }
                if (looping && ext && ext[0] >= 3 && ext[1] == 1) {
                    // Little-endian 16-bit count: the bytes 44 and 1 give 44 + 256 = 300.
                    loopCount = ext[2] | (ext[3] << 8);
                    looping = false;
                }
            }
            break;
        }
        case TERMINATE_RECORD_TYPE:
            end = true;
            break;
        default:
            end = true;
            break;
        }
    }

    if (frames.empty()) return failure("GIF has no image");

    GifDecodeResult result;
    GifAnimation& anim = result.animation;
    anim.width = gif->SWidth;
    anim.height = gif->SHeight;
    if (anim.width <= 0 || anim.height <= 0) {
        // Some encoders write a zero screen: use the extent of the images instead.
        for (const auto& f : frames) {
            anim.width = std::max(anim.width, f.left + f.width);
            anim.height = std::max(anim.height, f.top + f.height);
        }
    }
    const size_t screen = static_cast<size_t>(anim.width) * static_cast<size_t>(anim.height);
    if (screen > options.maxScreenPixels) {
        return failure("GIF screen is too large (" + std::to_string(anim.width) + "x" + std::to_string(anim.height) + ")");
    }
    // Dividing the limit avoids overflow in the product, and frames is known not to be empty here.
    // With the default limit, a 1000x1000 screen needs 4,000,000 bytes per frame, so 134 frames
    // pass and 135 are refused.
    if (screen * 4u > options.maxDecodedBytes / frames.size()) {
        return failure("GIF animation is too large to decode (" + std::to_string(frames.size()) + " frames of " +
                       std::to_string(anim.width) + "x" + std::to_string(anim.height) + ")");
    }
    anim.loopCount = loopCount;

    Image canvas(anim.width, anim.height);
    Image saved;
    Rect previousRect;
    int previousDisposal = DISPOSAL_UNSPECIFIED;
    anim.frames.reserve(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const RawFrame& f = frames[i];
        // The earlier frame's disposal is applied only now, because its own output picture has to
        // show it before it is removed.
        if (i > 0) {
            if (previousDisposal == DISPOSE_BACKGROUND) {
                // Browsers restore to transparent rather than to the background colour; so do we.
                clearRect(canvas, previousRect);
            } else if (previousDisposal == DISPOSE_PREVIOUS) {
                canvas = saved;
            }
        }
        // Saved after the previous disposal and before drawing, so restoring it removes exactly
        // this frame.
        if (f.disposal == DISPOSE_PREVIOUS) saved = canvas;
        const Rect r = clip(f, anim.width, anim.height);
        draw(canvas, f, r);
        GifFrame out;
        out.image = canvas;
        out.delayCentiseconds = f.delay;
        out.delaySeconds = static_cast<float>(f.delay) / 100.0f;
        anim.frames.push_back(std::move(out));
        previousDisposal = f.disposal;
        previousRect = r;
    }
    return result;
}

} // namespace eng
