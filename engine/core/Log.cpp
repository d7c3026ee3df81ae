/*
 * Routes each message through one shared logger to an in-memory capture, to stderr and, while
 * attached, to a file. The logger lets every level through and each sink applies its own
 * threshold, so quiet lines still reach the capture. The text queries work on a copied snapshot of
 * that capture.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <deque>
#include <memory>
#include <mutex>

namespace eng {
namespace {

// Keeps the newest messages so tests can assert on what the game logged.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    static constexpr size_t kCapacity = 20000;
    std::vector<std::string> snapshot() {
        std::lock_guard lock(mutex_);
        return {lines_.begin(), lines_.end()};
    }
    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

protected:
    // base_sink already holds mutex_ when it calls this, so locking it again here would deadlock.
    // The raw payload is stored, which is why captured lines carry no level or time.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        lines_.emplace_back(msg.payload.data(), msg.payload.size());
        if (lines_.size() > kCapacity) lines_.pop_front();
    }
    void flush_() override {}

private:
    std::deque<std::string> lines_;
};

struct LogState {
    std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> file;
    std::shared_ptr<spdlog::logger> logger;
    LogState() {
        console->set_level(spdlog::level::warn);
        console->set_pattern("[%l] %v");
        logger = std::make_shared<spdlog::logger>("sylvark", spdlog::sinks_init_list{capture, console});
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::warn);
    }
};

LogState& state() {
    // Built on first use, so logging also works from static initialisers in other files.
    static LogState s;
    return s;
}

} // namespace

spdlog::logger& Log::logger() { return *state().logger; }

bool Log::attachFile(const std::filesystem::path& file) {
    // Keeps at most one file attached. It runs before the new file is opened, so a failed open
    // leaves no file sink at all.
    detachFile();
    try {
        // The false means do not truncate: earlier sessions' lines stay in the file.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), false);
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        state().file = sink;
        state().logger->sinks().push_back(sink);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        warn("game log {} cannot be opened: {}", file.string(), e.what());
        return false;
    }
}

void Log::detachFile() {
    auto& s = state();
    if (!s.file) return;
    s.file->flush();
    auto& sinks = s.logger->sinks();
    // Matches the sink by pointer, so this has to come before s.file is reset.
    std::erase(sinks, std::static_pointer_cast<spdlog::sinks::sink>(s.file));
    s.file.reset();
}

void Log::setConsoleLevel(spdlog::level::level_enum level) { state().console->set_level(level); }

std::vector<std::string> Log::captured() { return state().capture->snapshot(); }

bool Log::contains(std::string_view text) { return count(text) > 0; }

int Log::count(std::string_view text) {
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    for (const auto& line : captured())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

void Log::clearCaptured() { state().capture->clear(); }

} // namespace eng
