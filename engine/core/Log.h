#pragma once
// The platform log: every line goes to stderr (warnings and worse), to the game log file in
// the data directory once one is attached, and to an in-memory capture that tests read back.
#include <spdlog/spdlog.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
    template <class... A> static void debug(fmt::format_string<A...> f, A&&... a) { logger().debug(f, std::forward<A>(a)...); }
    template <class... A> static void info(fmt::format_string<A...> f, A&&... a) { logger().info(f, std::forward<A>(a)...); }
    template <class... A> static void warn(fmt::format_string<A...> f, A&&... a) { logger().warn(f, std::forward<A>(a)...); }
    template <class... A> static void error(fmt::format_string<A...> f, A&&... a) { logger().error(f, std::forward<A>(a)...); }
    static void debug(std::string_view line) { logger().debug("{}", line); }
    static void info(std::string_view line) { logger().info("{}", line); }
    static void warn(std::string_view line) { logger().warn("{}", line); }
    static void error(std::string_view line) { logger().error("{}", line); }

    // Appends every later line to FILE (the game log in the data directory).
    static bool attachFile(const std::filesystem::path& file);
    static void detachFile();
    // Lines at or above this level are echoed to stderr (default: warn).
    static void setConsoleLevel(spdlog::level::level_enum level);

    // Captured messages (text only, without level or time), oldest first.
    static std::vector<std::string> captured();
    static bool contains(std::string_view text);
    static int count(std::string_view text);
    static void clearCaptured();

    static spdlog::logger& logger();
};

} // namespace eng
