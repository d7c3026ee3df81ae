#pragma once
// GIF decoding (giflib underneath). Every frame comes out as a full picture of the logical
// screen, composed over the frames before it the way browsers show the animation.
#include "engine/media/Image.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct GifFrame {
    Image image;                // the whole logical screen after this frame was drawn
    int delayCentiseconds = 0;  // as stored in the file; 0 when absent or written as 0
    float delaySeconds = 0.0f;  // delayCentiseconds / 100 (0 stays 0: the player decides)
    int delayMilliseconds() const { return delayCentiseconds * 10; }
};

struct GifAnimation {
    int width = 0;
    int height = 0;
    std::vector<GifFrame> frames;
    // From the looping extension: 0 = forever, N = repeat N times; -1 = no extension (play once).
    int loopCount = -1;
};

struct GifDecodeOptions {
    // Refuses a logical screen or a single frame above this many pixels.
    std::size_t maxScreenPixels = 4096u * 4096u;
    // Refuses an animation whose decoded frames together need more bytes than this.
    std::size_t maxDecodedBytes = 512u * 1024u * 1024u;
};

struct GifDecodeResult {
    GifAnimation animation;
    std::string error; // empty on success
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

// Decodes a whole GIF file held in memory. Malformed or oversized input gives an error text.
GifDecodeResult decodeGif(std::string_view bytes, const GifDecodeOptions& options = {});

} // namespace eng
