#pragma once
// Percent-encoding for addresses: query values, file:// paths.
#include <string>
#include <string_view>

namespace eng {

// Copies `text` with every byte encoded as %XX (upper-case hex) except the unreserved
// characters A-Z a-z 0-9 - _ . ~ and those listed in `alsoKeep` (e.g. "/" for a path).
std::string percentEncode(std::string_view text, std::string_view alsoKeep = {});

} // namespace eng
