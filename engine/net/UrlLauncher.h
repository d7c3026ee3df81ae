#pragma once
// Hands a checked http(s) address to the platform's opener: xdg-open on the desktop, a new
// browser tab on the web.
#include <string>

namespace eng {

// True when the opener was started.
bool launchUrl(const std::string& url);

} // namespace eng
