// libFuzzer target for still-picture decoding (stb_image behind eng::decodeImage).
#include "engine/media/Image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::Image img;
    std::string error;
    const bool ok = eng::decodeImage(std::string_view(reinterpret_cast<const char*>(data), size), img, &error, 1024 * 1024);
    // Accepted pictures hold four bytes per pixel, so 3 by 2 needs 24. Both sides are widened
    // before multiplying, to keep the product out of int.
    if (ok && img.pixels.size() != static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4u) {
        __builtin_trap();
    }
    // A refusal must come with a reason.
    if (!ok && error.empty()) __builtin_trap();
    return 0;
}
