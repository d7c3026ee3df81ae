// Replay files come from bug reports: whatever they hold, reading one either fails with a
// reason or yields lines that write back and read again to the same events.
#include "engine/input/Replay.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        eng::ReplayLine parsed;
        std::string error;
        if (!eng::Replay::parseLine(line, parsed, error)) continue;
        if (parsed.kind != eng::ReplayLine::Kind::Event) continue;
        std::string again = eng::Replay::formatEvent(parsed.frame, parsed.event);
        eng::ReplayLine back;
        if (!eng::Replay::parseLine(again, back, error)) std::abort();
        if (eng::Replay::formatEvent(back.frame, back.event) != again) std::abort();
    }
    auto& replay = eng::Replay::instance();
    replay.startReplayFromText(text);
    replay.stop();
    return 0;
}
