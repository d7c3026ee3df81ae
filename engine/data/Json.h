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

// Never throws; malformed text gives ok == false.
JsonParseResult parseJson(std::string_view text);

} // namespace eng
