#pragma once
// JSON documents for game code. Objects keep their keys in insertion order, so files written
// from records list the fields in declaration order and diff cleanly.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace eng {

using Json = nlohmann::ordered_json;

struct JsonParseResult {
    bool ok = false;
    Json value;
    std::string error; // one line, with line and column, when !ok
    // Where a key repeated inside one object, when that was the fault: the keys and array
    // indexes leading to it, the repeated key last ({"dataArray", "0", "Num"}).
    std::vector<std::string> duplicateAt;
};

// Arrays and objects nested deeper than this are refused before any value is built: the
// values are copied and destroyed recursively, so a hostile document could exhaust the stack.
inline constexpr int kMaxJsonDepth = 64;

// Never throws; malformed or too deeply nested text gives ok == false, and so does an object
// that names one key twice: which of the two values counts would be a guess.
JsonParseResult parseJson(std::string_view text);

} // namespace eng
