#pragma once
// The tools' shared command-line exit rules: --help and --version exit 0, a usage error exits 2.
#include <CLI/CLI.hpp>

#include <optional>

namespace tools {

// Nothing when the tool should go on; otherwise the exit code to stop with.
inline std::optional<int> parseCli(CLI::App& app, int argc, char** argv) {
    app.set_version_flag("--version", app.get_name() + " " + SYLVARK_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    return std::nullopt;
}

} // namespace tools
