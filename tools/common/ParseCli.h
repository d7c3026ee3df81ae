#pragma once
// The tools' shared command-line exit rules: --help exits 0, a usage error exits 2.
#include <CLI/CLI.hpp>

#include <optional>

namespace tools {

// Nothing when the tool should go on; otherwise the exit code to stop with.
inline std::optional<int> parseCli(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    return std::nullopt;
}

} // namespace tools
