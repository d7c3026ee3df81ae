#pragma once
// Whole-file reads with a size limit, and writes that replace a file atomically.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Reads FILE into OUT. Fails when it cannot be opened or read, or is larger than MAXBYTES,
// with a one-line ERROR that does not repeat the file name.
bool readWholeFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out, std::string& error);

// Writes BYTES to a temporary file beside FILE, flushes it to disk and renames it over FILE,
// so readers (and a crash at any moment) see either the old file or the complete new one.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

} // namespace eng
