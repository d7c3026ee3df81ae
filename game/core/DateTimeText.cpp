/*
 * Formats, parses and checks local date-times in the fixed form yyyy-MM-dd HH:mm:ss, reads the
 * current one, and measures the seconds between two. Parse accepts text only if its layout, digits
 * and calendar values all hold. Differences are taken by turning both values into seconds on one
 * day count, with no time zone involved.
 */
#include "game/core/DateTimeText.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace Sylvark::DateTimeText {
namespace {

// 2024 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12, as it indexes the table; IsValid checks the month before calling.
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps the month offsets below fixed.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of a year that starts on March 1: March 1 gives 0 and April 1 gives (153 + 2) / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Check with 1970-01-01: y is 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080
    // - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

int64_t toSeconds(const LocalDateTime& t) {
    // The day count is 64-bit, so the product is too; in 32 bits it would overflow for dates far
    // from 1970.
    return daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400 +
           t.hour * 3600 + t.minute * 60 + t.second;
}

// Reads exactly `width` decimal digits.
bool digits(std::string_view s, size_t at, size_t width, int& out) {
    // On either failure out keeps its old value.
    if (at + width > s.size()) return false;
    int v = 0;
    for (size_t i = at; i < at + width; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

} // namespace

bool IsValid(const LocalDateTime& t) {
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
    if (t.day < 1 || t.day > daysInMonth(t.year, t.month)) return false;
    return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

std::string_view FormatInto(const LocalDateTime& t, Stamp& buf) {
    const int n = std::snprintf(buf.data(), buf.size(), "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                                t.minute, t.second);
    // snprintf returns the length it wanted, or a negative number on error, so it is clamped to
    // what the buffer holds. The view points into buf and lasts no longer than it.
    return std::string_view(buf.data(), static_cast<size_t>(std::clamp(n, 0, static_cast<int>(buf.size()) - 1)));
}

std::string Format(const LocalDateTime& t) {
    Stamp buf;
    return std::string(FormatInto(t, buf));
}

std::optional<LocalDateTime> Parse(std::string_view s) {
    // yyyy-MM-dd HH:mm:ss
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    LocalDateTime t;
    // Signs and blanks are refused, since digits takes nothing but 0 to 9.
    if (!digits(s, 0, 4, t.year) || !digits(s, 5, 2, t.month) || !digits(s, 8, 2, t.day) ||
        !digits(s, 11, 2, t.hour) || !digits(s, 14, 2, t.minute) || !digits(s, 17, 2, t.second))
        return std::nullopt;
    // Catches well-formed text that names no real date, such as 2023-02-29.
    if (!IsValid(t)) return std::nullopt;
    return t;
}

LocalDateTime Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime t;
    // The C library counts years from 1900 and months from 0.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
    return t;
}

// Negative when to is earlier. From 23:59:50 to 00:00:10 the next day is 20.
int64_t SecondsBetween(const LocalDateTime& from, const LocalDateTime& to) { return toSeconds(to) - toSeconds(from); }

} // namespace Sylvark::DateTimeText
