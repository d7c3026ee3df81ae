#pragma once
// Names of the counter-change messages; senders and listeners use these texts.
namespace Sylvark {

struct MessageName {
    static constexpr const char* GOLD_NUM_CHANGE = "GoldNumChange";
    static constexpr const char* TRUE_NUM_CHANGE = "TrueNumChange";
    static constexpr const char* LOGGHIN_LEVEL_CHANGE = "LoggingLevelChange";
};

} // namespace Sylvark
