#pragma once
// Command line of the sylvark executable.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool fast = false;                 // no pacing to real time
    long long frames = -1;             // stop after N frames; -1 runs until quit
    std::optional<double> fps;         // fixed frame time 1/F (default 60 when headless)
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    bool printPrefs = false;
    std::vector<std::pair<std::string, std::string>> setPrefs;
    std::string screenshot;
    int windowWidth = 1280, windowHeight = 720;
    bool windowGiven = false;          // --window: the saved window size is not used
    bool fullscreen = false;
    // Ads to show at given frames (support and testing): kind "interstitial" or "video".
    std::vector<std::pair<std::string, long long>> showAds;
    std::string record;
    std::string replay;
    bool autoplay = false;             // the game's own bot plays
    bool novice = false;               // ... as a new player would (--autoplay=novice)
};

// Parses argv. Returns the exit code to stop with (0 after --help, 2 on a usage error), or
// nothing to go on and run.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

} // namespace app
