/*
 * Parses the promotion server's record into an IronGameInfo, checking sizes, types and ranges on
 * the way. Read fills a local record field by field through the helpers, which return false at the
 * first bad value after storing a message. The caller therefore gets a complete record or nothing,
 * never a half-filled one.
 */
#include "game/services/gameinfo/IronGameInfo.h"

#include "engine/data/Json.h"

#include <cmath>
#include <limits>

namespace {

// Returns false in every case, so a check can store its message and leave in one statement. A null
// error drops the message.
bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

bool readText(const eng::Json& obj, const char* key, std::string& out, const std::string& where, std::string* error) {
    auto it = obj.find(key);
    // A missing or null key counts as success and leaves out untouched, which keeps the field's
    // default.
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_string()) return fail(error, where + "\"" + key + "\" must be a text");
    out = it->get<std::string>();
    return true;
}

bool readEntries(const eng::Json& obj, const char* key, std::vector<std::shared_ptr<IronGifInfo>>& out,
                 std::string* error) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_array()) return fail(error, std::string("\"") + key + "\" must be a list");
    // Checked before any entry is built, so an oversized list costs no allocations here.
    if (it->size() > IronGameInfo::kMaxEntries)
        return fail(error, std::string("\"") + key + "\" has " + std::to_string(it->size()) + " entries, more than " +
                               std::to_string(IronGameInfo::kMaxEntries));
    size_t index = 0;
    for (const eng::Json& e : *it) {
        // Names the entry in messages: a number as Img in the second splash game gives
        // Splashgames[1]: "Img" must be a text.
        const std::string where = std::string(key) + "[" + std::to_string(index++) + "]: ";
        if (!e.is_object()) return fail(error, where + "an entry must be an object");
        auto entry = std::make_shared<IronGifInfo>();
        if (!readText(e, "Img", entry->Img, where, error) || !readText(e, "Md5", entry->Md5, where, error) ||
            !readText(e, "Url", entry->Url, where, error))
            return false;
        out.push_back(std::move(entry));
    }
    return true;
}

} // namespace

std::optional<IronGameInfo> IronGameInfo::Read(std::string_view text, std::string* error) {
    if (text.size() > kMaxBytes) {
        fail(error, "the record is " + std::to_string(text.size()) + " bytes, more than " + std::to_string(kMaxBytes));
        return std::nullopt;
    }
    auto parsed = eng::parseJson(text);
    if (!parsed.ok) {
        fail(error, "not JSON: " + parsed.error);
        return std::nullopt;
    }
    const eng::Json& j = parsed.value;
    if (!j.is_object()) {
        fail(error, "the record must be a JSON object");
        return std::nullopt;
    }
    IronGameInfo info;
    if (!readText(j, "Googleurl", info.Googleurl, "", error) || !readText(j, "Moreurl", info.Moreurl, "", error))
        return std::nullopt;
    if (auto it = j.find("SplashNum"); it != j.end() && !it->is_null()) {
        // Whole numbers only, within 32 bits; 3.0 written by a careless server still counts.
        bool whole = it->is_number_integer();
        double value = 0.0;
        if (whole) {
            // The unsigned case is handled apart because a value above the long long range would
            // turn negative if read as signed, and could then pass the range check.
            if (it->is_number_unsigned()) {
                auto u = it->get<unsigned long long>();
                whole = u <= static_cast<unsigned long long>(std::numeric_limits<int>::max());
                value = static_cast<double>(u);
            } else {
                auto s = it->get<long long>();
                whole = s >= std::numeric_limits<int>::min() && s <= std::numeric_limits<int>::max();
                value = static_cast<double>(s);
            }
        } else if (it->is_number_float()) {
            value = it->get<double>();
            // The range is tested before the cast below, since converting an out-of-range double
            // to int is undefined. 3.0 passes, 3.5 fails on floor, and 2147483648.0 fails on
            // range.
            whole = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max() &&
                    std::floor(value) == value;
        }
        if (!whole) {
            fail(error, "\"SplashNum\" must be a whole number within 32 bits");
            return std::nullopt;
        }
        // The value is whole and within int's range by now, and a double holds every 32-bit
        // integer exactly.
        info.SplashNum = static_cast<int>(value);
    }
    if (!readEntries(j, "Splashgames", info.Splashgames, error) || !readEntries(j, "Recomgames", info.Recomgames, error))
        return std::nullopt;
    return info;
}
