#pragma once
// Where the game reads its content and keeps the player's files.
#include <filesystem>
#include <string>

namespace eng::Paths {

// $XDG_DATA_HOME/sylvark or ~/.local/share/sylvark unless overridden (--data-dir).
std::filesystem::path dataDir();
void setDataDir(const std::filesystem::path& dir);
// Creates the data directory if needed; false when it cannot be made, with the reason in
// REASON when given, else in a log line.
bool ensureDataDir(std::string* reason = nullptr);

// The content folder: $SYLVARK_CONTENT, else share/sylvark in the nearest folder above the
// executable that has one (the install prefix, or the build tree).
std::filesystem::path contentDir();
void setContentDir(const std::filesystem::path& dir);

// Forgets both overrides (a run ends).
void clearOverrides();

} // namespace eng::Paths
