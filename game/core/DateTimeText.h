#pragma once
// The saved date-time text: "yyyy-MM-dd HH:mm:ss" in local time, years 1 to 9999.
// Writing and reading use this one form, so a value survives any change of locale.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Sylvark {

struct LocalDateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
    friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

namespace DateTimeText {

// The smallest representable moment, 1 January of year 1, 00:00:00, as text.
inline constexpr const char* MinValue = "0001-01-01 00:00:00";

std::string Format(const LocalDateTime& t);
// The same text in a buffer of the caller's: longer than a short string, a std::string of it
// allocates, which a per-frame caller avoids this way.
using Stamp = std::array<char, 32>;
std::string_view FormatInto(const LocalDateTime& t, Stamp& buf);
// Exactly the form Format writes; anything else (wrong separators, out-of-range fields, a
// day the month does not have, trailing text) gives nothing.
std::optional<LocalDateTime> Parse(std::string_view text);
bool IsValid(const LocalDateTime& t);

// The wall clock now, in the local time zone.
LocalDateTime Now();

// Seconds from `from` to `to` on the proleptic Gregorian calendar (negative when `to` is
// earlier). Local wall-clock times, so a daylight-saving shift counts as it reads.
int64_t SecondsBetween(const LocalDateTime& from, const LocalDateTime& to);

} // namespace DateTimeText
} // namespace Sylvark
