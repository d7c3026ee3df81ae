#pragma once
// The launcher icon: a pine on a warm dusk tile with a stack of cut logs, drawn from shapes so it
// stays crisp at every size.
#include <cstdint>
#include <vector>

namespace icon {

// RGBA pixels, rows top to bottom, size × size.
std::vector<std::uint8_t> render(int size);

} // namespace icon
