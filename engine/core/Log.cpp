#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace eng {
namespace {

// Keeps the newest messages so tests can assert on what the game logged. The texts sit in one
// ring of characters made once, so logging a line allocates nothing (a frame that logs stays
// free of allocations); only reading them back builds strings.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    static constexpr size_t kCapacity = 20000;        // lines kept at most
    static constexpr size_t kTextBytes = size_t{4} << 20;  // and their texts' room

    std::vector<std::string> snapshot() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        out.reserve(count_);
        for (size_t i = 0; i < count_; ++i) {
            const Line& l = lines_[(first_ + i) % kCapacity];
            out.emplace_back(text_.get() + l.at, l.size);
        }
        return out;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        first_ = count_ = 0;
        end_ = 0;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (!text_) {  // left uninitialised: the pages are only touched as lines fill them
            text_.reset(new char[kTextBytes]);
            lines_.reset(new Line[kCapacity]);
        }
        const size_t size = std::min(msg.payload.size(), kTextBytes);
        // A text never wraps: one that does not fit before the end starts the ring again, and
        // the oldest texts, in the tail it leaves, go with those it overwrites at the start.
        const bool wraps = end_ + size > kTextBytes;
        const size_t at = wraps ? 0 : end_;
        auto overwritten = [&](const Line& l) {
            return overlaps(l, at, size) || (wraps && overlaps(l, end_, kTextBytes - end_));
        };
        while (count_ > 0 && (count_ == kCapacity || overwritten(lines_[first_]))) {
            first_ = (first_ + 1) % kCapacity;
            --count_;
        }
        std::copy_n(msg.payload.data(), size, text_.get() + at);
        lines_[(first_ + count_) % kCapacity] = Line{at, size};
        ++count_;
        end_ = at + size;
    }
    void flush_() override {}

private:
    struct Line {
        size_t at, size;
    };
    static bool overlaps(const Line& l, size_t at, size_t size) { return l.at < at + size && at < l.at + l.size; }

    std::unique_ptr<char[]> text_;
    std::unique_ptr<Line[]> lines_;  // a ring: `count_` lines from `first_`
    size_t first_ = 0, count_ = 0, end_ = 0;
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
