#pragma once
// Opens a web address in the desktop's browser. Only http:// and https:// addresses are ever
// handed on, and never through a shell: the opener gets the address as one argument.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// True for an http:// or https:// address (scheme in any case) with a host part and no spaces
// or control characters.
bool isOpenableUrl(std::string_view url);

// Opens `url` with the desktop opener (xdg-open). Anything not openable is logged and refused.
// Returns true when the opener was started (or the test opener accepted it).
bool openUrl(const std::string& url);

// Replaces the opener for tests (record instead of spawning); an empty function restores
// xdg-open. The address has already been checked when the opener is called.
using UrlOpener = std::function<bool(const std::string& url)>;
void setUrlOpenerForTest(UrlOpener opener);

// Reaps opener processes that have exited, without waiting. Http::poll() calls it each frame.
void reapUrlOpeners();
// Opener processes started and not yet reaped.
std::size_t runningUrlOpeners();

} // namespace eng
