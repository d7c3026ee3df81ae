#include "engine/data/Json.h"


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
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            else if (c == '\n') break;  // a raw line break ends no valid string
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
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

} // namespace

JsonParseResult parseJson(std::string_view text) {
    JsonParseResult result;
    result.error = nestingError(text);
    if (!result.error.empty()) return result;
    try {
        result.value = Json::parse(text.begin(), text.end());
        result.ok = true;
    } catch (const Json::exception& e) {
        result.error = e.what();
    }
    return result;
}

} // namespace eng
