// libFuzzer target for the GIF decoder: any input either decodes to consistent frames or
// gives an error text; never a crash, a leak or undefined behaviour.
#include "engine/media/Gif.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::GifDecodeOptions limits;
    limits.maxScreenPixels = 1024 * 1024;
    limits.maxDecodedBytes = 32u * 1024u * 1024u;
    const auto r = eng::decodeGif(std::string_view(reinterpret_cast<const char*>(data), size), limits);
    if (!r.ok()) {
        if (r.error.empty() || !r.animation.frames.empty()) __builtin_trap();
        return 0;
    }
    const auto& a = r.animation;
    if (a.width <= 0 || a.height <= 0 || a.frames.empty()) __builtin_trap();
    const std::size_t bytes = static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height) * 4u;
    for (const auto& f : a.frames) {
        if (f.image.width != a.width || f.image.height != a.height || f.image.pixels.size() != bytes) __builtin_trap();
        if (f.delayCentiseconds < 0 || f.delaySeconds < 0.0f) __builtin_trap();
    }
    return 0;
}
