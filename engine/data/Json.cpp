#include "engine/data/Json.h"

namespace eng {

JsonParseResult parseJson(std::string_view text) {
    JsonParseResult result;
    try {
        result.value = Json::parse(text.begin(), text.end());
        result.ok = true;
    } catch (const Json::exception& e) {
        result.error = e.what();
    }
    return result;
}

} // namespace eng
