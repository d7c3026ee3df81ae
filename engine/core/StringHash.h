#pragma once
// Hashing for maps and sets keyed by std::string that are looked up with a string_view, so a
// look-up makes no string.
#include <functional>
#include <string_view>

namespace eng {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

} // namespace eng
