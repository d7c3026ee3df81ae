#pragma once
// The promotion server's routes: the game-info record and the promotion animations, read from
// a root folder laid out as records/NAME.json and gifs/FILE.
#include <httplib.h>

#include <filesystem>
#include <string_view>

namespace promo {

// A game name the record route accepts: [A-Za-z0-9_-]+, at most 64 characters.
bool isPlainName(std::string_view name);
// A file name the animation route accepts: no folders, no leading dot, no "..".
bool isPlainFileName(std::string_view name);

void addRoutes(httplib::Server& server, const std::filesystem::path& root);

} // namespace promo
