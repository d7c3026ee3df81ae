/*
 * Turns argv into an Options value in two passes. CLI11 first writes the simple options straight
 * into the struct and collects the compound ones (preferences, window size, ads, bot style) as raw
 * strings; those are then split and checked by hand, and last come the pairs of options that
 * exclude each other. The first failure prints one line and returns 2, possibly with the struct
 * half filled, so the caller may use it only when nothing is returned.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

namespace app {

std::optional<int> parseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Sylvark: chop the forest, build the base, hold off the skeleton waves."};
    cli.set_version_flag("--version", std::string("sylvark ") + SYLVARK_VERSION);
    cli.add_flag("--headless", o.headless, "Run the game loop without window, GPU or audio");
    cli.add_flag("--fast", o.fast, "Do not pace frames to real time (tests, benchmarks, bots)");
    // Zero is accepted and ends the run before its first step; without the option the field keeps
    // -1, which means no limit.
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--fps", o.fps, "Fixed frame rate F (frame time 1/F); 60 by default when headless")
        ->check(CLI::Range(1.0, 10000.0));
    cli.add_option("--seed", o.seed, "Seed of the game's random generator");
    cli.add_option("--data-dir", o.dataDir, "Folder for saved progress, logs and caches");
    cli.add_flag("--print-prefs", o.printPrefs, "Print the saved progress as sorted key=value lines and exit");
    std::vector<std::string> sets;
    // A vector option would otherwise take the bare words after it as further values; with extra
    // arguments off, each value needs its own --set-pref.
    cli.add_option("--set-pref", sets, "KEY=VALUE stored before the game starts (repeatable; integer when it is one)")
        ->allow_extra_args(false);
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last rendered frame to FILE");
    std::string window;
    cli.add_option("--window", window, "Window size WxH in pixels (default 1280x720)");
    cli.add_flag("--fullscreen", o.fullscreen, "Start full screen (F11 toggles)");
    std::vector<std::string> ads;
    cli.add_option("--show-ad", ads, "KIND:FRAME shows a house ad (interstitial or video) at that frame (repeatable)")
        ->allow_extra_args(false);
    cli.add_option("--record", o.record, "Record every input with its frame number to FILE");
    cli.add_option("--replay", o.replay, "Feed the inputs recorded in FILE back into the game");
    std::string style;
    // The braces give the value of a bare --autoplay, so `style` is empty only when the flag is
    // absent or given an empty value.
    cli.add_flag("--autoplay{careful}", style,
                 "Let the game's own bot play, through player input only; =novice plays as a new player would");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit() prints the help, version or error text. Its code is 0 for help and version;
        // CLI11's various error codes all become 2.
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    // Zero is a valid seed as well as the default, so the value alone cannot tell whether one was
    // given.
    o.seedGiven = cli.count("--seed") > 0;
    for (const auto& s : sets) {
        // Splits at the first '=': "a=b=c" stores "b=c" under "a", "a=" stores an empty value, and
        // "=5" is refused for its empty key.
        auto eq = s.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::cerr << "sylvark: --set-pref expects KEY=VALUE, got '" << s << "'\n";
            return 2;
        }
        o.setPrefs.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    }
    if (!window.empty()) {
        int w = 0, h = 0;
        char x = 0, extra = 0;
        // Exactly three conversions must succeed: "1280x720" gives 3, while "1280x" gives 2 and
        // "1280x720p" gives 4 through `extra`.
        if (std::sscanf(window.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 64 ||
            h < 64 || w > 16384 || h > 16384) {
            std::cerr << "sylvark: --window expects WxH (64..16384 each), got '" << window << "'\n";
            return 2;
        }
        o.windowWidth = w;
        o.windowHeight = h;
        o.windowGiven = true;
    }
    for (const auto& a : ads) {
        auto colon = a.find(':');
        // Without a colon this takes the whole text, and `frame` stays -1, so the check below
        // refuses it.
        const std::string kind = a.substr(0, colon);
        long long frame = -1;
        if (colon != std::string::npos) {
            char extra = 0;
            // "video:300" converts one item; "video:300s" converts two and is refused.
            if (std::sscanf(a.c_str() + colon + 1, "%lld%c", &frame, &extra) != 1) frame = -1;
        }
        if ((kind != "interstitial" && kind != "video") || frame < 1) {
            std::cerr << "sylvark: --show-ad expects interstitial:FRAME or video:FRAME, got '" << a << "'\n";
            return 2;
        }
        o.showAds.emplace_back(kind, frame);
    }
    if (!style.empty()) {
        if (style != "careful" && style != "novice") {
            std::cerr << "sylvark: --autoplay takes careful or novice, got '" << style << "'\n";
            return 2;
        }
        o.autoplay = true;
        o.novice = style == "novice";
    }
    if (!o.record.empty() && !o.replay.empty()) {
        std::cerr << "sylvark: --record and --replay cannot be used together\n";
        return 2;
    }
    if (o.autoplay && !o.replay.empty()) {
        // The recording already holds every input the bot gave.
        std::cerr << "sylvark: --autoplay and --replay cannot be used together\n";
        return 2;
    }
    return std::nullopt;
}

} // namespace app
