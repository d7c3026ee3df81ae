/*
 * Parses JSON text in two steps: a plain scan for bracket depth, then the library's parser with a
 * callback that follows keys and array positions. The scan has to come first, since it builds no
 * values and so can refuse deep nesting cheaply. A repeated key stops the parse by throwing its
 * path, and parseJson() turns that, like the library's own exceptions, into a result with ok left
 * false.
 */
#include "engine/data/Json.h"

#include <set>

namespace eng {
namespace {

// The nesting error for TEXT, or an empty text. Brackets inside strings do not count; text
// too broken to scan is left for the parser to report.
std::string nestingError(std::string_view text) {
    int depth = 0;
    int line = 1;
    size_t lineStart = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            else if (c == '\n') break;  // a raw line break ends no valid string
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            // With a limit of 64, the 64th open bracket passes and the 65th is refused.
            if (++depth > kMaxJsonDepth)
                return "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at line " +
                       std::to_string(line) + ", column " + std::to_string(i - lineStart + 1);
            break;
        case ']':
        case '}': --depth; break;
        case '\n':
            ++line;
            lineStart = i + 1;
            break;
        default: break;
        }
    }
    return {};
}

// Follows the parse to find a key named twice in one object.
class DuplicateKeys {
public:
    struct Found {
        std::vector<std::string> path;
    };
    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        switch (event) {
        case E::object_start:
        case E::array_start:
            // Counted before the push, so a nested container advances its parent's index and not
            // its own.
            countInArray();
            frames_.push_back({event == E::object_start, {}, {}, -1});
            break;
        case E::object_end:
        case E::array_end:
            if (!frames_.empty()) frames_.pop_back();
            break;
        case E::key:
            if (!frames_.empty() && parsed.is_string()) {
                Frame& top = frames_.back();
                // Stored before the insert is tested, so the thrown path ends in the repeated key.
                top.lastKey = parsed.get<std::string>();
                if (!top.keys.insert(top.lastKey).second) throw Found{path()};
            }
            break;
        case E::value: countInArray(); break;
        }
        return true;
    }

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string lastKey;
        // Position of the current array element. It starts at -1, so the first element counts up
        // to 0; objects leave it alone.
        long index;
    };
    void countInArray() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
    }
    std::vector<std::string> path() const {
        std::vector<std::string> out;
        for (const Frame& f : frames_) out.push_back(f.object ? f.lastKey : std::to_string(f.index));
        return out;
    }
    std::vector<Frame> frames_;
};

// Leaves out the last entry, the repeated key itself: {"dataArray", "0", "Num"} gives
// "dataArray.0", while {"Num"} alone gives "the top object".
std::string joined(const std::vector<std::string>& path) {
    std::string out;
    for (size_t i = 0; i + 1 < path.size(); ++i) out += (i ? "." : "") + path[i];
    return out.empty() ? "the top object" : out;
}

} // namespace

JsonParseResult parseJson(std::string_view text) {
    JsonParseResult result;
    result.error = nestingError(text);
    if (!result.error.empty()) return result;
    try {
        result.value = Json::parse(text.begin(), text.end(), DuplicateKeys());
        result.ok = true;
    } catch (const DuplicateKeys::Found& found) {
        result.duplicateAt = found.path;
        result.error = "the key \"" + found.path.back() + "\" appears twice in " + joined(found.path);
    } catch (const Json::exception& e) {
        result.error = e.what();
    }
    return result;
}

} // namespace eng
