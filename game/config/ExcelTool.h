#pragma once
// Edit-time import of the level and enemy-mix spreadsheets (first worksheet of an .xlsx).
// Row 0 is a header; every further row becomes one record in row order. Cells are read as
// text; every field cell (and every piece of a group cell) must be an integer.
#include "game/config/Enemy.h"
#include "game/config/Item.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Sylvark {

// Why a sheet could not be imported. Rows and columns are 0-based like the table; ToString
// names the cell as a spreadsheet program shows it ("C3").
struct ExcelError {
    bool failed = false;
    std::string file;
    int row = -1;
    int column = -1;
    std::string text;    // the cell's text, when a cell is at fault
    std::string message;

    std::string ToString() const;
};

class ExcelTool {
public:
    using Rows = std::vector<std::vector<std::string>>;

    // The rows of the first worksheet (each columnNum cells long) and its column and row
    // counts. On failure: no rows, both counts 0 and ERROR (if given) says why.
    static Rows ReadExcel(const std::string& filePath, int& columnNum, int& rowNum, ExcelError* error = nullptr);

    // (row count - 1) records, element 0 from sheet row 1; empty for a header-only sheet.
    // On failure: an empty array and ERROR (if given) set; nothing partial is returned.
    static std::vector<Item> CreateLevelArrayWithExcel(const std::string& filePath, ExcelError* error = nullptr);
    static std::vector<Enemy> CreateEnemyArrayWithExcel(const std::string& filePath, ExcelError* error = nullptr);

    // Fill the wave-1 / wave-2 fields of ITEM from the pieces of its seat 1, 2, 3 group cells:
    // piece 0 first time, 1 first birth row, 2 second time, 3 second birth row; later pieces
    // are ignored and fields without a piece are left as they are.
    static void OneNumberData(Item& item, const std::vector<int32_t>& arr1, const std::vector<int32_t>& arr2,
                              const std::vector<int32_t>& arr3);
    static void TwoNumberData(Item& item, const std::vector<int32_t>& arr1, const std::vector<int32_t>& arr2,
                              const std::vector<int32_t>& arr3);

    // The same conversions from rows already read (FILE only names errors).
    static bool LevelArrayFromRows(const Rows& rows, int rowNum, const std::string& file, std::vector<Item>& out,
                                   ExcelError& error);
    static bool EnemyArrayFromRows(const Rows& rows, int rowNum, const std::string& file, std::vector<Enemy>& out,
                                   ExcelError& error);

    // A decimal integer with optional sign and surrounding blanks, in 32-bit range.
    static bool ParseInt(std::string_view text, int32_t& out);
    // Splits a group cell on ',' and ';' (in any mix) and parses the first four pieces;
    // BADPIECE receives the first piece that is not an integer.
    static bool SplitGroupCell(std::string_view text, std::vector<int32_t>& pieces, std::string& badPiece);
};

} // namespace Sylvark
