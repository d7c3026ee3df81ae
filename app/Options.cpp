#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace app {

std::optional<int> parseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Sylvark: chop the forest, build the base, hold off the skeleton waves."};
    cli.set_version_flag("--version", "sylvark 1.9.3");
    cli.add_flag("--headless", o.headless, "Run the game loop without window, GPU or audio");
    cli.add_flag("--fast", o.fast, "Do not pace frames to real time (tests, benchmarks, bots)");
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--fps", o.fps, "Fixed frame rate F (frame time 1/F); 60 by default when headless")
        ->check(CLI::Range(1.0, 10000.0));
    cli.add_option("--seed", o.seed, "Seed of the game's random generator");
    cli.add_option("--data-dir", o.dataDir, "Folder for saved progress, logs and caches");
    cli.add_flag("--print-prefs", o.printPrefs, "Print the saved progress as sorted key=value lines and exit");
    std::vector<std::string> sets;
    cli.add_option("--set-pref", sets, "KEY=VALUE stored before the game starts (repeatable; integer when it is one)")
        ->allow_extra_args(false);
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last rendered frame to FILE");
    cli.add_option("--record", o.record, "Record every input with its frame number to FILE");
    cli.add_option("--replay", o.replay, "Feed the inputs recorded in FILE back into the game");
    cli.add_flag("--autoplay", o.autoplay, "Let the game's own bot play, through player input only");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    o.seedGiven = cli.count("--seed") > 0;
    for (const auto& s : sets) {
        auto eq = s.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::cerr << "sylvark: --set-pref expects KEY=VALUE, got '" << s << "'\n";
            return 2;
        }
        o.setPrefs.emplace_back(s.substr(0, eq), s.substr(eq + 1));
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
