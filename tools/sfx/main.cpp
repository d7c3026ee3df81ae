// sylvark-sfx OUTDIR: renders the game's sounds into OUTDIR (content/sounds).
#include "tools/sfx/Sfx.h"

#include <cstdio>
#include <filesystem>
#include <string>

// Exits with 2 on a wrong argument count and 1 on the first failure, leaving files already written
// in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sylvark-sfx OUTDIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    // Returns false when the directory already exists, so only ec can signal failure.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    for (const auto& s : sfx::sounds()) {
        eng::PcmData pcm = s.render();
        std::string error;
        if (!eng::writeWav(dir / s.file, pcm, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // Size is computed, not read back: 1000 samples at two bytes plus the 44-byte WAV header
        // print 2044.
        std::printf("%s %.2f s %zu bytes\n", s.file, pcm.seconds(), pcm.samples.size() * 2 + 44);
    }
    return 0;
}
