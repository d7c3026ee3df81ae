// libFuzzer target for the saved date-time text: whatever parses is a valid moment that
// formats back to exactly the same text, and the interval arithmetic never overflows.
#include "game/core/DateTimeText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Sylvark;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto t = DateTimeText::Parse(text);
    if (!t) return 0;
    if (!DateTimeText::IsValid(*t)) __builtin_trap();
    if (DateTimeText::Format(*t) != text) __builtin_trap();
    auto min = DateTimeText::Parse(DateTimeText::MinValue);
    if (!min) __builtin_trap();
    const int64_t forward = DateTimeText::SecondsBetween(*min, *t);
    if (forward < 0 || DateTimeText::SecondsBetween(*t, *min) != -forward) __builtin_trap();
    return 0;
}
