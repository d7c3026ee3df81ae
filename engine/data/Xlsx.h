#pragma once
// Reads the first worksheet of an Open XML spreadsheet (.xlsx) as a table of cell texts.
// The worksheet is found the way spreadsheet programs find it: package relationships ->
// workbook -> its first <sheet> -> the workbook's relationship for that sheet.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace eng::xlsx {

// Ceilings that keep a hostile file from exhausting memory; real tables are far below them.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;
inline constexpr std::size_t kMaxPartBytes = 64u << 20;
inline constexpr int kMaxRows = 1048576;   // the format's own limits
inline constexpr int kMaxColumns = 16384;
inline constexpr std::size_t kMaxCells = 1u << 20; // rows x columns of the returned table

struct Table {
    // rows[r][c] for r < rowCount, c < columnCount; "" is an empty cell. Row 0 is the
    // sheet's first row. Trailing rows and columns without any text are not counted.
    std::vector<std::vector<std::string>> rows;
    int columnCount = 0;
    int rowCount = 0;
    std::string sheetName;
};

struct Result {
    bool ok = false;
    std::string error; // one line when !ok
    Table table;
};

enum class PartStatus { Found, Missing, Failed };
// Hands out a package part by its name inside the package ("xl/workbook.xml"), matched
// without regard to case; on Failed, sets the error.
using PartReader = std::function<PartStatus(const std::string& name, std::string& bytes, std::string& error)>;

// What a caller expects of its sheet, at most the ceilings above. A sheet beyond them is
// refused from a scan of its text (and its declared dimension), before anything is built.
struct Limits {
    int maxRows = kMaxRows;
    std::size_t maxCells = kMaxCells;
};

Result readFirstSheet(const std::filesystem::path& file, const Limits& limits = {});
Result readFirstSheet(const void* data, std::size_t size, const Limits& limits = {});
Result readFirstSheet(const PartReader& parts, const Limits& limits = {});

// 0 -> "A", 25 -> "Z", 26 -> "AA".
std::string columnName(int column);
// 0-based row and column -> "C3".
std::string cellName(int row, int column);

} // namespace eng::xlsx
