#pragma once
// JSON documents for game code. Objects keep their keys in insertion order, so files written
// from records list the fields in declaration order and diff cleanly.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace eng {

using Json = nlohmann::ordered_json;

struct JsonParseResult {
    bool ok = false;
    Json value;
    std::string error; // one line, with line and column, when !ok
};

// Arrays and objects nested deeper than this are refused before any value is built: the
// values are copied and destroyed recursively, so a hostile document could exhaust the stack.
inline constexpr int kMaxJsonDepth = 64;

// Never throws; malformed or too deeply nested text gives ok == false.
JsonParseResult parseJson(std::string_view text);

} // namespace eng
